#pragma once

#include "engine/store/KeyValueStore.h"

// The game's store as it is, watched: every call goes on to the store underneath, and each
// commit is told apart by whether it carried writes (a save) or not. The frame log asks.
class SaveWatch : public engine::KeyValueStore {
  public:
    explicit SaveWatch(engine::KeyValueStore& store) : store_(store) {}

    int readInt(std::string_view key, int defaultValue) override {
        return store_.readInt(key, defaultValue);
    }
    void writeInt(std::string_view key, int value) override;
    std::string readText(std::string_view key, std::string_view defaultValue) override {
        return store_.readText(key, defaultValue);
    }
    void writeText(std::string_view key, std::string_view value) override;
    std::optional<std::string> readRecord(std::string_view key) override {
        return store_.readRecord(key);
    }
    void writeRecord(std::string_view key, std::string_view bytes) override {
        store_.writeRecord(key, bytes);
        written_ = true;
    }
    void commit() override;
    void waitForWrites() override { store_.waitForWrites(); }
    std::optional<std::string> takeNotice() override { return store_.takeNotice(); }

    // Commits so far that carried writes.
    long saves() const { return saves_; }

  private:
    engine::KeyValueStore& store_;
    bool written_ = false;
    long saves_ = 0;
};
