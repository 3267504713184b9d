/*
 * Keeps typed entries and byte records in two separate in-memory maps. Both entry writers go
 * through put, which replaces whatever the key held, kind included, while records are changed
 * directly. Either path marks the store as having uncommitted writes, and commit turns that mark
 * into one counted commit.
 */
#include "engine/store/MemoryStore.h"

#include <utility>

namespace engine {

int MemoryStore::readInt(std::string_view key, int defaultValue) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    // Null when the entry holds text: after writeText("a", "5"), readInt("a", 3) gives 3.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryStore::writeInt(std::string_view key, int value) {
    put(key, value);
}

std::string MemoryStore::readText(std::string_view key, std::string_view defaultValue) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void MemoryStore::writeText(std::string_view key, std::string_view value) {
    put(key, std::string(value));
}

std::optional<std::string> MemoryStore::readRecord(std::string_view key) {
    auto it = records_.find(key);
    if (it == records_.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::writeRecord(std::string_view key, std::string_view bytes) {
    uncommitted_ = true;
    auto it = records_.find(key);
    // Empty bytes delete the record, so a later read gives nullopt and not an empty string.
    if (bytes.empty()) {
        if (it != records_.end()) records_.erase(it);
    } else if (it == records_.end()) {
        records_.emplace(std::string(key), std::string(bytes));
    } else {
        it->second.assign(bytes);
    }
}

void MemoryStore::commit() {
    // Nothing to make durable; counting lets tests see that the engine commits each frame.
    if (!uncommitted_) return;
    // Clearing the mark makes a second commit without new writes count nothing.
    uncommitted_ = false;
    ++commitCount_;
}

std::optional<StoredValue> MemoryStore::find(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::put(std::string_view key, StoredValue value) {
    uncommitted_ = true;
    auto it = entries_.find(key);
    // The key is copied into a string only when it is new.
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

}  // namespace engine
