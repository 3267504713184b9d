#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"

namespace engine {

// A store whose commits are followed by a flush of the folder it lives in, for a file
// system that keeps files in memory until told to save them (the browser's IndexedDB).
// The flush runs only after a commit that had writes, so a frame without writes costs
// nothing; its own troubles come back as notices, each said once until it works again.
class SyncedStore : public KeyValueStore {
  public:
    // `flush` starts saving the folder; `failure` returns the last flush's trouble, if any.
    SyncedStore(KeyValueStore& inner, std::function<void()> flush,
                std::function<std::optional<std::string>()> failure);

    int readInt(std::string_view key, int defaultValue) override;
    void writeInt(std::string_view key, int value) override;
    std::string readText(std::string_view key, std::string_view defaultValue) override;
    void writeText(std::string_view key, std::string_view value) override;
    std::optional<std::string> readRecord(std::string_view key) override;
    void writeRecord(std::string_view key, std::string_view bytes) override;
    void commit() override;
    void waitForWrites() override { inner_.waitForWrites(); }
    std::optional<std::string> takeNotice() override;

    int flushes() const { return flushes_; }

  private:
    KeyValueStore& inner_;
    std::function<void()> flush_;
    std::function<std::optional<std::string>()> failure_;
    bool written_ = false;
    bool failing_ = false;
    int flushes_ = 0;
};

}  // namespace engine
