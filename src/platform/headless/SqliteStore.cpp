#include "platform/headless/SqliteStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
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

// The table as the game makes it, and as SQLite keeps its text once made: a file holding
// anything else is not one the game can use as it is.
constexpr const char* kColumns =
    "( key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, int_value INTEGER, text_value TEXT)";
const std::string kCreateTable = std::string("CREATE TABLE IF NOT EXISTS progress ") + kColumns;
const std::string kTableAsKept = std::string("CREATE TABLE progress ") + kColumns;
constexpr const char* kTableIndex = "sqlite_autoindex_progress_1";

// WAL commits with one sync and never leaves half a transaction behind; FULL syncs every
// commit, so what the player has seen survives a power cut too. The journal is emptied into
// the file every 64 pages and cut back to 256 KiB after, so on a nearly full disk it stays
// small instead of growing into the last free megabytes.
constexpr const char* kSetup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                                  "PRAGMA wal_autocheckpoint=64",
                                  "PRAGMA journal_size_limit=262144"};

// A lock held for a moment by another program (a backup, a viewer) is waited for this long
// before a commit counts as failed; while commits fail, each tries once and goes on.
constexpr int kBusyWaitMs = 1000;

// Recorded runs (a ghost per track) in a table of their own, written by the same commits.
constexpr const char* kRecordColumns = "( key TEXT PRIMARY KEY NOT NULL, data BLOB NOT NULL)";
const std::string kCreateRecordsText =
    std::string("CREATE TABLE IF NOT EXISTS records ") + kRecordColumns;
const char* const kCreateRecords = kCreateRecordsText.c_str();
const std::string kRecordsAsKept = std::string("CREATE TABLE records ") + kRecordColumns;
constexpr const char* kRecordsIndex = "sqlite_autoindex_records_1";

const char* kNotSaving = " You can play, but nothing will be kept when the game closes.";

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isLackOfRoom(int rc, int systemError) {
    return (rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_SHMSIZE || systemError == ENOSPC ||
           systemError == EDQUOT;
}

// Why SQLite refused, as a player can act on it.
std::string causeOf(int rc, int systemError) {
    if (isLackOfRoom(rc, systemError)) return "the disk is full";
    if (systemError == EROFS) return "the disk that holds it is read-only";
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program is holding the file";
        case SQLITE_READONLY:
            if (rc == SQLITE_READONLY_DBMOVED)
                return "the file was moved or deleted while the game ran";
            return "the file or its journal files (-wal, -shm beside it) are read-only";
        case SQLITE_CONSTRAINT:
            return "the file's table has rules that the game's progress does not fit";
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_CANTOPEN:
            return "the game is not allowed to open the file or its journal files";
        case SQLITE_IOERR:
            return "the disk reported an error";
        case SQLITE_NOMEM:
            return "there is not enough memory";
        default:
            return std::string("SQLite reported \"") + sqlite3_errstr(rc) + "\"";
    }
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

// A text column as the bytes SQLite holds, embedded zeros and all; NULL reads as empty.
std::string_view columnText(sqlite3_stmt* row, int column) {
    const unsigned char* text = sqlite3_column_text(row, column);
    if (!text) return {};
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(row, column))};
}

// Hands every row of a query to onRow and answers SQLite's last code (SQLITE_DONE when all
// were read). A table of that name but another shape fails to prepare: not a save file of
// this game, said through foreignShape.
template <typename OnRow>
int eachRow(sqlite3* db, const char* sql, bool& foreignShape, OnRow&& onRow) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(select);
        foreignShape = rc == SQLITE_ERROR;
        return rc;
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) onRow(select);
    sqlite3_finalize(select);
    return rc;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& file, Options options) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(file));
    store->openFile();
    // What the writer saves into a fresh file should the file turn out damaged.
    store->saved_ = store->cache_;
    if (options.writerThread) store->startWriter();
    return store;
}

SqliteStore::SqliteStore(std::filesystem::path file) : file_(std::move(file)) {}

SqliteStore::~SqliteStore() {
    // Writes of an unfinished frame still count when the game closes normally, and all
    // frames handed over are saved before it goes.
    commit();
    stopWriter();
    closeFile();
}

void SqliteStore::openFile() {
    const fs::path folder = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        say("Your progress can't be saved: the folder " + folder.string() + " could not be made." +
            kNotSaving);
        return;
    }

    lock_ = std::make_unique<FolderLock>(folder);
    if (lock_->state() == FolderLock::State::HeldElsewhere) {
        // Two games saving into one file would overwrite each other's purchases and wins.
        loadSnapshot(false);
        say("Sideways is already running on the data folder " + folder.string() +
            ", so this copy can't save." + kNotSaving);
        return;
    }
    if (!filesAreUsable()) return;

    Outcome outcome = tryOpen(true);
    if (outcome == Outcome::Damaged || outcome == Outcome::Foreign) {
        closeFile();
        cache_ = MemoryStore();
        // A database of another form may still hold the player's progress in rows the game
        // can read: they come along into the fresh file.
        if (outcome == Outcome::Foreign) loadSnapshot(false);
        std::optional<fs::path> kept = moveAside();
        if (!kept) {
            say("Your saved progress is damaged and could not be moved out of the way, so it "
                "was left as it is." +
                std::string(kNotSaving));
            return;
        }
        const bool carried = !cache_.entries().empty() || !cache_.records().empty();
        const Outcome fresh = tryOpen(false);
        if (fresh == Outcome::Ready && carried) {
            for (const auto& [key, value] : cache_.entries()) unsaved_.entries.emplace(key, value);
            for (const auto& [key, bytes] : cache_.records()) unsaved_.records.emplace(key, bytes);
            if (writePending()) {
                unsaved_.clear();
                say("Your saved progress was in a form this game can't keep saving to, so it "
                    "was copied into a fresh file. The old file was kept as " +
                    kept->string() + ".");
                return;
            }
            unsaved_.clear();
            outcome = Outcome::Failed;
        } else if (fresh == Outcome::Ready) {
            say("Your saved progress could not be read, so the game starts afresh. The old "
                "file was kept as " +
                kept->string() + ".");
            return;
        } else {
            outcome = fresh;
            // A second damaged file right after a fresh start means the place itself is bad.
            if (outcome == Outcome::Damaged) cache_ = MemoryStore();
        }
    }
    if (outcome == Outcome::Ready) return;
    closeFile();
    if (outcome == Outcome::Failed && isLackOfRoom(lastResult_, lastSystemError_) && loadedAll_) {
        // The game holds all there is; it is saved once the disk has room.
        waitingForRoom_ = true;
        failing_ = true;
        say("Your progress can't be saved yet: the disk is full. The game keeps it and saves "
            "it as soon as there is room.");
        return;
    }
    if (outcome == Outcome::Failed) loadSnapshot(true);
    playWithoutSaving(outcome == Outcome::Failed ? causeOf(lastResult_, lastSystemError_)
                                                 : "the file is damaged");
}

void SqliteStore::playWithoutSaving(const std::string& why) {
    say("Your progress can't be saved: " + why + " (" + file_.string() + ")." + kNotSaving);
}

bool SqliteStore::filesAreUsable() {
    // Only regular files are opened: a pipe or a device in their place would hang the game
    // at start or take bytes that are not a save.
    for (const char* journal : {"", "-wal", "-shm", "-journal"}) {
        const fs::path path = withSuffix(file_, journal);
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            say("Your progress can't be saved: " + path.string() +
                " is not a regular file, so the game leaves it alone." + kNotSaving);
            return false;
        }
    }
    const fs::path folder = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
    auto readOnlyCause = [](const std::string& what) {
        return errno == EROFS ? "the disk that holds " + what + " is read-only"
                              : what + " is read-only";
    };
    if (isThere(file_)) {
        if (::access(file_.c_str(), R_OK) != 0) {
            say("Your saved progress can't be read: the game is not allowed to read " +
                file_.string() + ", so it was left as it is." + kNotSaving);
            return false;
        }
        if (::access(file_.c_str(), W_OK) != 0) {
            const std::string why = readOnlyCause("the file " + file_.string());
            loadSnapshot(true);
            say("Your progress can't be saved: " + why + "." + kNotSaving);
            return false;
        }
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        const std::string why = readOnlyCause("the folder " + folder.string());
        loadSnapshot(true);
        say("Your progress can't be saved: " + why + "." + kNotSaving);
        return false;
    }
    // Journal files left read-only beside a writable save (by an older run on a read-only
    // file) would fail every commit: they are made writable again.
    for (const char* journal : {"-wal", "-shm"}) {
        const fs::path path = withSuffix(file_, journal);
        if (!isThere(path) || ::access(path.c_str(), R_OK | W_OK) == 0) continue;
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0)
            ::chmod(path.c_str(), (info.st_mode & 07777) | S_IRUSR | S_IWUSR);
        if (::access(path.c_str(), R_OK | W_OK) != 0) {
            loadSnapshot(true);
            say("Your progress can't be saved: its journal file " + path.string() +
                " is read-only and the game may not change that." + kNotSaving);
            return false;
        }
    }
    return true;
}

SqliteStore::Outcome SqliteStore::fail(int rc) {
    lastResult_ = rc;
    lastSystemError_ = db_ ? sqlite3_system_errno(db_) : 0;
    return isDamage(rc) ? Outcome::Damaged : Outcome::Failed;
}

SqliteStore::Outcome SqliteStore::tryOpen(bool load) {
    loadedAll_ = false;
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyWaitMs);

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
    if (rc != SQLITE_OK && rc != SQLITE_DONE) return fail(rc);

    // Loading comes before any write, so that a file which turns out not to be ours is
    // moved aside exactly as it was found.
    bool hasTable = false;
    Outcome schema = checkSchema(hasTable);
    if (schema != Outcome::Ready) return schema;
    if (hasTable && load) {
        Outcome loaded = loadCache();
        if (loaded != Outcome::Ready) return loaded;
        loaded = loadRecords();
        if (loaded != Outcome::Ready) return loaded;
    }
    loadedAll_ = load;

    if (sqlite3_db_readonly(db_, "main") != 0) return fail(SQLITE_READONLY);
    for (const char* setup : kSetup) {
        rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    for (const char* create : {kCreateTable.c_str(), kCreateRecords}) {
        rc = sqlite3_exec(db_, create, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    // Every page in the file itself from the start: later, emptying the journal to make room
    // then only overwrites pages, and a disk full to the last block cannot stop it.
    sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    return prepareStatements();
}

SqliteStore::Outcome SqliteStore::checkSchema(bool& hasTable) {
    // Exactly the game's tables and their key indexes, or nothing yet. Anything else (a name
    // in other letter case, a CHECK, a trigger, another column, a STRICT table, a view)
    // would be read past or fail every commit. The records table came later: a file
    // without it is still ours.
    sqlite3_stmt* list = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1,
                                &list, nullptr);
    bool ours = true;
    bool hasIndex = false;
    bool hasRecords = false, hasRecordsIndex = false;
    while (rc == SQLITE_OK && (rc = sqlite3_step(list)) == SQLITE_ROW) {
        const std::string_view type = columnText(list, 0), name = columnText(list, 1);
        const std::string_view table = columnText(list, 2), sql = columnText(list, 3);
        if (type == "table" && name == "progress" && table == "progress" && sql == kTableAsKept &&
            !hasTable) {
            hasTable = true;
        } else if (type == "index" && name == kTableIndex && table == "progress" &&
                   sqlite3_column_type(list, 3) == SQLITE_NULL && !hasIndex) {
            hasIndex = true;
        } else if (type == "table" && name == "records" && table == "records" &&
                   sql == kRecordsAsKept && !hasRecords) {
            hasRecords = true;
        } else if (type == "index" && name == kRecordsIndex && table == "records" &&
                   sqlite3_column_type(list, 3) == SQLITE_NULL && !hasRecordsIndex) {
            hasRecordsIndex = true;
        } else {
            ours = false;
        }
        rc = SQLITE_OK;
    }
    sqlite3_finalize(list);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) return fail(rc);
    if (!ours || hasTable != hasIndex || hasRecords != hasRecordsIndex) return Outcome::Foreign;
    return Outcome::Ready;
}

SqliteStore::Outcome SqliteStore::loadCache() {
    bool foreign = false;
    const int rc = eachRow(
        db_, "SELECT key, kind, int_value, text_value FROM progress", foreign,
        [this](sqlite3_stmt* row) {
            const unsigned char* kind = sqlite3_column_text(row, 1);
            if (!sqlite3_column_text(row, 0) || !kind) return;
            const std::string_view key = columnText(row, 0);
            const std::string_view kindText(reinterpret_cast<const char*>(kind));
            // Rows the game could not have written read as absent: the key's default applies.
            if (kindText == kKindInt && sqlite3_column_type(row, 2) == SQLITE_INTEGER) {
                sqlite3_int64 value = sqlite3_column_int64(row, 2);
                if (value >= INT_MIN && value <= INT_MAX) {
                    cache_.writeInt(key, static_cast<int>(value));
                }
            } else if (kindText == kKindText && sqlite3_column_type(row, 3) != SQLITE_NULL) {
                cache_.writeText(key, columnText(row, 3));
            }
        });
    if (foreign) return Outcome::Foreign;
    return rc == SQLITE_DONE ? Outcome::Ready : fail(rc);
}

SqliteStore::Outcome SqliteStore::loadRecords() {
    // Files saved before records existed have no table: no records.
    sqlite3_stmt* lookup = nullptr;
    int rc = sqlite3_prepare_v2(
        db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'records'", -1, &lookup,
        nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(lookup);
    sqlite3_finalize(lookup);
    if (rc == SQLITE_DONE) return Outcome::Ready;
    if (rc != SQLITE_ROW) return fail(rc);

    bool foreign = false;
    rc = eachRow(db_, "SELECT key, data FROM records", foreign, [this](sqlite3_stmt* row) {
        if (!sqlite3_column_text(row, 0) || sqlite3_column_type(row, 1) != SQLITE_BLOB) return;
        const void* data = sqlite3_column_blob(row, 1);
        const int size = sqlite3_column_bytes(row, 1);
        cache_.writeRecord(columnText(row, 0),
                           std::string_view(static_cast<const char*>(data),
                                            data ? static_cast<std::size_t>(size) : 0));
    });
    if (foreign) return Outcome::Foreign;
    return rc == SQLITE_DONE ? Outcome::Ready : fail(rc);
}

SqliteStore::Outcome SqliteStore::prepareStatements() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&upsert_,
         "INSERT OR REPLACE INTO progress (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, "
         "?4)"},
        {&upsertRecord_, "INSERT OR REPLACE INTO records (key, data) VALUES (?1, ?2)"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const auto& [statement, sql] : statements) {
        int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return Outcome::Ready;
}

void SqliteStore::loadSnapshot(bool immutable) {
    // Progress worth showing where the game may not save. "immutable" reads a file in a
    // read-only place without the lock and journal files that cannot be made there; a file
    // another copy of the game is saving to is read as that copy last committed it.
    std::string uri = "file:";
    for (unsigned char c : file_.string()) {
        bool plain = std::isalnum(c) ||
                     std::string_view("/-_.~").find(static_cast<char>(c)) != std::string_view::npos;
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    uri += immutable ? "?immutable=1" : "?mode=ro";
    MemoryStore loadedBefore = std::move(cache_);
    cache_ = MemoryStore();
    bool loaded =
        isThere(file_) && sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                          nullptr) == SQLITE_OK;
    if (loaded) {
        sqlite3_busy_timeout(db_, kBusyWaitMs);
        loaded = loadCache() == Outcome::Ready && loadRecords() == Outcome::Ready;
    }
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

void SqliteStore::writeInt(std::string_view key, int value) {
    remember(key, value);
}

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
    auto it = pending_.records.find(key);
    if (it == pending_.records.end()) {
        pending_.records.emplace(std::string(key), std::string(bytes));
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
    auto it = pending_.entries.find(key);
    if (it == pending_.entries.end()) {
        pending_.entries.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

void SqliteStore::commit() {
    // A frame without writes costs nothing, unless earlier frames wait to be saved: then it
    // is the next try.
    if (pending_.empty() && !unsavedLeft_.load()) return;
    Batch batch = std::move(pending_);
    pending_.clear();
    if (!writer_.joinable()) {
        save(std::move(batch));
        return;
    }
    std::lock_guard lock(mutex_);
    if (!queue_.empty()) {
        // The writer is still on an earlier frame: this frame joins the one waiting, so the
        // file goes from one frame's state to a later frame's, never to one between frames,
        // and a slow disk costs neither memory nor a long wait at quitting.
        queue_.back().takeOver(std::move(batch));
        return;
    }
    queue_.push_back(std::move(batch));
    wake_.notify_one();
}

void SqliteStore::Batch::clear() {
    entries.clear();
    records.clear();
}

void SqliteStore::Batch::takeOver(Batch&& later) {
    for (auto& [key, value] : later.entries) entries.insert_or_assign(key, std::move(value));
    for (auto& [key, bytes] : later.records) records.insert_or_assign(key, std::move(bytes));
}

void SqliteStore::save(Batch batch) {
    for (const auto& [key, value] : batch.entries) {
        if (const int* number = std::get_if<int>(&value))
            saved_.writeInt(key, *number);
        else
            saved_.writeText(key, std::get<std::string>(value));
    }
    for (const auto& [key, bytes] : batch.records) saved_.writeRecord(key, bytes);
    unsaved_.takeOver(std::move(batch));
    saveUnsaved();
    unsavedLeft_ = !unsaved_.empty();
}

void SqliteStore::saveUnsaved() {
    if (unsaved_.empty()) return;
    if (!db_ && !(waitingForRoom_ && reopenAfterRoom())) {
        if (!waitingForRoom_)
            unsaved_.clear();  // playing without saving: the cache is all there is
        return;
    }
    if (commitOnce()) {
        unsaved_.clear();
        if (failing_) {
            failing_ = false;
            say("Your progress is being saved again.");
        }
        return;
    }
    // Damage that appears during play (or that the check at open missed) would otherwise
    // fail every commit until the game closes.
    if (isDamage(lastResult_)) {
        startAfreshAfterDamage();
        return;
    }
    if (!failing_) {
        failing_ = true;
        say("Your latest progress could not be saved: " + causeOf(lastResult_, lastSystemError_) +
            ". The game keeps it and tries again.");
    }
}

void SqliteStore::startWriter() {
    // Where no thread can be had (a browser page without them), the frame commits as it
    // always did: slower frames, the same saves.
    try {
        writer_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            for (;;) {
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) break;  // stopping, with everything handed over saved
                Batch batch = std::move(queue_.front());
                queue_.pop_front();
                writing_ = true;
                lock.unlock();
                save(std::move(batch));
                lock.lock();
                writing_ = false;
                idle_.notify_all();
            }
        });
    } catch (const std::system_error&) {
        writer_ = std::thread();
    }
}

void SqliteStore::waitForWrites() {
    if (!writer_.joinable()) return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void SqliteStore::stopWriter() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_one();
    }
    writer_.join();
}

bool SqliteStore::commitOnce() {
    // Only the first failure waits out a lock: a frame must not stall on every retry.
    sqlite3_busy_timeout(db_, failing_ ? 0 : kBusyWaitMs);
    auto rollBack = [this] {
        if (sqlite3_get_autocommit(db_) == 0) {
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
        }
    };
    if (writePending()) return true;
    rollBack();
    if (!isLackOfRoom(lastResult_, lastSystemError_)) return false;
    // The journal holds pages the file already has room for: moving them in and cutting the
    // journal to nothing frees its space for this commit.
    const int failed = lastResult_, failedSystemError = lastSystemError_;
    sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    if (writePending()) return true;
    rollBack();
    if (lastResult_ == SQLITE_OK || lastResult_ == SQLITE_DONE) {
        lastResult_ = failed;
        lastSystemError_ = failedSystemError;
    }
    return false;
}

bool SqliteStore::reopenAfterRoom() {
    if (tryOpen(false) != Outcome::Ready) {
        closeFile();
        return false;
    }
    waitingForRoom_ = false;
    // Everything the game holds: nothing of it has reached the file yet.
    for (const auto& [key, value] : saved_.entries()) unsaved_.entries.insert_or_assign(key, value);
    for (const auto& [key, bytes] : saved_.records()) unsaved_.records.insert_or_assign(key, bytes);
    return true;
}

void SqliteStore::startAfreshAfterDamage() {
    closeFile();
    std::optional<fs::path> kept = moveAside();
    if (!kept) {
        unsaved_.clear();
        say("Your saved progress is damaged and could not be moved out of the way, so it "
            "was left as it is." +
            std::string(kNotSaving));
        return;
    }
    // All that was read from the damaged file and all written since.
    if (tryOpen(false) == Outcome::Ready) {
        unsaved_.clear();
        for (const auto& [key, value] : saved_.entries()) unsaved_.entries.emplace(key, value);
        for (const auto& [key, bytes] : saved_.records()) unsaved_.records.emplace(key, bytes);
        if (writePending()) {
            unsaved_.clear();
            failing_ = false;
            say("Your saved progress was damaged, so it is now kept in a fresh file. The old "
                "file was kept as " +
                kept->string() + ".");
            return;
        }
    }
    closeFile();
    unsaved_.clear();
    playWithoutSaving(causeOf(lastResult_, lastSystemError_));
}

bool SqliteStore::writePending() {
    auto stepDone = [this](sqlite3_stmt* statement) {
        lastResult_ = sqlite3_step(statement);
        lastSystemError_ = lastResult_ == SQLITE_DONE ? 0 : sqlite3_system_errno(db_);
        sqlite3_reset(statement);
        return lastResult_ == SQLITE_DONE;
    };
    if (!stepDone(begin_)) return false;
    for (const auto& [key, value] : unsaved_.entries) {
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
    for (const auto& [key, bytes] : unsaved_.records) {
        sqlite3_bind_text(upsertRecord_, 1, key.data(), static_cast<int>(key.size()),
                          SQLITE_STATIC);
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

void SqliteStore::say(std::string message) {
    std::lock_guard lock(noticesMutex_);
    notices_.push_back(std::move(message));
}

std::optional<std::string> SqliteStore::takeNotice() {
    std::lock_guard lock(noticesMutex_);
    if (notices_.empty()) return std::nullopt;
    std::string notice = std::move(notices_.front());
    notices_.pop_front();
    return notice;
}

}  // namespace engine
