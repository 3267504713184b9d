// The wrong-way warning on a real track: driven backwards along the racing line it shows
// after about a second, and goes once the car turns round.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/physics/RigidBody.h"
#include "race/CarController.h"
#include "race/WrongWayWatch.h"
#include "screens/RaceScreen.h"
#include "screens/TrackMap.h"
#include "state/passingData.h"

namespace {

using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;

class WrongWay : public ::testing::TestWithParam<int> {
  protected:
    WrongWay() : game_(options()) {}
    static Game::Options options() {
        Game::Options o;
        o.inMemory = true;
        o.echoNotices = false;
        return o;
    }
    engine::Engine& engine() { return game_.engine(); }
    bool shown() { return game_.runner().command("show wrongWay")["active"] == true; }

    // Keeps the car moving at `speed` along the racing line (backwards when negative),
    // on the line, facing the way it goes, from the physics-step hook.
    void keepDriving(const std::vector<Vec2>& line, float speed) {
        engine().setPhysicsStepHook([this, &line, speed] {
            engine::RigidBody& body = *engine().find("Car")->body();
            const auto* watch = engine().find("Car")->getComponent<WrongWayWatch>();
            const std::size_t i = std::size_t(std::max(watch->segment(), 0));
            Vec2 lap = line[(i + 1) % line.size()] - line[i];
            lap = lap / lap.length();
            body.setVelocity(lap * speed);
        });
    }
    void frames(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i)
            engine().frame(kFrame);
    }

    Game game_;
};

TEST_P(WrongWay, ShowsAfterASecondBackwardsAndGoesWhenTheCarTurnsRound) {
    const int level = GetParam();
    passingData::resetForTests();
    handOverRace(level, stockCar(0));
    ASSERT_TRUE(engine().loadScreenNow(RaceScreen::name(level)));
    const std::vector<Vec2> line =
        loadTrackMap(engine().files(), RaceScreen::trackFile(level)).racingLine;
    EXPECT_EQ(game_.runner().command("show wrongWay")["text"], "Wrong way!");
    frames(4.1f);  // the countdown
    ASSERT_TRUE(CarController::find(engine())->Game_Playing);

    // A quarter of the lap in, turned round.
    const std::size_t at = line.size() / 4;
    const Vec2 lap = line[at + 1] - line[at];
    const float heading = std::atan2(-lap.x, lap.y) * 180.0f / 3.14159265f;
    engine().find("Car")->body()->teleport(line[at] + lap * 0.5f, heading + 180.0f);

    keepDriving(line, -6.0f);
    frames(0.7f);
    EXPECT_FALSE(shown()) << "too soon";
    frames(0.5f);
    EXPECT_TRUE(shown()) << "after 1.2 s against the lap";
    frames(2.0f);
    EXPECT_TRUE(shown()) << "still going the wrong way";

    // Going the lap's way again (a car turning round ends up there).
    engine().find("Car")->body()->teleport(engine().find("Car")->position(), heading);
    keepDriving(line, 6.0f);
    frames(0.1f);
    EXPECT_FALSE(shown()) << "the car turned round";
    frames(2.0f);
    EXPECT_FALSE(shown());
    engine().setPhysicsStepHook(nullptr);
}

// A tight circuit, a long one and the one that crosses itself.
INSTANTIATE_TEST_SUITE_P(Tracks, WrongWay, ::testing::Values(1, 7, 16));

TEST(WrongWayAtRest, AStandingCarIsJudgedByItsHeadingAndAPausedRaceShowsNothing) {
    Game::Options o;
    o.inMemory = true;
    o.echoNotices = false;
    Game game(o);
    passingData::resetForTests();
    handOverRace(1, stockCar(0));
    ASSERT_TRUE(game.engine().loadScreenNow(RaceScreen::name(1)));
    for (int i = 0; i < 250; ++i) game.engine().frame(kFrame);
    engine::GameObject& car = *game.engine().find("Car");
    car.body()->teleport(car.position(), car.rotation() + 180.0f);
    car.body()->setVelocity({});
    for (int i = 0; i < 90; ++i) game.engine().frame(kFrame);
    EXPECT_TRUE(game.engine().activeScreen()->findAny("wrongWay")->activeInHierarchy());
    CarController::find(game.engine())->PauseClicked();
    game.engine().frame(kFrame);
    EXPECT_FALSE(game.engine().activeScreen()->findAny("wrongWay")->activeInHierarchy());
}

}  // namespace
