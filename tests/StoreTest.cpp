/*
 * Checks the key-value stores that hold progress, then the choice of folder for the file. One
 * parameterised suite runs the shared rules against a memory store and a SQLite store; the later
 * tests are about the SQLite file itself. Those mostly write through a store, close it by letting
 * its pointer leave scope, and open the file again to see what reached the disk. A raw second
 * connection stands in for another program, to count committed rows, plant odd ones or hold the
 * write lock. Notices form a queue that reading empties, so each count covers only what was said
 * since the last drain.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "TestFiles.h"
#include "engine/store/MemoryStore.h"
#include "platform/headless/DataFolder.h"
#include "platform/headless/SqliteStore.h"
#include "state/ProgressKeys.h"
#include "state/SaveEncoding.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::MemoryStore;
using engine::SqliteStore;
using engine::StoredValue;

namespace {

using testfiles::readFile;
using testfiles::writeFile;

struct TempFolder : testfiles::TempFolder {
    TempFolder() : testfiles::TempFolder("sideways-store") {}
};

// Takes notices until the store has none left, so a second call returns only what was said in
// between. Tests use this to show that a notice is not repeated.
std::vector<std::string> allNotices(SqliteStore& store) {
    std::vector<std::string> notices;
    while (auto notice = store.takeNotice()) notices.push_back(*notice);
    return notices;
}

// Fails the running test if opening says anything or the store cannot save, but still returns the
// store, since EXPECT does not stop. The notice queue is empty afterwards, so later counts start
// from zero.
std::unique_ptr<SqliteStore> openQuietly(const fs::path& file) {
    auto store = SqliteStore::open(file);
    EXPECT_EQ(allNotices(*store), std::vector<std::string>{}) << file;
    EXPECT_TRUE(store->savesToDisk()) << file;
    return store;
}

// A second connection to the file, as another program would see it.
class Outsider {
  public:
    // SQLite creates a missing file here, which the damage case with a foreign table depends on.
    explicit Outsider(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~Outsider() { sqlite3_close(db_); }
    int exec(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    }
    // Counts the rows this connection can see, so another connection's uncommitted writes are left
    // out. If the table is missing, prepare leaves the statement null, the step does not return a
    // row, and the result is -1 rather than 0.
    int rows() {
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db_, "SELECT count(*) FROM progress", -1, &count, nullptr);
        int n = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
        sqlite3_finalize(count);
        return n;
    }

  private:
    sqlite3* db_ = nullptr;
};

// ---- What every store does -------------------------------------------------------------

struct Backend {
    // Also becomes the suffix of the generated test names, so it must be unique and hold only
    // letters, digits or underscores.
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const fs::path& folder)> make;
};

// Keeps ctest's listing readable: the backend's name, not its bytes.
void PrintTo(const Backend& backend, std::ostream* out) {
    *out << backend.name;
}

class EveryStoreTest : public testing::TestWithParam<Backend> {
  protected:
    TempFolder folder_;
    // Built from folder_, so it has to be declared after it. Destruction runs the other way round:
    // the store closes its file before the folder is removed.
    std::unique_ptr<KeyValueStore> store_ = GetParam().make(folder_.path());
};

TEST_P(EveryStoreTest, AbsentKeysAndOtherKindsReadAsTheDefault) {
    KeyValueStore& store = *store_;
    EXPECT_EQ(store.readInt("stars", 7), 7);
    EXPECT_EQ(store.readText("cash", "15000"), "15000");

    store.writeText("count", "5");
    store.writeInt("check", 1);
    // The text "5" would parse as a number, but a key of the other kind counts as absent and is
    // not converted.
    EXPECT_EQ(store.readInt("count", 0), 0);
    EXPECT_EQ(store.readText("check", "False"), "False");

    // A key rewritten with the other kind takes that kind.
    store.writeInt("count", 2);
    EXPECT_EQ(store.readInt("count", 0), 2);
    EXPECT_EQ(store.readText("count", "none"), "none");
}

TEST_P(EveryStoreTest, ReadsSeeWritesAtOnceBeforeAnyCommit) {
    KeyValueStore& store = *store_;
    store.writeInt("stars", 3);
    store.writeText("cash", "3000");
    // A second write to the same key before the commit replaces the first, so 2000 is read and not
    // 3000.
    store.writeText("cash", "2000");
    EXPECT_EQ(store.readInt("stars", 0), 3);
    EXPECT_EQ(store.readText("cash", "15000"), "2000");
    store.commit();
    EXPECT_EQ(store.readText("cash", "15000"), "2000");
}

INSTANTIATE_TEST_SUITE_P(
    Backends, EveryStoreTest,
    testing::Values(Backend{"Memory",
                            [](const fs::path&) -> std::unique_ptr<KeyValueStore> {
                                return std::make_unique<MemoryStore>();
                            }},
                    Backend{"Sqlite",
                            [](const fs::path& folder) -> std::unique_ptr<KeyValueStore> {
                                return SqliteStore::open(folder / "progress.db");
                            }}),
    [](const testing::TestParamInfo<Backend>& param) { return std::string(param.param.name); });

TEST(MemoryStoreTest, CountsOnlyCommitsThatCarryWrites) {
    MemoryStore store;
    store.commit();
    EXPECT_EQ(store.commitCount(), 0);
    store.writeInt("stars", 1);
    EXPECT_TRUE(store.hasUncommittedWrites());
    // Of these two commits only the first has a write to carry. With the empty one at the top,
    // three calls give a count of 1.
    store.commit();
    store.commit();
    EXPECT_EQ(store.commitCount(), 1);
    EXPECT_FALSE(store.hasUncommittedWrites());
}

// ---- The SQLite file ---------------------------------------------------------------------

class SqliteStoreTest : public testing::Test {
  protected:
    TempFolder folder_;
    fs::path file_ = folder_.path() / "progress.db";
};

TEST_F(SqliteStoreTest, EveryEncodingSurvivesClosingAndReopening) {
    // The length of 8 must be given, because a string built from the bare literal would stop at
    // the NUL after "a:b".
    const std::string oddText("a:b\0c \xc3\xa9", 8);  // a NUL and UTF-8 inside
    {
        auto store = openQuietly(file_);
        store->writeText("cash", SaveEncoding::roundTripFloatText(15000.0f - 12000.0f));
        store->writeText("tenth", SaveEncoding::roundTripFloatText(0.1f));
        store->writeText("car0unlocked", SaveEncoding::truthText(true));
        // The lowest int is spelled as a subtraction because 2147483648 does not fit in an int
        // before the minus sign is applied.
        store->writeText("car0enginelevel", SaveEncoding::decimalText(-2147483647 - 1));
        store->writeText("lastcarselectposition", SaveEncoding::generalFloatText(-312.5f));
        store->writeText("level10best_lap_time", "01:42:07");
        store->writeInt("stars", 2147483647);
        store->writeInt("count", -2147483647 - 1);
        store->writeText("odd", oddText);
        store->writeText("empty", "");
        store->commit();
    }
    auto store = openQuietly(file_);
    // The fallback differs from the value expected, here 15000 against 3000, so a lost key cannot
    // pass for a stored one.
    EXPECT_EQ(SaveEncoding::parseFloat(store->readText("cash", "15000"), 15000.0f), 3000.0f);
    EXPECT_EQ(SaveEncoding::parseFloat(store->readText("tenth", ""), 0.0f), 0.1f);
    EXPECT_TRUE(SaveEncoding::parseTruth(store->readText("car0unlocked", "false"), false));
    EXPECT_EQ(SaveEncoding::parseDecimal(store->readText("car0enginelevel", "1"), 1),
              -2147483647 - 1);
    EXPECT_EQ(SaveEncoding::parseFloat(store->readText("lastcarselectposition", "0"), 0.0f),
              -312.5f);
    EXPECT_EQ(store->readText("level10best_lap_time", "00:00:00"), "01:42:07");
    EXPECT_EQ(store->readInt("stars", 0), 2147483647);
    EXPECT_EQ(store->readInt("count", 0), -2147483647 - 1);
    EXPECT_EQ(store->readText("odd", ""), oddText);
    // A stored empty text is a value of its own: it must come back as "" and not as the default.
    EXPECT_EQ(store->readText("empty", "default"), "");
    EXPECT_EQ(store->find("stars"), StoredValue(2147483647));
    EXPECT_EQ(store->find("nothing"), std::nullopt);
}

TEST_F(SqliteStoreTest, GarbageTextReadsAsTheKeysDefault) {
    {
        auto store = openQuietly(file_);
        store->writeText("cash", "lots");
        store->writeText("car1unlocked", "yes");
        store->writeText("car1enginelevel", "two");
        store->writeText("level0best_lap_time", "fast");
    }
    auto store = openQuietly(file_);
    EXPECT_EQ(SaveEncoding::parseFloat(store->readText("cash", "15000"), 15000.0f), 15000.0f);
    EXPECT_FALSE(SaveEncoding::parseTruth(store->readText("car1unlocked", "false"), false));
    EXPECT_EQ(SaveEncoding::parseDecimal(store->readText("car1enginelevel", "1"), 1), 1);
    EXPECT_EQ(SaveEncoding::parseTimeString(store->readText("level0best_lap_time", "00:00:00"),
                                            "00:00:00"),
              "00:00:00");
}

// Rows the game never writes, put there from outside, read as absent.
TEST_F(SqliteStoreTest, RowsOfNoKnownFormReadAsAbsent) {
    // The returned store is dropped at the end of the statement, which closes it and leaves a file
    // with an empty progress table for the outsider to fill.
    openQuietly(file_);
    {
        Outsider outsider(file_);
        // 4294967296 is 2 to the power 32, one past what 32 bits hold. Cut down to an int it would
        // read as 0, so the -1 expected below shows that the row is rejected, not truncated.
        ASSERT_EQ(outsider.exec("INSERT INTO progress VALUES"
                                " ('good', 'int', 5, NULL), ('huge', 'int', 4294967296, NULL),"
                                " ('real', 'float', 1.5, NULL), ('notext', 'text', NULL, NULL),"
                                " ('noint', 'int', NULL, 'x'), ('words', 'text', NULL, 'hello')"),
                  SQLITE_OK);
    }
    // Opening must also stay silent: odd rows are skipped one by one and do not make the whole
    // file count as damaged.
    auto store = openQuietly(file_);
    EXPECT_EQ(store->readInt("good", -1), 5);
    EXPECT_EQ(store->readInt("huge", -1), -1);
    EXPECT_EQ(store->readInt("real", -1), -1);
    EXPECT_EQ(store->readText("real", "d"), "d");
    EXPECT_EQ(store->readText("notext", "d"), "d");
    EXPECT_EQ(store->readInt("noint", -1), -1);
    EXPECT_EQ(store->readText("words", "d"), "hello");
    EXPECT_EQ(store->readInt("words", -1), -1);
}

TEST_F(SqliteStoreTest, AFramesWritesLandTogetherAtItsCommit) {
    auto store = openQuietly(file_);
    Outsider outsider(file_);
    store->writeText("cash", "3000");
    store->writeText("car2unlocked", "True");
    store->writeText("lastcarused", "2");
    // The three writes are still pending in the store, so the other connection finds the table but
    // no rows.
    EXPECT_EQ(outsider.rows(), 0);
    store->commit();
    EXPECT_EQ(outsider.rows(), 3);
}

TEST_F(SqliteStoreTest, ACommitWithNothingPendingTouchesNothing) {
    auto store = openQuietly(file_);
    store->writeInt("stars", 1);
    store->commit();
    // While another program holds the write lock, any attempt to write would fail and say
    // so: a frame without writes must not even try.
    Outsider outsider(file_);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take it only at the first write.
    ASSERT_EQ(outsider.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    store->commit();
    EXPECT_EQ(store->takeNotice(), std::nullopt);
}

TEST_F(SqliteStoreTest, AFailedCommitKeepsItsWritesAndSaysSoOnce) {
    auto store = openQuietly(file_);
    {
        Outsider outsider(file_);
        ASSERT_EQ(outsider.exec("BEGIN IMMEDIATE"), SQLITE_OK);
        store->writeText("cash", "3000");
        store->commit();
        store->writeInt("stars", 4);
        store->commit();
        // Both commits above failed under the lock, yet only the first adds a notice. This also
        // empties the queue, so the next count sees only the message about recovery.
        EXPECT_EQ(allNotices(*store).size(), 1u);
        EXPECT_EQ(store->readText("cash", "15000"), "3000");
        EXPECT_EQ(outsider.exec("ROLLBACK"), SQLITE_OK);
    }
    // With the lock gone, this commit writes what both failed ones left pending, cash and stars,
    // which makes the two rows counted below.
    store->commit();
    EXPECT_EQ(allNotices(*store).size(), 1u);  // saving again
    Outsider later(file_);
    EXPECT_EQ(later.rows(), 2);
}

// A damaged file is kept as it was, beside a fresh one that the game starts from.
TEST_F(SqliteStoreTest, ADamagedFileIsMovedAsideAndKept) {
    // Each entry pairs a name for the failure trace with a function that leaves a bad file at the
    // given path. The loop below puts every one through the same checks in its own folder.
    const std::pair<const char*, std::function<void(const fs::path&)>> damages[] = {
        {"not a database",
         [](const fs::path& file) { writeFile(file, std::string(5000, 'x') + "cash=3000"); }},
        {"a damaged page",
         [](const fs::path& file) {
             {
                 // The inner scope closes the store, and so saves the eight speeds, before the
                 // bytes are read back.
                 auto store = openQuietly(file);
                 for (int i = 0; i < 8; ++i) store->writeInt(ProgressKeys::carSpeed(i), 100 + i);
             }
             std::string bytes = readFile(file);
             // At least 8192 bytes are needed because bytes 4096 to 8191 are overwritten next. The
             // first 4096, with SQLite's header, stay intact, so the file still looks like a
             // database from its start. A failed ASSERT leaves only this lambda, not the test.
             ASSERT_GE(bytes.size(), 8192u);
             bytes.replace(4096, 4096, std::string(4096, '\xab'));
             writeFile(file, bytes);
         }},
        {"a database of another program",
         [](const fs::path& file) {
             // The table has the expected name but other columns, so finding a table called
             // progress is not enough to accept a file.
             Outsider outsider(file);
             outsider.exec("CREATE TABLE progress (level INTEGER, stars INTEGER)");
         }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        TempFolder folder;
        const fs::path file = folder.path() / "progress.db";
        damage(file);
        // Read before the store opens the file, as this is what the kept copy is compared with.
        const std::string damagedBytes = readFile(file);
        {
            auto store = SqliteStore::open(file);
            std::vector<std::string> notices = allNotices(*store);
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_TRUE(store->savesToDisk());
            // Nothing is carried over from the damaged file: in the page case this speed had been
            // saved as 100.
            EXPECT_EQ(store->readInt(ProgressKeys::carSpeed(0), -1), -1);
            // No commit follows. The 3 read after reopening shows that closing the store saves
            // pending writes.
            store->writeInt("stars", 3);

            std::vector<fs::path> kept;
            for (const auto& entry : fs::directory_iterator(folder.path())) {
                // Only the start of the kept file's name is fixed here, so the folder is searched
                // and the rest of the name may vary.
                if (entry.path().filename().string().starts_with("progress.db.corrupt-")) {
                    kept.push_back(entry.path());
                }
            }
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_TRUE(readFile(kept[0]) == damagedBytes) << "the kept file was changed";
            EXPECT_NE(notices[0].find(kept[0].string()), std::string::npos) << notices[0];
        }
        auto reopened = openQuietly(file);
        EXPECT_EQ(reopened->readInt("stars", 0), 3);
    }
}

TEST_F(SqliteStoreTest, AFolderThatCannotBeMadePlaysWithoutSaving) {
    // A plain file takes the name the folder needs, so creating the folder fails whatever rights
    // the user has.
    writeFile(folder_.path() / "data", "a file where the folder should be");
    auto store = SqliteStore::open(folder_.path() / "data" / "progress.db");
    EXPECT_EQ(allNotices(*store).size(), 1u);
    EXPECT_FALSE(store->savesToDisk());
    store->writeInt("stars", 2);
    store->commit();
    // Without a file the store still works for the session: writes read back, and the commit adds
    // no second notice.
    EXPECT_EQ(store->readInt("stars", 0), 2);
    EXPECT_EQ(allNotices(*store).size(), 0u);
}

// Root may write anywhere, so the check runs in a child process without those rights.
#if GTEST_HAS_DEATH_TEST  // it plays in a child process: not where there are none (node)
TEST_F(SqliteStoreTest, AReadOnlyFolderPlaysWithoutSavingAndKeepsTheFile) {
    {
        auto store = openQuietly(file_);
        store->writeText("cash", "3000");
    }
    const std::string savedBytes = readFile(file_);
    // Taking write rights from the folder also stops new files beside the database, such as a
    // journal or a moved copy. Search rights remain, so the file's own mode can still be changed
    // on the next line.
    fs::permissions(folder_.path(), fs::perms(0555));
    fs::permissions(file_, fs::perms(0444));

    // Expectations that fail in the child are not counted in the parent, so the exit code carries
    // the result: 0 for success, 1 for a failed check, 2 if root's rights could not be dropped.
    // The group is changed before the user, because a process that has given up root may no longer
    // change its group.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::exit(2);
            auto store = SqliteStore::open(file_);
            EXPECT_EQ(allNotices(*store).size(), 1u);
            EXPECT_FALSE(store->savesToDisk());
            EXPECT_EQ(store->readText("cash", "15000"), "3000");  // earlier progress shows
            store->writeInt("stars", 5);
            store->commit();
            EXPECT_EQ(store->readInt("stars", 0), 5);
            EXPECT_EQ(allNotices(*store).size(), 0u);
            std::exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");

    EXPECT_TRUE(readFile(file_) == savedBytes) << "the read-only file was changed";
}
#endif

// A crash between two writes of one frame leaves none of that frame; a crash right after a
// commit keeps all of it.
TEST_F(SqliteStoreTest, AKilledGameLeavesWholeFramesOnly) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build starts no child processes to kill";
#endif
    {
        auto store = openQuietly(file_);
        store->writeText("cash", "15000");
        store->writeText("car2unlocked", "false");
    }
    // Runs one frame in a forked child that opens its own store and then kills itself. SIGKILL
    // runs no destructors, so the save on closing cannot happen and only committed writes can
    // last. The parent must have no store open when it forks, since SQLite connections may not be
    // carried into a child. Returns true only if SIGKILL ended the child; reaching _exit gives
    // false.
    auto killedChild = [&](const std::function<void(SqliteStore&)>& frame) {
        pid_t pid = fork();
        if (pid == 0) {
            auto store = SqliteStore::open(file_);
            frame(*store);
            raise(SIGKILL);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    };

    // The write is never committed, so the old 15000 must still be there afterwards.
    ASSERT_TRUE(killedChild([](SqliteStore& store) { store.writeText("cash", "3000"); }));
    {
        auto store = openQuietly(file_);
        EXPECT_EQ(store->readText("cash", ""), "15000");
        EXPECT_EQ(store->readText("car2unlocked", ""), "false");
    }

    ASSERT_TRUE(killedChild([](SqliteStore& store) {
        store.writeText("cash", "3000");
        store.writeText("car2unlocked", "True");
        store.commit();
    }));
    auto store = openQuietly(file_);
    EXPECT_EQ(store->readText("cash", ""), "3000");
    EXPECT_EQ(store->readText("car2unlocked", ""), "True");
}

// ---- Where the file lives ----------------------------------------------------------------

class DataFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from an empty one, so that TearDown can
            // unset it again instead of leaving it set to "".
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DataFolderTest, OverrideThenXdgThenHome) {
    struct Case {
        // An empty text means no override. A given one is used as it stands, without the program's
        // name added: "/chosen" stays "/chosen", while "/xdg" becomes "/xdg/sideways".
        const char* overrideDir;
        const char* xdg;  // nullptr: unset
        const char* expected;
    };
    const Case cases[] = {
        {"/chosen", "/xdg", "/chosen"},
        {"", "/xdg", "/xdg/sideways"},
        {"", nullptr, "/home/player/.local/share/sideways"},
        {"", "", "/home/player/.local/share/sideways"},
        {"", "relative/xdg", "/home/player/.local/share/sideways"},  // must be absolute
    };
    setenv("HOME", "/home/player", 1);
    for (const Case& c : cases) {
        // The variable outlives each round of the loop, so the nullptr case must remove what the
        // case before it set.
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(engine::dataFolder("sideways", c.overrideDir), fs::path(c.expected))
            << "override '" << c.overrideDir << "', XDG " << (c.xdg ? c.xdg : "unset");
    }
}

}  // namespace
