// The ghost of the best race: recorded at every physics step of a finished race, saved in
// the finish's own commit beside the best time, replayed in step with the race clock on the
// next race of the track, and refused (with a notice) when its record is not to be trusted.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/Autopilot.h"
#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/KeyValueStore.h"
#include "platform/headless/SqliteStore.h"
#include "race/CarController.h"
#include "race/GhostCar.h"
#include "race/GhostRun.h"
#include "screens/RaceScreen.h"
#include "screens/TrackMap.h"
#include "state/ProgressKeys.h"
#include "state/TimeString.h"
#include "state/passingData.h"

namespace fs = std::filesystem;

namespace {

constexpr float kStep = engine::Engine::kPhysicsStep;

Game::Options inMemory() {
    Game::Options o;
    o.inMemory = true;
    o.echoNotices = false;
    return o;
}

// Race time (in whole physics steps) -> where the car was then.
using Trace = std::map<long, engine::Vec2>;

long stepsOf(float seconds) {
    return std::lround(seconds / kStep);
}

// Loads "Level <level>" and lets the autopilot drive it to the finish in frames of one
// physics step; calls `each` after every running frame.
template <class Each>
bool driveToFinish(Game& game, int level, Each each, const AutopilotCar& car = maxedCar(0)) {
    engine::Engine& engine = game.engine();
    handOverRace(level, car);
    if (!engine.loadScreenNow(RaceScreen::name(level))) return false;
    CarController* controller = CarController::find(engine);
    Autopilot pilot(engine, loadTrackMap(engine.files(), RaceScreen::trackFile(level)).racingLine);
    engine.setPhysicsStepHook([&] { pilot.step(*controller); });
    bool started = false;
    for (int frame = 0; frame < 20 * 60 * 50; ++frame) {
        engine.frame(kStep);
        if (controller->Game_Playing) {
            started = true;
            each(*controller);
        } else if (started) {
            break;
        }
    }
    engine.setPhysicsStepHook(nullptr);
    return controller->lapcount == controller->lapstodo;
}

class Ghost : public ::testing::Test {
  protected:
    void SetUp() override { passingData::resetForTests(); }
    engine::GameObject* ghostObject() { return game.engine().activeScreen()->findAny("Ghost"); }
    GhostCar& ghost() { return *ghostObject()->getComponent<GhostCar>(); }

    Game game{inMemory()};
};

TEST_F(Ghost, NoGhostOnATrackNeverFinished) {
    handOverRace(1, maxedCar(0));
    ASSERT_TRUE(game.engine().loadScreenNow(RaceScreen::name(1)));
    EXPECT_FALSE(ghost().hasRun());
    EXPECT_FALSE(ghostObject()->activeInHierarchy());
    EXPECT_EQ(game.runner().command("show Ghost")["active"], false);
}

TEST_F(Ghost, TheNextRaceReplaysTheBestRunInStepWithTheClock) {
    Trace first;
    ASSERT_TRUE(driveToFinish(game, 1, [&](CarController& c) {
        first[stepsOf(GhostCar::raceSeconds(c))] = game.engine().find("Car")->position();
    }));
    const std::string best = game.store().readText(ProgressKeys::levelBestTrackTime(0), "none");
    ASSERT_NE(best, "none");
    auto bytes = game.store().readRecord(ProgressKeys::levelGhost(0));
    ASSERT_TRUE(bytes.has_value()) << "the finish saved no ghost";
    const auto parts = *TimeString::parse(best);
    const float bestSeconds = parts.minutes * 60 + parts.seconds + parts.hundredths / 100;
    GhostRun::Decoded saved = GhostRun::decode(*bytes, 0, bestSeconds);
    ASSERT_TRUE(saved.run) << saved.problem;
    EXPECT_EQ(saved.run->carIndex(), 0);
    EXPECT_NEAR(saved.run->duration(), bestSeconds, 0.05f);

    // The restart, as the pause panel's button does it.
    CarController::find(game.engine())->RestartRace();
    game.engine().frame(kStep);
    ASSERT_TRUE(ghost().hasRun());
    engine::GameObject& g = *ghostObject();
    EXPECT_TRUE(g.activeInHierarchy());
    EXPECT_EQ(g.body(), nullptr);
    EXPECT_EQ(g.getComponent<engine::Collider>(), nullptr);

    CarController& c = *CarController::find(game.engine());
    int compared = 0;
    float moved = 0;
    engine::Vec2 last = g.position();
    for (int frame = 0; frame < 60 * 50 && compared < 1500; ++frame) {
        game.engine().frame(kStep);
        if (!c.Game_Playing) continue;
        const float t = GhostCar::raceSeconds(c);
        const long step = stepsOf(t);
        ASSERT_LT(static_cast<std::size_t>(step), saved.run->poses().size());
        // The recorded pose at this race time, and where the car was at this time before.
        EXPECT_NEAR((g.position() - saved.run->poses()[std::size_t(step)].position).length(), 0.0f,
                    1e-3f)
            << "at " << t << " s";
        EXPECT_NEAR((g.position() - first.at(step)).length(), 0.0f, 1e-3f) << "at " << t << " s";
        moved += (g.position() - last).length();
        last = g.position();
        ++compared;
    }
    EXPECT_EQ(compared, 1500);
    EXPECT_TRUE(game.engine().activeScreen()->findAny("minimapGhost")->activeInHierarchy());
    EXPECT_GT(moved, 100.0f) << "the ghost stood still";

    // Halfway between two steps the ghost lies halfway between their poses.
    const auto& poses = saved.run->poses();
    const GhostRun::Pose half = saved.run->poseAt(100.5f * kStep);
    EXPECT_NEAR((half.position - (poses[100].position + poses[101].position) * 0.5f).length(), 0.0f,
                1e-4f);

    // Hidden from the pause panel, and still hidden in the next race.
    c.PauseClicked();
    ASSERT_TRUE(game.runner().command("click ghostToggle").is_null());
    EXPECT_FALSE(g.activeInHierarchy());
    EXPECT_EQ(game.runner().command("show ghostToggle")["text"], "Ghost: Off");
    c.RestartRace();
    game.engine().frame(kStep);
    EXPECT_FALSE(ghostObject()->activeInHierarchy());
    EXPECT_TRUE(ghost().hasRun());
    EXPECT_EQ(game.runner().command("show ghostToggle")["text"], "Ghost: Off");
}

TEST_F(Ghost, ASlowerFinishKeepsTheGhostOfTheBestTime) {
    ASSERT_TRUE(driveToFinish(game, 1, [](CarController&) {}));
    const std::string best = game.store().readText(ProgressKeys::levelBestTrackTime(0), "");
    const auto kept = game.store().readRecord(ProgressKeys::levelGhost(0));
    ASSERT_TRUE(kept);
    // The stock car is slower than the upgraded one.
    std::string slower;
    ASSERT_TRUE(driveToFinish(
        game, 1, [&](CarController& c) { slower = c.TotalRaceTime; }, stockCar(0)));
    ASSERT_NE(slower, best);
    EXPECT_EQ(game.store().readText(ProgressKeys::levelBestTrackTime(0), ""), best);
    EXPECT_TRUE(game.store().readRecord(ProgressKeys::levelGhost(0)) == kept)
        << "the ghost changed";
}

// A run of `seconds` on track 0, moving steadily along x.
GhostRun straightRun(float seconds) {
    GhostRun run(2, 0, kStep);
    for (long i = 0; i <= stepsOf(seconds); ++i)
        run.add({{static_cast<float>(i) * 0.3f, 5.0f}, static_cast<float>(i)});
    return run;
}

TEST_F(Ghost, ADamagedOrImplausibleRecordIsDroppedWithANotice) {
    const std::string good = straightRun(30.0f).encode();
    auto flipped = good;
    flipped[good.size() / 2] ^= 0x20;
    GhostRun jumping = straightRun(30.0f);
    jumping.add({{5000.0f, 5.0f}, 0.0f});
    struct Case {
        const char* what;
        std::string bytes;
        const char* best;
    };
    const Case cases[] = {
        {"a flipped byte", flipped, "00:30:00"},
        {"cut short", good.substr(0, good.size() - 9), "00:30:00"},
        {"not a run at all", "hello", "00:30:00"},
        {"another best time", good, "00:45:00"},
        {"a car that jumps", jumping.encode(), "00:30:02"},
        {"no best time", good, "00:00:00"},
    };
    for (const Case& c : cases) {
        game.engine().notices().dismissAll();
        game.store().writeRecord(ProgressKeys::levelGhost(0), c.bytes);
        game.store().writeText(ProgressKeys::levelBestTrackTime(0), c.best);
        const std::size_t noticesBefore = game.engine().notices().history().size();
        handOverRace(1, maxedCar(0));
        ASSERT_TRUE(game.engine().loadScreenNow(RaceScreen::name(1))) << c.what;
        EXPECT_FALSE(ghost().hasRun()) << c.what;
        EXPECT_FALSE(ghostObject()->activeInHierarchy()) << c.what;
        ASSERT_EQ(game.engine().notices().history().size(), noticesBefore + 1) << c.what;
        EXPECT_NE(game.engine().notices().history().back().find("ghost"), std::string::npos)
            << c.what;
        EXPECT_FALSE(game.store().readRecord(ProgressKeys::levelGhost(0)))
            << c.what << ": not dropped";
    }
    // The good record itself is trusted, and drawn as the car it was driven with.
    game.store().writeRecord(ProgressKeys::levelGhost(0), good);
    game.store().writeText(ProgressKeys::levelBestTrackTime(0), "00:30:00");
    ASSERT_TRUE(game.engine().loadScreenNow(RaceScreen::name(1)));
    EXPECT_TRUE(ghost().hasRun());
    EXPECT_EQ(game.runner().command("show Ghost")["sprite"], "car_2");
}

// A child process saves finish after finish (best time n and the run of n seconds) to a
// real file and is killed at a random moment; what it left always pairs the time with its
// own run.
TEST(GhostSave, AKillDuringTheSaveLeavesTheTimeAndItsRunTogether) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build starts no child processes to kill";
#endif
    const fs::path dir =
        fs::temp_directory_path() / ("sideways-ghost-kill-" + std::to_string(getpid()));
    std::mt19937 random(17);
    int paired = 0;
    for (int round = 0; round < 12; ++round) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path file = dir / "progress.db";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = engine::SqliteStore::open(file);
            for (int n = 20; n < 100000; ++n) {
                store->writeText(
                    ProgressKeys::levelBestTrackTime(0),
                    TimeString::rebuild(static_cast<float>(n / 60), static_cast<float>(n % 60), 0));
                store->writeRecord(ProgressKeys::levelGhost(0),
                                   straightRun(static_cast<float>(n)).encode());
                store->commit();
            }
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + random() % 400));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        auto store = engine::SqliteStore::open(file);
        while (store->takeNotice()) {
        }
        const std::string best =
            store->readText(ProgressKeys::levelBestTrackTime(0), TimeString::kNoTime);
        const auto bytes = store->readRecord(ProgressKeys::levelGhost(0));
        if (best == TimeString::kNoTime) {
            EXPECT_FALSE(bytes) << "a run without its time";
            continue;
        }
        ASSERT_TRUE(bytes) << "the time " << best << " without its run";
        const auto parts = *TimeString::parse(best);
        const float seconds = parts.minutes * 60 + parts.seconds;
        GhostRun::Decoded decoded = GhostRun::decode(*bytes, 0, seconds);
        ASSERT_TRUE(decoded.run) << "the time " << best << " with another run: " << decoded.problem;
        EXPECT_NEAR(decoded.run->duration(), seconds, 1e-3f);
        ++paired;
    }
    EXPECT_GT(paired, 6) << "the child was killed before it saved anything, too often";
    fs::remove_all(dir);
}

// Records in the progress file: kept across a reopen, an empty one gone, and a file saved
// before records existed opens with its entries and takes records from then on.
TEST(StoreRecords, SurviveReopeningAndOlderFilesTakeThem) {
    const fs::path dir =
        fs::temp_directory_path() / ("sideways-records-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "progress.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(
                      db,
                      // as the game made it before it kept records
                      "CREATE TABLE progress ( key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL,"
                      " int_value INTEGER, text_value TEXT);"
                      "INSERT INTO progress VALUES ('stars', 'int', 7, NULL);",
                      nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    std::string bytes = "binary";
    bytes.insert(bytes.begin(), '\0');  // bytes, not text: a zero and a high byte
    bytes.push_back('\xff');
    {
        auto store = engine::SqliteStore::open(file);
        EXPECT_FALSE(store->takeNotice());
        EXPECT_EQ(store->readInt("stars", 0), 7);
        EXPECT_FALSE(store->readRecord("ghost"));
        store->writeRecord("ghost", bytes);
        store->writeRecord("gone", "soon");
        store->commit();
        store->writeRecord("gone", "");
        store->commit();
    }
    auto store = engine::SqliteStore::open(file);
    EXPECT_FALSE(store->takeNotice());
    EXPECT_EQ(store->readInt("stars", 0), 7);
    EXPECT_EQ(store->readRecord("ghost").value_or("absent"), bytes);
    EXPECT_FALSE(store->readRecord("gone"));
    fs::remove_all(dir);
}

}  // namespace
