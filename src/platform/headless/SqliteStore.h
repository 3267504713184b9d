#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/StoredValue.h"
#include "platform/headless/FolderLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The saved progress in one SQLite file. Reads come from a cache loaded at open, so the
// game may read every frame; writes go to the cache at once and to the file at the next
// commit, all of a frame's writes in one transaction.
//
// Opening never fails: when the file cannot be used the store keeps this run's progress in
// memory only, and says why through takeNotice(). A damaged file is moved aside, never
// deleted, and the game starts from its defaults; a database in a form the game cannot keep
// saving to is moved aside too, with what the game can read of it carried over.
//
// One running game holds the folder (FolderLock): a second copy on the same folder shows
// the saved progress and plays without saving. A disk too full to save keeps the progress
// in memory and saves it all as soon as there is room.
class SqliteStore : public KeyValueStore {
  public:
    struct Options {
        // Commits are handed to a thread of their own, so that a synced write never holds
        // up a frame: each frame's writes are still one transaction, saved in frame order;
        // frames that come while the writer is busy are saved together in the next one.
        bool writerThread = false;
    };

    // Opens or creates the file (and its folder). Ask takeNotice() right after: a trouble
    // found while opening is the first notice.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, Options options);
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file) {
        return open(file, Options{});
    }

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int readInt(std::string_view key, int defaultValue) override;
    void writeInt(std::string_view key, int value) override;
    std::string readText(std::string_view key, std::string_view defaultValue) override;
    void writeText(std::string_view key, std::string_view value) override;
    // Records live in their own table of the same file.
    std::optional<std::string> readRecord(std::string_view key) override;
    void writeRecord(std::string_view key, std::string_view bytes) override;
    // A commit that fails (a full disk, a locked file) keeps its writes for the next one
    // and says why once, until a commit succeeds again. One that fails for lack of room
    // first empties the journal into the file and tries again. A commit that finds the file
    // damaged moves it aside and saves everything the game holds into a fresh one.
    void commit() override;
    // Returns once every frame handed over is in the file (or has failed and said so).
    void waitForWrites() override;

    // The next message for the player, oldest first; each is handed out once.
    std::optional<std::string> takeNotice() override;
    // False while playing without saving: nothing written now outlives the run.
    bool savesToDisk() {
        waitForWrites();
        return db_ != nullptr;
    }
    // Inspection for tests and the automation runner; the game itself never asks.
    std::optional<StoredValue> find(std::string_view key) const { return cache_.find(key); }

  private:
    // Damaged: not a database, or a damaged one. Foreign: a database in a form the game
    // cannot use as it is. Failed: the reason is in lastResult_.
    enum class Outcome { Ready, Damaged, Foreign, Failed };

    explicit SqliteStore(std::filesystem::path file);
    void openFile();
    bool filesAreUsable();
    Outcome tryOpen(bool load);
    Outcome checkSchema(bool& hasTable);
    Outcome fail(int rc);
    Outcome prepareStatements();
    Outcome loadCache();
    Outcome loadRecords();
    void loadSnapshot(bool immutable);
    std::optional<std::filesystem::path> moveAside();
    // The writes of a frame (or of frames saved together): only the last write of a key
    // counts, and its entries and records go into the file in one transaction.
    struct Batch {
        std::map<std::string, StoredValue, std::less<>> entries;
        std::map<std::string, std::string, std::less<>> records;  // empty: cleared
        bool empty() const { return entries.empty() && records.empty(); }
        void clear();
        // A later frame's writes over these.
        void takeOver(Batch&& later);
    };
    void save(Batch batch);
    void saveUnsaved();
    void startWriter();
    void stopWriter();
    bool writePending();
    bool commitOnce();
    bool reopenAfterRoom();
    void startAfreshAfterDamage();
    void playWithoutSaving(const std::string& why);
    void closeFile();
    void remember(std::string_view key, StoredValue value);
    void say(std::string message);

    std::filesystem::path file_;
    std::unique_ptr<FolderLock> lock_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* upsertRecord_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    // The game's side: every value as the game last wrote it, and this frame's writes.
    MemoryStore cache_;
    Batch pending_;
    // The writer's side (the game's own thread without a writer): every value handed over,
    // and what of it is not in the file yet.
    MemoryStore saved_;
    Batch unsaved_;
    std::atomic<bool> unsavedLeft_ = false;
    // Frames handed over and not yet taken by the writer.
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Batch> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    std::mutex noticesMutex_;
    std::deque<std::string> notices_;
    bool failing_ = false;
    bool waitingForRoom_ = false;  // the file could not even be set up for lack of room
    bool loadedAll_ = false;       // the cache holds everything the file held
    int lastResult_ = 0;           // SQLite's code of the last step of a commit
    int lastSystemError_ = 0;      // and the system's errno behind it
};

}  // namespace engine
