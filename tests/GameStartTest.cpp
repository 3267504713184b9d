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

// Checks starting the game directly on a race screen, where no menu has run to hand over a car and
// a track. Game::start must then fill passingData itself, from the last car used in the store and
// from the level number in the screen's name, unless a car is already there. That data is static
// and outlives a Game, so the tests that start one reset it before and after.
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
    // The rest of the name must be a whole number from 1 to 16, and the prefix is case-sensitive.
    // 0 means the name is no race screen.
    for (const Case& c : {Case{"Level 1", 1}, Case{"Level 16", 16}, Case{"Level 17", 0}, Case{"Level 0", 0},
                          Case{"Level 3x", 0}, Case{"Level ", 0}, Case{"Home_Screen", 0}, Case{"level 2", 0}})
        EXPECT_EQ(Game::raceScreenLevel(c.name), c.level) << c.name;
}

TEST(GameStartTest, StartingOnARaceHandsOverTheLastCarUsedAndThatTrack) {
    passingData::resetForTests();
    Game game(memory());
    // Saved before start(), which reads it to pick the car.
    game.store().writeText(ProgressKeys::lastCarUsed(), "3");
    game.start("Level 5");
    ASSERT_EQ(game.engine().activeScreenName(), "Level 5");
    const auto& car = CarRoster::table()[3];
    EXPECT_EQ(passingData::car_index, 3);
    EXPECT_EQ(passingData::currentcarTopSpeed, static_cast<float>(car.speed));
    EXPECT_EQ(passingData::currentcarMaxDamage, static_cast<float>(car.max_damage));
    EXPECT_EQ(passingData::currentLevel, 5);
    // Level 5 is entry 4, as the table counts from 0.
    EXPECT_EQ(passingData::lapstodo, TrackRoster::table()[4].laps);

    // The car drives: figures reached the race.
    auto* controller = CarController::find(game.engine());
    ASSERT_NE(controller, nullptr);
    controller->accelDown = true;
    // Six seconds of frames with the accelerator held, enough to outlast the countdown and pick up
    // speed.
    for (int i = 0; i < 60 * 6; ++i) game.engine().frame(1.0f / 60.0f);
    const engine::Vec2 v = game.engine().find("Car")->body()->velocity();
    EXPECT_GT(v.x * v.x + v.y * v.y, 1.0f);
    passingData::resetForTests();
}

TEST(GameStartTest, AHandedOverCarIsKept) {
    passingData::resetForTests();
    // Differs from any default, so start() overwriting a car already handed over would show.
    passingData::currentcarTopSpeed = 99;
    Game game(memory());
    game.start("Level 1");
    EXPECT_EQ(passingData::currentcarTopSpeed, 99.0f);
    passingData::resetForTests();
}

}  // namespace
