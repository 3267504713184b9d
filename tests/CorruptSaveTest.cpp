// A save that is damaged, missing, read-only or on a full disk: the game starts, keeps a
// damaged file aside, says once what happened (on screen and on stderr), and plays on.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "OwnTmpfs.h"
#include "TestFiles.h"
#include "app/Game.h"
#include "app/Settings.h"
#include "engine/Engine.h"
#include "platform/headless/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

using testfiles::readFile;
using testfiles::writeFile;

struct TempFolder : testfiles::TempFolder {
    TempFolder() : testfiles::TempFolder("sideways-save") {}
};

std::vector<fs::path> keptFiles(const fs::path& folder) {
    std::vector<fs::path> kept;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("progress.db.corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            kept.push_back(entry.path());
    }
    return kept;
}

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// One run of the game on a data folder, as the executable starts it, with what it said on
// stderr while starting.
struct Session {
    std::unique_ptr<Game> game;
    std::string startupStderr;

    explicit Session(const fs::path& dataDir) {
        Game::Options options;
        options.dataDir = dataDir;
        options.settings = Settings{};  // the store's own notices only
        testing::internal::CaptureStderr();
        game = std::make_unique<Game>(options);
        game->start();
        frames(2);
        startupStderr = testing::internal::GetCapturedStderr();
    }
    nlohmann::json run(const std::string& line) { return game->runner().command(line); }
    // The frames, then the store's writer given time to save what they handed over, and one
    // frame more to hear what it said.
    void frames(int n) {
        game->runner().runFrames(n, 1.0f / 60.0f);
        game->store().waitForWrites();
        game->runner().runFrames(1, 1.0f / 60.0f);
    }
    std::string cashShown() { return run("show cash").value("text", "?"); }
    std::string raceButtonTag() { return run("show raceButton").value("tag", "?"); }
    // Buys the car in the middle of the strip (the first one on a fresh install).
    void buyCentredCar() {
        ASSERT_EQ(raceButtonTag(), "Buy_Car");
        run("click raceButton");
        frames(2);
    }
    const std::vector<std::string>& notices() { return game->engine().notices().history(); }
    const std::vector<std::string>& onScreen() { return game->engine().notices().pending(); }
};

// A real save: car 0 bought for 12000, so cash is 3000.
void makeSave(const fs::path& dataDir) {
    Session session(dataDir);
    session.buyCentredCar();
    ASSERT_EQ(session.cashShown(), "Cash: $3000");
}

// What another program reading the file sees of one key, or "" when it is absent.
std::string onDisk(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT coalesce(text_value, int_value) FROM progress WHERE key = ?1",
                           -1, &q, nullptr);
        sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (q && sqlite3_step(q) == SQLITE_ROW && sqlite3_column_text(q, 0))
            value = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return value;
}

// Moves every committed page into the file and cuts its journal to nothing, as another
// program may do at any time.
void emptyJournal(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// ---- A damaged file -----------------------------------------------------------------------

TEST(CorruptSaveTest, ADamagedSaveIsKeptAsideAndTheGamePlaysOnFromTheDefaults) {
    const std::pair<const char*, std::function<void(const fs::path&)>> damages[] = {
        {"truncated to half",
         [](const fs::path& file) {
             const std::string bytes = readFile(file);
             writeFile(file, bytes.substr(0, bytes.size() / 2));
         }},
        {"random bytes",
         [](const fs::path& file) {
             std::mt19937 random(8);
             std::string bytes(16384, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             writeFile(file, bytes);
         }},
        {"only the database header",
         [](const fs::path& file) { writeFile(file, readFile(file).substr(0, 100)); }},
        {"a page overwritten",
         [](const fs::path& file) {
             std::string bytes = readFile(file);
             bytes.replace(4096, 600, std::string(600, '\x5a'));
             writeFile(file, bytes);
         }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        TempFolder folder;
        const fs::path file = folder.path() / "progress.db";
        makeSave(folder.path());
        damage(file);
        const std::string damagedBytes = readFile(file);
        {
            Session session(folder.path());
            ASSERT_EQ(session.notices().size(), 1u) << testing::PrintToString(session.notices());
            const std::string notice = session.notices()[0];
            EXPECT_EQ(session.onScreen(), session.notices());
            EXPECT_EQ(occurrences(session.startupStderr, notice), 1) << session.startupStderr;
            const std::vector<fs::path> kept = keptFiles(folder.path());
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_TRUE(readFile(kept[0]) == damagedBytes) << "the damaged file was changed";
            EXPECT_NE(notice.find(kept[0].string()), std::string::npos) << notice;

            EXPECT_EQ(session.cashShown(), "Cash: $15000");
            session.buyCentredCar();
            session.frames(30);
            EXPECT_EQ(session.notices().size(), 1u) << "said more than once";
        }
        Session again(folder.path());
        EXPECT_EQ(again.notices(), std::vector<std::string>{});
        EXPECT_EQ(again.cashShown(), "Cash: $3000");
        EXPECT_EQ(again.raceButtonTag(), "Level_Select");
        EXPECT_EQ(keptFiles(folder.path()).size(), 1u);
    }
}

// Damage can appear while the game runs (a failing card, another program): the next commit
// finds it, keeps the file aside and saves everything the game holds into a fresh one.
TEST(CorruptSaveTest, DamageFoundDuringPlayKeepsTheFileAsideAndSavesEverythingAfresh) {
    TempFolder folder;
    const fs::path file = folder.path() / "progress.db";
    auto store = engine::SqliteStore::open(file);
    for (int i = 0; i < 40; ++i)
        store->writeInt("car" + std::to_string(i % 8) + "speed" + std::to_string(i), i);
    store->writeText("cash", "3000");
    store->commit();
    ASSERT_EQ(store->takeNotice(), std::nullopt);
    {
        // Another program moves the committed pages into the file; then the key index's
        // page (the third) is overwritten under the game.
        sqlite3* outsider = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &outsider), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(outsider, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(outsider);
        std::fstream bytes(file, std::ios::binary | std::ios::in | std::ios::out);
        bytes.seekp(2 * 4096);
        bytes << std::string(4096, '\x5a');
    }
    store->writeText("cash", "2500");
    store->commit();
    const std::optional<std::string> notice = store->takeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_NE(notice->find("damaged"), std::string::npos) << *notice;
    EXPECT_EQ(store->takeNotice(), std::nullopt);
    const std::vector<fs::path> kept = keptFiles(folder.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(notice->find(kept[0].string()), std::string::npos) << *notice;
    EXPECT_TRUE(store->savesToDisk());
    store.reset();

    auto reopened = engine::SqliteStore::open(file);
    EXPECT_EQ(reopened->takeNotice(), std::nullopt);
    EXPECT_EQ(reopened->readText("cash", ""), "2500");
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(
            reopened->readInt("car" + std::to_string(i % 8) + "speed" + std::to_string(i), -1), i)
            << i;
}

// ---- No folder, or no folder possible ---------------------------------------------------

TEST(CorruptSaveTest, AFolderThatDoesNotExistYetIsMadeAndSaves) {
    TempFolder folder;
    const fs::path dataDir = folder.path() / "not" / "yet" / "there";
    {
        Session session(dataDir);
        EXPECT_EQ(session.notices(), std::vector<std::string>{});
        EXPECT_EQ(session.cashShown(), "Cash: $15000");
        session.buyCentredCar();
    }
    EXPECT_TRUE(fs::is_regular_file(dataDir / "progress.db"));
    EXPECT_EQ(Session(dataDir).cashShown(), "Cash: $3000");
}

// A regular file where the folder should be: not even root can make the folder.
TEST(CorruptSaveTest, AFolderThatCannotBeMadePlaysWithoutSavingAndSaysSo) {
    TempFolder folder;
    const fs::path blocker = folder.path() / "data";
    writeFile(blocker, "a file where the folder should be");
    for (int run = 0; run < 2; ++run) {
        Session session(blocker / "sideways");
        ASSERT_EQ(session.notices().size(), 1u) << testing::PrintToString(session.notices());
        EXPECT_NE(session.notices()[0].find("nothing will be kept"), std::string::npos)
            << session.notices()[0];
        EXPECT_EQ(occurrences(session.startupStderr, session.notices()[0]), 1);
        EXPECT_EQ(session.onScreen(), session.notices());
        // The run itself goes on normally; the next one starts from the defaults again.
        EXPECT_EQ(session.cashShown(), "Cash: $15000");
        session.buyCentredCar();
        EXPECT_EQ(session.cashShown(), "Cash: $3000");
        EXPECT_EQ(session.raceButtonTag(), "Level_Select");
        session.frames(30);
        EXPECT_EQ(session.notices().size(), 1u);
    }
    EXPECT_EQ(readFile(blocker), "a file where the folder should be");
}

// ---- Read-only and full ------------------------------------------------------------------

TEST(CorruptSaveTest, AReadOnlyFolderShowsEarlierProgressPlaysWithoutSavingAndSaysSo) {
    TempFolder folder;
    const fs::path dataDir = folder.path();
    EXPECT_IN_OWN_TMPFS(dataDir, "4m", [&] {
        makeSave(dataDir);
        const std::string savedBytes = readFile(dataDir / "progress.db");
        ASSERT_EQ(mount(nullptr, dataDir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        {
            Session session(dataDir);
            ASSERT_EQ(session.notices().size(), 1u) << testing::PrintToString(session.notices());
            EXPECT_NE(session.notices()[0].find("can't be saved"), std::string::npos)
                << session.notices()[0];
            EXPECT_EQ(occurrences(session.startupStderr, session.notices()[0]), 1);
            EXPECT_EQ(session.onScreen(), session.notices());
            EXPECT_EQ(session.cashShown(), "Cash: $3000");
            EXPECT_EQ(session.raceButtonTag(), "Level_Select");
            session.run("click raceButton");
            session.frames(2);
            EXPECT_EQ(session.run("screen")["screen"], "Level_Select");
            session.frames(30);
            EXPECT_EQ(session.notices().size(), 1u);
        }
        EXPECT_TRUE(readFile(dataDir / "progress.db") == savedBytes)
            << "the read-only file was changed";
        EXPECT_TRUE(keptFiles(dataDir).empty());
    });
}

TEST(CorruptSaveTest, AFullDiskKeepsProgressInPlayAndSavesItWholeOnceThereIsRoom) {
    TempFolder folder;
    const fs::path dataDir = folder.path();
    EXPECT_IN_OWN_TMPFS(dataDir, "1m", [&] {
        const fs::path file = dataDir / "progress.db";
        const fs::path filler = dataDir / "filler";
        {
            Session session(dataDir);
            ASSERT_EQ(session.notices(), std::vector<std::string>{});
            // The journal emptied first, so that making room frees nothing; then every free
            // block of the disk filled.
            emptyJournal(file);
            const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE(fd, 0);
            const std::string block(4096, 'f');
            while (write(fd, block.data(), block.size()) > 0) {
            }
            close(fd);

            session.buyCentredCar();
            session.frames(30);
            ASSERT_EQ(session.notices().size(), 1u) << testing::PrintToString(session.notices());
            EXPECT_NE(session.notices()[0].find("the disk is full"), std::string::npos)
                << session.notices()[0];
            EXPECT_EQ(session.onScreen(), session.notices());
            // The purchase stands in play, and on disk it is wholly absent.
            EXPECT_EQ(session.cashShown(), "Cash: $3000");
            EXPECT_EQ(session.raceButtonTag(), "Level_Select");
            EXPECT_EQ(onDisk(file, "car0unlocked"), "");
            EXPECT_EQ(onDisk(file, "cash"), "");

            // The writes wait for room: the next frame saves them, with nothing new to write.
            fs::remove(filler);
            session.frames(1);
            ASSERT_EQ(session.notices().size(), 2u) << testing::PrintToString(session.notices());
            EXPECT_NE(session.notices()[1].find("saved again"), std::string::npos)
                << session.notices()[1];
        }
        Session again(dataDir);
        EXPECT_EQ(again.notices(), std::vector<std::string>{});
        EXPECT_EQ(again.cashShown(), "Cash: $3000");
        EXPECT_EQ(again.raceButtonTag(), "Level_Select");
    });
}

}  // namespace
