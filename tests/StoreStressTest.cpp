// The saved progress under stress: a nearly full disk, a second copy of the game on the same
// folder, databases of another form, read-only journal files, pipes in place of files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "OwnTmpfs.h"
#include "TestFiles.h"
#include "platform/headless/SqliteStore.h"

namespace fs = std::filesystem;
using engine::SqliteStore;

namespace {

using testfiles::readFile;
using testfiles::writeFile;

struct TempFolder : testfiles::TempFolder {
    TempFolder() : testfiles::TempFolder("sideways-stress") {}
};

std::vector<std::string> allNotices(SqliteStore& store) {
    std::vector<std::string> notices;
    while (auto notice = store.takeNotice()) notices.push_back(*notice);
    return notices;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

int exec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open(file.c_str(), &db);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
}

// Writes 4 KiB blocks until the disk takes no more, leaving `spare` bytes free.
void fillDisk(const fs::path& filler, std::size_t spare = 0) {
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
    if (spare > 0) {
        const auto size = fs::file_size(filler);
        fs::resize_file(filler, size > spare ? size - spare : 0);
    }
}

std::uintmax_t sizeOr0(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

// ---- A nearly full disk ---------------------------------------------------------------------

// Thousands of races' saves with a little over 200 KiB free: the journal never grows past
// its bound, every commit lands, and nothing is said.
TEST(StoreStressTest, ANearlyFullDiskKeepsSavingWithABoundedJournal) {
    TempFolder folder;
    EXPECT_IN_OWN_TMPFS(folder.path(), "1m", [&] {
        const fs::path file = folder.path() / "progress.db";
        auto store = SqliteStore::open(file);
        EXPECT_EQ(allNotices(*store), std::vector<std::string>{});
        fillDisk(folder.path() / "filler", 200 * 1024);
        std::uintmax_t largestJournal = 0;
        for (int race = 0; race < 3000; ++race) {
            store->writeText("cash", std::to_string(3000 + race));
            store->writeInt("level" + std::to_string(race % 16) + "laps", race);
            store->writeText("level" + std::to_string(race % 16) + "best_lap_time",
                             "00:41:" + std::to_string(race % 60));
            store->commit();
            largestJournal = std::max(largestJournal, sizeOr0(folder.path() / "progress.db-wal"));
        }
        EXPECT_EQ(allNotices(*store), std::vector<std::string>{});
        EXPECT_LE(largestJournal, 400u * 1024) << "the journal grew past its bound";
        store.reset();
        auto reopened = SqliteStore::open(file);
        EXPECT_EQ(allNotices(*reopened), std::vector<std::string>{});
        EXPECT_EQ(reopened->readText("cash", ""), "5999");
        EXPECT_EQ(reopened->readInt("level15laps", -1), 2991);
    });
}

// Another program left a long journal and the disk is full: the commit that fails for lack
// of room empties the journal into the file and lands at once, without a word.
TEST(StoreStressTest, ACommitThatFailsForLackOfRoomMakesRoomAndLands) {
    TempFolder folder;
    EXPECT_IN_OWN_TMPFS(folder.path(), "2m", [&] {
        const fs::path file = folder.path() / "progress.db";
        auto store = SqliteStore::open(file);
        store->writeText("cash", "15000");
        store->commit();
        {
            sqlite3* outsider = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &outsider), SQLITE_OK);
            sqlite3_exec(outsider, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
            for (int i = 0; i < 200; ++i)
                ASSERT_EQ(
                    sqlite3_exec(
                        outsider,
                        ("UPDATE progress SET text_value = '" + std::to_string(i) + "'").c_str(),
                        nullptr, nullptr, nullptr),
                    SQLITE_OK);
            sqlite3_close_v2(outsider);
        }
        ASSERT_GT(sizeOr0(folder.path() / "progress.db-wal"), 500u * 1024);
        fillDisk(folder.path() / "filler");
        store->writeText("cash", "3000");
        store->writeText("car0unlocked", "True");
        store->commit();
        EXPECT_EQ(allNotices(*store), std::vector<std::string>{});
        EXPECT_LT(sizeOr0(folder.path() / "progress.db-wal"), 64u * 1024);
        store.reset();
        auto reopened = SqliteStore::open(file);
        EXPECT_EQ(reopened->readText("cash", ""), "3000");
        EXPECT_EQ(reopened->readText("car0unlocked", ""), "True");
    });
}

// A first start on a full disk plays on, keeps everything in memory and saves all of it as
// soon as room exists.
TEST(StoreStressTest, AFirstStartOnAFullDiskSavesEverythingOnceThereIsRoom) {
    TempFolder folder;
    EXPECT_IN_OWN_TMPFS(folder.path(), "1m", [&] {
        const fs::path file = folder.path() / "progress.db";
        const fs::path filler = folder.path() / "filler";
        fillDisk(filler);
        auto store = SqliteStore::open(file);
        std::vector<std::string> notices = allNotices(*store);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_TRUE(contains(notices[0], "the disk is full")) << notices[0];
        store->writeText("cash", "3000");
        store->writeText("car0unlocked", "True");
        store->commit();
        store->writeInt("stars", 2);
        store->commit();
        EXPECT_EQ(allNotices(*store), std::vector<std::string>{}) << "said more than once";
        EXPECT_EQ(store->readText("cash", ""), "3000");

        fs::remove(filler);
        store->writeInt("stars", 3);
        store->commit();
        notices = allNotices(*store);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_TRUE(contains(notices[0], "saved again")) << notices[0];
        EXPECT_TRUE(store->savesToDisk());
        store.reset();
        auto reopened = SqliteStore::open(file);
        EXPECT_EQ(allNotices(*reopened), std::vector<std::string>{});
        EXPECT_EQ(reopened->readText("cash", ""), "3000");
        EXPECT_EQ(reopened->readText("car0unlocked", ""), "True");
        EXPECT_EQ(reopened->readInt("stars", 0), 3);
    });
}

// ---- Two copies on one folder -----------------------------------------------------------------

// The real game started a second time on a folder a running game holds: it says so plainly,
// shows the saved progress, plays, and saves nothing over the first copy's.
TEST(StoreStressTest, ASecondCopyOfTheGameIsToldAndSavesNothing) {
    TempFolder folder;
    const fs::path file = folder.path() / "progress.db";
    auto first = SqliteStore::open(file);
    first->writeText("cash", "50000");
    first->commit();

    const fs::path script = folder.path() / "script.txt";
    const fs::path output = folder.path() / "answers.txt";
    const fs::path errors = folder.path() / "errors.txt";
    writeFile(script, "get cash\nset cash text 1\nset stars int 9\nquit\n");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(::open(script.c_str(), O_RDONLY), 0);
        dup2(::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        execl(SIDEWAYS_BINARY, SIDEWAYS_BINARY, "--headless", "--data", folder.path().c_str(),
              "--script", "-", nullptr);
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(errors);
    const std::string said = readFile(errors);
    EXPECT_TRUE(contains(said, "already running on the data folder " + folder.path().string()))
        << said;
    EXPECT_TRUE(contains(said, "nothing will be kept")) << said;
    EXPECT_TRUE(contains(readFile(output), "50000"))
        << "the second copy does not show the saved progress";

    first->writeInt("stars", 1);
    first->commit();
    EXPECT_EQ(allNotices(*first), std::vector<std::string>{});
    first.reset();
    auto after = SqliteStore::open(file);
    EXPECT_EQ(after->readText("cash", ""), "50000");
    EXPECT_EQ(after->readInt("stars", 0), 1);
}

// The folder's lock dies with its process: a killed game never leaves it held.
TEST(StoreStressTest, AKilledGameLeavesTheFolderFree) {
    TempFolder folder;
    const fs::path file = folder.path() / "progress.db";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto store = SqliteStore::open(file);
        store->writeText("cash", "3000");
        store->commit();
        const char done = store->savesToDisk() ? 'y' : 'n';
        (void)!write(ready[1], &done, 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    struct KillAtEnd {
        pid_t pid;
        ~KillAtEnd() {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } holder{pid};
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    EXPECT_EQ(answer, 'y');
    {
        auto meanwhile = SqliteStore::open(file);
        const std::vector<std::string> notices = allNotices(*meanwhile);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_TRUE(contains(notices[0], "already running")) << notices[0];
        EXPECT_FALSE(meanwhile->savesToDisk());
        EXPECT_EQ(meanwhile->readText("cash", ""), "3000");
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    auto after = SqliteStore::open(file);
    EXPECT_EQ(allNotices(*after), std::vector<std::string>{});
    EXPECT_TRUE(after->savesToDisk());
    EXPECT_EQ(after->readText("cash", ""), "3000");
}

// Another program holding the file for a moment is waited for; one that keeps holding it is
// named as the cause.
TEST(StoreStressTest, AMomentaryLockIsWaitedForAndALastingOneIsNamed) {
    TempFolder folder;
    const fs::path file = folder.path() / "progress.db";
    auto store = SqliteStore::open(file);
    sqlite3* outsider = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &outsider), SQLITE_OK);

    ASSERT_EQ(sqlite3_exec(outsider, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([outsider] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        sqlite3_exec(outsider, "COMMIT", nullptr, nullptr, nullptr);
    });
    store->writeText("cash", "3000");
    store->commit();
    release.join();
    EXPECT_EQ(allNotices(*store), std::vector<std::string>{});

    ASSERT_EQ(sqlite3_exec(outsider, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->writeText("cash", "2000");
    store->commit();
    const std::vector<std::string> notices = allNotices(*store);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(contains(notices[0], "another program is holding the file")) << notices[0];
    sqlite3_exec(outsider, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(outsider);
    store->commit();
    EXPECT_EQ(allNotices(*store).size(), 1u);  // saved again
}

// ---- Databases of another form --------------------------------------------------------------

// A database the game could read but not keep saving to as it is: moved aside whole, what
// the game can read of it carried into a fresh file, and said once.
TEST(StoreStressTest, ADatabaseOfAnotherFormIsMovedAsideWithItsProgressCarried) {
    const std::string columns =
        "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, int_value INTEGER, text_value TEXT";
    const std::string rows = " VALUES ('cash', 'text', NULL, '50000'), ('stars', 'int', 7, NULL)";
    const struct {
        const char* what;
        std::string sql;
        bool carried;
    } forms[] = {
        {"a name in other letter case",
         "CREATE TABLE Progress (" + columns + "); INSERT INTO Progress" + rows, true},
        {"a CHECK",
         "CREATE TABLE progress (" + columns + ", CHECK (length(key) < 6)); INSERT INTO progress" +
             rows,
         true},
        {"a trigger",
         "CREATE TABLE progress (" + columns + "); INSERT INTO progress" + rows +
             "; CREATE TRIGGER no BEFORE INSERT ON progress BEGIN SELECT RAISE(ABORT, 'no'); END",
         true},
        {"an extra NOT NULL column",
         "CREATE TABLE progress (" + columns +
             ", owner TEXT NOT NULL DEFAULT 'x'); INSERT INTO progress (key, kind, "
             "int_value, text_value)" +
             rows,
         true},
        {"a STRICT table",
         "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, int_value "
         "INTEGER, "
         "text_value TEXT) STRICT; INSERT INTO progress" +
             rows,
         true},
        {"a view named like the table",
         "CREATE TABLE saved (" + columns + "); INSERT INTO saved" + rows +
             "; CREATE VIEW progress AS SELECT * FROM saved",
         true},
        {"a table of another shape", "CREATE TABLE PROGRESS (level INTEGER, stars INTEGER)", false},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        TempFolder folder;
        const fs::path file = folder.path() / "progress.db";
        ASSERT_EQ(exec(file, form.sql), SQLITE_OK);
        const std::string original = readFile(file);
        {
            auto store = SqliteStore::open(file);
            const std::vector<std::string> notices = allNotices(*store);
            ASSERT_EQ(notices.size(), 1u);
            std::vector<fs::path> kept;
            for (const auto& entry : fs::directory_iterator(folder.path()))
                if (entry.path().filename().string().starts_with("progress.db.corrupt-"))
                    kept.push_back(entry.path());
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_TRUE(readFile(kept[0]) == original) << "the kept file was changed";
            EXPECT_TRUE(contains(notices[0], kept[0].string())) << notices[0];
            EXPECT_EQ(store->readText("cash", "15000"), form.carried ? "50000" : "15000");
            EXPECT_EQ(store->readInt("stars", 0), form.carried ? 7 : 0);
            store->writeText("car0unlocked", "True");
            store->commit();
            EXPECT_EQ(allNotices(*store), std::vector<std::string>{});
        }
        auto reopened = SqliteStore::open(file);
        EXPECT_EQ(allNotices(*reopened), std::vector<std::string>{});
        EXPECT_EQ(reopened->readText("cash", "15000"), form.carried ? "50000" : "15000");
        EXPECT_EQ(reopened->readText("car0unlocked", ""), "True");
    }
}

// ---- Read-only and unreadable files, as a player without root's rights ---------------------

// Hands a folder and all in it to the user "nobody".
void handToNobody(const fs::path& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        (void)!chown(entry.path().c_str(), 65534, 65534);
    (void)!chown(folder.c_str(), 65534, 65534);
}

// Runs `body` in a child process as the user "nobody", on a folder that user owns.
int asNobody(const fs::path& folder, const std::function<void()>& body, bool handOver = true) {
    std::fflush(stdout);
    std::fflush(stderr);
    if (handOver) handToNobody(folder);
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        body();
        std::fflush(stdout);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A read-only save is shown and not saved to, and leaves no journal file behind that would
// keep the next session from saving once the file is writable again; journal files left
// read-only by an earlier run are made writable.
TEST(StoreStressTest, AReadOnlySaveNeverLeavesTheFolderUnableToSave) {
    TempFolder folder;
    const fs::path file = folder.path() / "progress.db";
    {
        auto store = SqliteStore::open(file);
        store->writeText("cash", "3000");
    }
    fs::permissions(file, fs::perms(0444));
    EXPECT_EQ(asNobody(folder.path(),
                       [&] {
                           auto store = SqliteStore::open(file);
                           const std::vector<std::string> notices = allNotices(*store);
                           ASSERT_EQ(notices.size(), 1u);
                           EXPECT_TRUE(contains(notices[0], "is read-only")) << notices[0];
                           EXPECT_EQ(store->readText("cash", ""), "3000");
                           store->writeText("cash", "1000");
                           store->commit();
                       }),
              0);
    EXPECT_FALSE(fs::exists(folder.path() / "progress.db-wal"));
    EXPECT_FALSE(fs::exists(folder.path() / "progress.db-shm"));

    // What an earlier version left: read-only journal files beside a writable save.
    fs::permissions(file, fs::perms(0644));
    writeFile(folder.path() / "progress.db-shm", "");
    writeFile(folder.path() / "progress.db-wal", "");
    fs::permissions(folder.path() / "progress.db-shm", fs::perms(0444));
    fs::permissions(folder.path() / "progress.db-wal", fs::perms(0444));
    EXPECT_EQ(asNobody(folder.path(),
                       [&] {
                           auto store = SqliteStore::open(file);
                           EXPECT_EQ(allNotices(*store), std::vector<std::string>{});
                           EXPECT_EQ(store->readText("cash", ""), "3000");
                           store->writeText("cash", "2000");
                           store->commit();
                           EXPECT_EQ(allNotices(*store), std::vector<std::string>{});
                       }),
              0);
    EXPECT_EQ(SqliteStore::open(file)->readText("cash", ""), "2000");
}

// Each cause its own sentence, and a file the game may not read is left as it is, never
// replaced by a fresh game's.
TEST(StoreStressTest, EachCauseIsSaidInItsOwnWords) {
    TempFolder folder;
    const fs::path file = folder.path() / "progress.db";
    {
        auto store = SqliteStore::open(file);
        store->writeText("cash", "3000");
    }
    const std::string saved = readFile(file);
    fs::permissions(file, fs::perms(0000));
    EXPECT_EQ(asNobody(folder.path(),
                       [&] {
                           auto store = SqliteStore::open(file);
                           const std::vector<std::string> notices = allNotices(*store);
                           ASSERT_EQ(notices.size(), 1u);
                           EXPECT_TRUE(contains(notices[0], "not allowed to read " + file.string()))
                               << notices[0];
                           EXPECT_FALSE(store->savesToDisk());
                           store->writeText("cash", "1");
                           store->commit();
                       }),
              0);
    fs::permissions(file, fs::perms(0644));
    EXPECT_TRUE(readFile(file) == saved) << "an unreadable save was replaced";

    // A journal file another user left read-only, which this player may not change: only
    // root can hand files to other users to make the case.
    if (geteuid() != 0) return;
    { auto store = SqliteStore::open(file); }
    handToNobody(folder.path());
    const fs::path shm = folder.path() / "progress.db-shm";
    writeFile(shm, "");
    fs::permissions(shm, fs::perms(0444));
    EXPECT_EQ(
        asNobody(
            folder.path(),
            [&] {
                auto store = SqliteStore::open(file);
                const std::vector<std::string> notices = allNotices(*store);
                ASSERT_EQ(notices.size(), 1u);
                EXPECT_TRUE(contains(notices[0], "journal file " + shm.string() + " is read-only"))
                    << notices[0];
                EXPECT_EQ(store->readText("cash", ""), "3000");
            },
            false),
        0);
}

// ---- Saves off the frame --------------------------------------------------------------------

// With a writer thread, a frame's commit hands its writes over and returns: another program
// holding the file does not hold up the game, reads show the game's latest values at once,
// and the frames land in order, each whole, once the file is free.
TEST(StoreStressTest, AWriterThreadSavesFramesInOrderWithoutHoldingThemUp) {
    TempFolder folder;
    const fs::path file = folder.path() / "progress.db";
    auto store = SqliteStore::open(file, SqliteStore::Options{.writerThread = true});
    EXPECT_EQ(allNotices(*store), std::vector<std::string>{});
    sqlite3* outsider = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &outsider), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(outsider, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int frame = 1; frame <= 5; ++frame) {
        store->writeText("cash", std::to_string(1000 * frame));
        store->writeInt("stars", frame);
        store->commit();  // returns at once, though the file is held
        EXPECT_EQ(store->readText("cash", ""), std::to_string(1000 * frame));
    }
    sqlite3_exec(outsider, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(outsider);
    store->waitForWrites();
    EXPECT_EQ(allNotices(*store), std::vector<std::string>{})
        << "a lock of well under a second was not waited for";
    store->writeInt("stars", 6);
    store->commit();
    store.reset();  // closing saves every frame handed over
    auto reopened = SqliteStore::open(file);
    EXPECT_EQ(reopened->readText("cash", ""), "5000");
    EXPECT_EQ(reopened->readInt("stars", 0), 6);
}

// A frame that writes a best time and its recorded run hands both to the writer in one
// batch: frames that waited while another program held the file land once it is free, the
// entries with the records, a later frame's record over an earlier one's, a cleared one gone.
TEST(StoreStressTest, AWriterThreadCommitsAFramesRecordsWithItsEntries) {
    TempFolder folder;
    const fs::path file = folder.path() / "progress.db";
    auto store = SqliteStore::open(file, SqliteStore::Options{.writerThread = true});
    store->writeRecord("old-ghost", "old run");
    store->commit();
    store->waitForWrites();

    sqlite3* outsider = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &outsider), SQLITE_OK);
    auto countOf = [&](const char* sql) {
        sqlite3_stmt* query = nullptr;
        int count = -1;
        if (sqlite3_prepare_v2(outsider, sql, -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW)
            count = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
        return count;
    };
    ASSERT_EQ(sqlite3_exec(outsider, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->writeInt("best", 41);
    store->writeRecord("ghost", "run of 41");
    store->commit();
    // Frames that come while the writer waits on the first join one batch.
    store->writeRecord("ghost", std::string("run of 40\0with a zero byte", 26));
    store->commit();
    store->writeInt("best", 40);
    store->writeRecord("old-ghost", "");
    store->commit();
    sqlite3_exec(outsider, "ROLLBACK", nullptr, nullptr, nullptr);
    store->waitForWrites();
    EXPECT_EQ(allNotices(*store), std::vector<std::string>{});
    EXPECT_EQ(countOf("SELECT count(*) FROM progress WHERE key = 'best' AND int_value = 40"), 1);
    EXPECT_EQ(countOf("SELECT count(*) FROM records WHERE key = 'ghost' AND length(data) = 26"), 1);
    sqlite3_close(outsider);

    store.reset();
    auto reopened = SqliteStore::open(file);
    EXPECT_EQ(reopened->readInt("best", 0), 40);
    EXPECT_EQ(reopened->readRecord("ghost"), std::string("run of 40\0with a zero byte", 26));
    EXPECT_EQ(reopened->readRecord("old-ghost"), std::nullopt);
}

// ---- Only regular files --------------------------------------------------------------------

// A pipe in place of the save or of its journal would hang the game at start: it is named,
// left alone, and the game plays without saving.
TEST(StoreStressTest, APipeInPlaceOfTheSaveIsNamedAndLeftAlone) {
    for (const char* name : {"progress.db", "progress.db-wal"}) {
        SCOPED_TRACE(name);
        TempFolder folder;
        const fs::path file = folder.path() / "progress.db";
        if (std::string(name) != "progress.db") SqliteStore::open(file)->writeText("cash", "3000");
        ASSERT_EQ(mkfifo((folder.path() / name).c_str(), 0644), 0);
        EXPECT_EXIT(
            {
                alarm(20);  // a hang ends the child instead of the whole run
                auto store = SqliteStore::open(file);
                const std::vector<std::string> notices = allNotices(*store);
                const bool ok = notices.size() == 1 &&
                                contains(notices[0], (folder.path() / name).string() +
                                                         " is not a regular file") &&
                                !store->savesToDisk();
                store->writeText("cash", "1");
                store->commit();
                std::exit(ok ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
        EXPECT_TRUE(fs::is_fifo(folder.path() / name));
    }
}

}  // namespace
