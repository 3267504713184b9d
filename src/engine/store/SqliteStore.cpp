#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kKindInt = "int";
constexpr const char* kKindText = "text";

const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS progress ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT)";

const char* kCreateRecords =
    "CREATE TABLE IF NOT EXISTS records ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " data BLOB NOT NULL)";

const char* kNotSaving = " You can play, but nothing will be kept when the game closes.";

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// "20240131-235959", local time, for the name of a file moved aside.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

// Anything that cannot be looked at counts as there, so nothing is ever overwritten.
bool isThere(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& file) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(file));
    store->openFile();
    return store;
}

SqliteStore::SqliteStore(std::filesystem::path file) : file_(std::move(file)) {}

SqliteStore::~SqliteStore() {
    // Writes of an unfinished frame still count when the game closes normally.
    commit();
    closeFile();
}

void SqliteStore::openFile() {
    const fs::path folder = file_.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            say("Your progress can't be saved: the folder " + folder.string() +
                " could not be made." + kNotSaving);
            return;
        }
    }

    Outcome outcome = tryOpen();
    if (outcome == Outcome::Damaged) {
        closeFile();
        cache_ = MemoryStore();
        std::optional<fs::path> kept = moveAside();
        if (!kept) {
            say("Your saved progress is damaged and could not be moved out of the way, so it "
                "was left as it is." + std::string(kNotSaving));
            return;
        }
        outcome = tryOpen();
        if (outcome == Outcome::Ready) {
            say("Your saved progress could not be read, so the game starts afresh. The old "
                "file was kept as " + kept->string() + ".");
            return;
        }
        // A second damaged file right after a fresh start means the place itself is bad.
        if (outcome == Outcome::Damaged) cache_ = MemoryStore();
    }
    if (outcome != Outcome::Ready) {
        closeFile();
        if (outcome == Outcome::Unwritable) loadSnapshot();
        say("Your progress can't be saved: the file " + file_.string() + " can't be written." +
            kNotSaving);
    }
}

SqliteStore::Outcome SqliteStore::tryOpen() {
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) return isDamage(rc) ? Outcome::Damaged : Outcome::Unwritable;
    sqlite3_extended_result_codes(db_, 1);

    // Reading first: a file that is not a database, or is damaged, says so here. The full
    // check also holds each index against its table (a quick check does not, and such
    // damage would only show at the first write); the file is a few pages, so it is cheap.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            const unsigned char* verdict = sqlite3_column_text(check, 0);
            bool ok = verdict && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
            rc = ok ? SQLITE_OK : SQLITE_CORRUPT;
        }
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        return isDamage(rc) ? Outcome::Damaged : Outcome::Unwritable;
    }

    // Loading comes before any write, so that a file which turns out not to be ours is
    // moved aside exactly as it was found.
    sqlite3_stmt* lookup = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'progress'",
                            -1, &lookup, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(lookup);
    sqlite3_finalize(lookup);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        return isDamage(rc) ? Outcome::Damaged : Outcome::Unwritable;
    }
    if (rc == SQLITE_ROW) {
        Outcome loaded = loadCache();
        if (loaded != Outcome::Ready) return loaded;
        loaded = loadRecords();
        if (loaded != Outcome::Ready) return loaded;
    }

    // WAL commits with one sync and never leaves half a transaction behind; FULL syncs
    // every commit, so what the player has seen survives a power cut too.
    if (sqlite3_db_readonly(db_, "main") != 0) return Outcome::Unwritable;
    for (const char* setup : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kCreateTable,
                              kCreateRecords}) {
        rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return isDamage(rc) ? Outcome::Damaged : Outcome::Unwritable;
    }
    return prepareStatements();
}

SqliteStore::Outcome SqliteStore::loadCache() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, int_value, text_value FROM progress", -1,
                                &select, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(select);
        // A table of that name but another shape: not a save file of this game.
        return rc == SQLITE_ERROR || isDamage(rc) ? Outcome::Damaged : Outcome::Unwritable;
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(select, 0);
        const unsigned char* kind = sqlite3_column_text(select, 1);
        if (!key || !kind) continue;
        std::string_view keyText(reinterpret_cast<const char*>(key), sqlite3_column_bytes(select, 0));
        std::string_view kindText(reinterpret_cast<const char*>(kind));
        // Rows the game could not have written read as absent: the key's default applies.
        if (kindText == kKindInt && sqlite3_column_type(select, 2) == SQLITE_INTEGER) {
            sqlite3_int64 value = sqlite3_column_int64(select, 2);
            if (value >= INT_MIN && value <= INT_MAX) {
                cache_.writeInt(keyText, static_cast<int>(value));
            }
        } else if (kindText == kKindText && sqlite3_column_type(select, 3) != SQLITE_NULL) {
            const unsigned char* text = sqlite3_column_text(select, 3);
            cache_.writeText(keyText, std::string_view(reinterpret_cast<const char*>(text),
                                                       sqlite3_column_bytes(select, 3)));
        }
    }
    sqlite3_finalize(select);
    if (rc == SQLITE_DONE) return Outcome::Ready;
    return isDamage(rc) ? Outcome::Damaged : Outcome::Unwritable;
}

SqliteStore::Outcome SqliteStore::loadRecords() {
    // Files saved before records existed have no table: no records.
    sqlite3_stmt* lookup = nullptr;
    int rc = sqlite3_prepare_v2(
        db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'records'", -1,
        &lookup, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(lookup);
    sqlite3_finalize(lookup);
    if (rc == SQLITE_DONE) return Outcome::Ready;
    if (rc != SQLITE_ROW) return isDamage(rc) ? Outcome::Damaged : Outcome::Unwritable;

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, data FROM records", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(select);
        return rc == SQLITE_ERROR || isDamage(rc) ? Outcome::Damaged : Outcome::Unwritable;
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(select, 0);
        if (!key || sqlite3_column_type(select, 1) != SQLITE_BLOB) continue;
        const void* data = sqlite3_column_blob(select, 1);
        const int size = sqlite3_column_bytes(select, 1);
        cache_.writeRecord(
            std::string_view(reinterpret_cast<const char*>(key), sqlite3_column_bytes(select, 0)),
            std::string_view(static_cast<const char*>(data), data ? static_cast<std::size_t>(size) : 0));
    }
    sqlite3_finalize(select);
    if (rc == SQLITE_DONE) return Outcome::Ready;
    return isDamage(rc) ? Outcome::Damaged : Outcome::Unwritable;
}

SqliteStore::Outcome SqliteStore::prepareStatements() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&upsert_,
         "INSERT OR REPLACE INTO progress (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4)"},
        {&upsertRecord_, "INSERT OR REPLACE INTO records (key, data) VALUES (?1, ?2)"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const auto& [statement, sql] : statements) {
        int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc != SQLITE_OK) return isDamage(rc) ? Outcome::Damaged : Outcome::Unwritable;
    }
    return Outcome::Ready;
}

void SqliteStore::loadSnapshot() {
    // A read-only place may still hold earlier progress worth showing. "immutable" reads
    // the file without the lock and journal files that cannot be made there.
    std::string uri = "file:";
    for (unsigned char c : file_.string()) {
        bool plain = std::isalnum(c) || std::string_view("/-_.~").find(static_cast<char>(c)) !=
                                            std::string_view::npos;
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    uri += "?immutable=1";
    MemoryStore loadedBefore = std::move(cache_);
    cache_ = MemoryStore();
    bool loaded = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                  nullptr) == SQLITE_OK &&
                  loadCache() == Outcome::Ready && loadRecords() == Outcome::Ready;
    closeFile();
    if (!loaded) cache_ = std::move(loadedBefore);
}

std::optional<std::filesystem::path> SqliteStore::moveAside() {
    // Never over another kept file: two damaged files in one second get "-2", "-3", ...
    const std::string stamp = ".corrupt-" + timestamp();
    fs::path target = withSuffix(file_, stamp);
    for (int n = 2; isThere(target); ++n) {
        if (n > 100) return std::nullopt;
        target = withSuffix(file_, stamp + "-" + std::to_string(n));
    }
    std::error_code ec;
    fs::rename(file_, target, ec);
    if (ec) return std::nullopt;
    // A journal left beside the damaged file belongs to it: opened with a fresh file it
    // would be replayed into it.
    for (const char* sibling : {"-wal", "-shm", "-journal"}) {
        fs::path from = withSuffix(file_, sibling);
        if (isThere(from)) fs::rename(from, withSuffix(target, sibling), ec);
    }
    return target;
}

void SqliteStore::closeFile() {
    for (sqlite3_stmt** statement : {&begin_, &upsert_, &upsertRecord_, &commit_, &rollback_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

int SqliteStore::readInt(std::string_view key, int defaultValue) {
    return cache_.readInt(key, defaultValue);
}

void SqliteStore::writeInt(std::string_view key, int value) { remember(key, value); }

std::string SqliteStore::readText(std::string_view key, std::string_view defaultValue) {
    return cache_.readText(key, defaultValue);
}

void SqliteStore::writeText(std::string_view key, std::string_view value) {
    remember(key, std::string(value));
}

std::optional<std::string> SqliteStore::readRecord(std::string_view key) {
    return cache_.readRecord(key);
}

void SqliteStore::writeRecord(std::string_view key, std::string_view bytes) {
    cache_.writeRecord(key, bytes);
    auto it = pendingRecords_.find(key);
    if (it == pendingRecords_.end()) {
        pendingRecords_.emplace(std::string(key), std::string(bytes));
    } else {
        it->second.assign(bytes);
    }
}

void SqliteStore::remember(std::string_view key, StoredValue value) {
    if (const int* number = std::get_if<int>(&value)) {
        cache_.writeInt(key, *number);
    } else {
        cache_.writeText(key, std::get<std::string>(value));
    }
    // Only the last write of a key in a frame needs to reach the file.
    auto it = pending_.find(key);
    if (it == pending_.end()) {
        pending_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

void SqliteStore::commit() {
    if (pending_.empty() && pendingRecords_.empty()) return;
    if (!db_) {
        pending_.clear();  // playing without saving: the cache is all there is
        pendingRecords_.clear();
        return;
    }
    if (writePending()) {
        pending_.clear();
        pendingRecords_.clear();
        if (failing_) {
            failing_ = false;
            say("Your progress is being saved again.");
        }
        return;
    }
    if (sqlite3_get_autocommit(db_) == 0) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    // Damage that appears during play (or that the check at open missed) would otherwise
    // fail every commit until the game closes.
    if (isDamage(lastResult_)) {
        startAfreshAfterDamage();
        return;
    }
    if (!failing_) {
        failing_ = true;
        say("Your latest progress could not be saved (the disk may be full). The game keeps "
            "it and tries again.");
    }
}

void SqliteStore::startAfreshAfterDamage() {
    closeFile();
    std::optional<fs::path> kept = moveAside();
    if (!kept) {
        pending_.clear();
        pendingRecords_.clear();
        say("Your saved progress is damaged and could not be moved out of the way, so it "
            "was left as it is." + std::string(kNotSaving));
        return;
    }
    // The cache holds all that was read from the damaged file and all written since.
    if (tryOpen() == Outcome::Ready) {
        pending_.clear();
        pendingRecords_.clear();
        for (const auto& [key, value] : cache_.entries()) pending_.emplace(key, value);
        for (const auto& [key, bytes] : cache_.records()) pendingRecords_.emplace(key, bytes);
        if (writePending()) {
            pending_.clear();
            pendingRecords_.clear();
            failing_ = false;
            say("Your saved progress was damaged, so it is now kept in a fresh file. The old "
                "file was kept as " + kept->string() + ".");
            return;
        }
    }
    closeFile();
    pending_.clear();
    pendingRecords_.clear();
    say("Your progress can't be saved: the file " + file_.string() + " can't be written." +
        kNotSaving);
}

bool SqliteStore::writePending() {
    auto stepDone = [this](sqlite3_stmt* statement) {
        lastResult_ = sqlite3_step(statement);
        sqlite3_reset(statement);
        return lastResult_ == SQLITE_DONE;
    };
    if (!stepDone(begin_)) return false;
    for (const auto& [key, value] : pending_) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_text(upsert_, 2, kKindInt, -1, SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 3, *number);
            sqlite3_bind_null(upsert_, 4);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(upsert_, 2, kKindText, -1, SQLITE_STATIC);
            sqlite3_bind_null(upsert_, 3);
            sqlite3_bind_text(upsert_, 4, text.data(), static_cast<int>(text.size()),
                              SQLITE_STATIC);
        }
        bool done = stepDone(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (!done) return false;
    }
    for (const auto& [key, bytes] : pendingRecords_) {
        sqlite3_bind_text(upsertRecord_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        // A null pointer would bind NULL: a cleared record is an empty blob.
        if (bytes.empty())
            sqlite3_bind_zeroblob(upsertRecord_, 2, 0);
        else
            sqlite3_bind_blob(upsertRecord_, 2, bytes.data(), static_cast<int>(bytes.size()),
                              SQLITE_STATIC);
        bool done = stepDone(upsertRecord_);
        sqlite3_clear_bindings(upsertRecord_);
        if (!done) return false;
    }
    return stepDone(commit_);
}

std::optional<std::string> SqliteStore::takeNotice() {
    if (notices_.empty()) return std::nullopt;
    std::string notice = std::move(notices_.front());
    notices_.pop_front();
    return notice;
}

}  // namespace engine
