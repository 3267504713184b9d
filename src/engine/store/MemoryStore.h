#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoredValue.h"

namespace engine {

// Saved progress that lives only as long as the object: the store of tests, and the cache
// in front of the SQLite file.
class MemoryStore : public KeyValueStore {
  public:
    int readInt(std::string_view key, int defaultValue) override;
    void writeInt(std::string_view key, int value) override;
    std::string readText(std::string_view key, std::string_view defaultValue) override;
    void writeText(std::string_view key, std::string_view value) override;
    std::optional<std::string> readRecord(std::string_view key) override;
    void writeRecord(std::string_view key, std::string_view bytes) override;
    void commit() override;

    // Inspection for tests and the automation runner; the game itself never asks.
    std::optional<StoredValue> find(std::string_view key) const;
    // Every entry, for writing a whole copy elsewhere (a fresh file after a damaged one).
    const std::map<std::string, StoredValue, std::less<>>& entries() const { return entries_; }
    const std::map<std::string, std::string, std::less<>>& records() const { return records_; }
    // Commits that had writes to carry, and whether writes wait for the next commit.
    int commitCount() const { return commitCount_; }
    bool hasUncommittedWrites() const { return uncommitted_; }

  private:
    void put(std::string_view key, StoredValue value);

    std::map<std::string, StoredValue, std::less<>> entries_;
    std::map<std::string, std::string, std::less<>> records_;  // never empty ones
    int commitCount_ = 0;
    bool uncommitted_ = false;
};

}  // namespace engine
