/*
 * Passes reads and writes through to the inner store and remembers whether anything was written
 * since the last commit, so that commit() knows if the folder needs a flush. Both callables must
 * be set, since an empty std::function throws when called.
 */
#include "platform/web/SyncedStore.h"

#include <utility>

namespace engine {

SyncedStore::SyncedStore(KeyValueStore& inner, std::function<void()> flush,
                         std::function<std::optional<std::string>()> failure)
    : inner_(inner), flush_(std::move(flush)), failure_(std::move(failure)) {}

int SyncedStore::readInt(std::string_view key, int defaultValue) {
    return inner_.readInt(key, defaultValue);
}

void SyncedStore::writeInt(std::string_view key, int value) {
    inner_.writeInt(key, value);
    written_ = true;
}

std::string SyncedStore::readText(std::string_view key, std::string_view defaultValue) {
    return inner_.readText(key, defaultValue);
}

void SyncedStore::writeText(std::string_view key, std::string_view value) {
    inner_.writeText(key, value);
    written_ = true;
}

std::optional<std::string> SyncedStore::readRecord(std::string_view key) {
    return inner_.readRecord(key);
}

void SyncedStore::writeRecord(std::string_view key, std::string_view bytes) {
    inner_.writeRecord(key, bytes);
    written_ = true;
}

void SyncedStore::commit() {
    // The inner commit goes first, so the flush starts after the store has handed over its writes.
    inner_.commit();
    if (!written_) return;
    written_ = false;
    ++flushes_;
    flush_();
}

std::optional<std::string> SyncedStore::takeNotice() {
    // The inner store's notices go first; a flush trouble then waits for a later call.
    if (auto notice = inner_.takeNotice()) return notice;
    auto trouble = failure_();
    if (!trouble) {
        failing_ = false;
        return std::nullopt;
    }
    // The flag is cleared once failure_ reports nothing, so a later trouble is announced again.
    if (failing_) return std::nullopt;
    failing_ = true;
    return "Progress could not be saved in this browser (" + *trouble + "); the game plays on";
}

}  // namespace engine
