// Starting the game straight on a screen, as `--screen` does.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/KeyValueStore.h"
#include "frontend/CarRoster.h"
#include "frontend/TrackRoster.h"
#include "race/CarController.h"
#include "state/ProgressKeys.h"
#include "state/passingData.h"

namespace {

// Checks what a race receives when the game opens straight on it instead of going through the
// garage and track select. Each game test clears the static passingData, builds a Game from these
// options, writes any saved progress it needs, and only then calls start(), since the hand-over
// reads the store on the way to the race. The results are read back from passingData, the running
// car and the store. Because passingData outlives each Game, the tests clear it again at the end.
Game::Options memory() {
    Game::Options o;
    o.inMemory = true;
    o.echoNotices = false;
    return o;
}

TEST(GameStartTest, RaceScreenNamesGiveTheirLevel) {
    struct Case {
        const char* name;
        int level;
    };
    // Zero means "not a race": the number must lie in 1 to 16, end the name, and follow "Level "
    // in that exact case.
    for (const Case& c :
         {Case{"Level 1", 1}, Case{"Level 16", 16}, Case{"Level 17", 0}, Case{"Level 0", 0},
          Case{"Level 3x", 0}, Case{"Level ", 0}, Case{"Home_Screen", 0}, Case{"level 2", 0}})
        EXPECT_EQ(Game::raceScreenLevel(c.name), c.level) << c.name;
}

TEST(GameStartTest, StartingOnARaceHandsOverTheLastCarUsedAndThatTrack) {
    passingData::resetForTests();
    Game game(memory());
    game.store().writeText(ProgressKeys::lastCarUsed(), "3");
    game.start("Level 5");
    ASSERT_EQ(game.engine().activeScreenName(), "Level 5");
    const auto& car = CarRoster::table()[3];
    EXPECT_EQ(passingData::car_index, 3);
    EXPECT_EQ(passingData::currentcarTopSpeed, static_cast<float>(car.speed));
    EXPECT_EQ(passingData::currentcarMaxDamage, static_cast<float>(car.max_damage));
    EXPECT_EQ(passingData::currentLevel, 5);
    // Level numbers start at 1 and the roster at 0, so "Level 5" is entry 4.
    EXPECT_EQ(passingData::lapstodo, TrackRoster::table()[4].laps);

    // The car drives: figures reached the race.
    auto* controller = CarController::find(game.engine());
    ASSERT_NE(controller, nullptr);
    controller->accelDown = true;
    // Six simulated seconds with the throttle held, enough to outlast the countdown and still pick
    // up speed.
    for (int i = 0; i < 60 * 6; ++i) game.engine().frame(1.0f / 60.0f);
    const engine::Vec2 v = game.engine().find("Car")->body()->velocity();
    // Compares the squared speed, so the direction the track starts in does not matter.
    EXPECT_GT(v.x * v.x + v.y * v.y, 1.0f);
    passingData::resetForTests();
}

// Every way straight onto a race hands over the saved balances too: the finish adds its
// winnings to them, and would otherwise save 0 + winnings.
TEST(GameStartTest, EveryShortcutOntoARaceHandsOverTheSavedCashAndStars) {
    struct Case {
        const char* way;
        bool throughRunner;
    };
    for (const Case& c : {Case{"--screen", false}, Case{"runner load", true}}) {
        SCOPED_TRACE(c.way);
        // Cleared every round, or the balances left by the first way in would hide a missing
        // hand-over in the second.
        passingData::resetForTests();
        Game game(memory());
        game.store().writeText(ProgressKeys::cash(), "50000");
        game.store().writeInt(ProgressKeys::stars(), 10);
        if (c.throughRunner) {
            game.start();
            ASSERT_EQ(game.runner().command("load Level 2"),
                      (nlohmann::json{{"screen", "Level 2"}}));
        } else {
            game.start("Level 2");
        }
        ASSERT_EQ(game.engine().activeScreenName(), "Level 2");
        EXPECT_EQ(passingData::Cash, 50000);
        EXPECT_EQ(passingData::Stars, 10);
        EXPECT_EQ(passingData::currentLevel, 2);
        EXPECT_GT(passingData::currentcarTopSpeed, 0.0f);
        CarController* car = CarController::find(game.engine());
        ASSERT_NE(car, nullptr);
        car->TotalRaceTime = "00:20:00";  // under all three of track 2's targets
        car->lapTopScore = "00:07:00";
        car->driftTotal = 0;
        car->FinishRace();
        game.runner().runFrames(10, 1.0f / 60.0f);
        // 10 saved stars plus 3 new ones; the -1 default makes an absent key fail.
        EXPECT_EQ(game.store().readInt(ProgressKeys::stars(), -1), 13);
        // 50000 + 3 new stars at 1500 = 54500, with no drift cash because driftTotal is 0.
        EXPECT_EQ(game.store().readText(ProgressKeys::cash(), ""), "54500");
    }
    passingData::resetForTests();
}

TEST(GameStartTest, AHandedOverCarIsKept) {
    passingData::resetForTests();
    // Set before start(), which must not replace a figure already handed over with the saved
    // car's.
    passingData::currentcarTopSpeed = 99;
    Game game(memory());
    game.start("Level 1");
    EXPECT_EQ(passingData::currentcarTopSpeed, 99.0f);
    passingData::resetForTests();
}

}  // namespace
