/*
 * Marks each write, and at a commit counts one save if anything was written since the commit
 * before.
 */
#include "app/SaveWatch.h"

void SaveWatch::writeInt(std::string_view key, int value) {
    written_ = true;
    store_.writeInt(key, value);
}

void SaveWatch::writeText(std::string_view key, std::string_view value) {
    written_ = true;
    store_.writeText(key, value);
}

void SaveWatch::commit() {
    if (written_) ++saves_;
    written_ = false;
    store_.commit();
}
