// Race set-up, the countdown, pedals, camera, pause and leaving the race.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "RaceStage.h"

namespace racetest {
namespace {

class RaceSetup : public ::testing::Test {
  protected:
    void SetUp() override { chooseCarAndTrack(); }
};

TEST_F(RaceSetup, LabelsBarAndFiguresAfterSetUp) {
    passingData::car_index = 3;
    passingData::best_track_time = "00:51:20";
    passingData::best_drift_score = 7;
    Stage stage;
    ASSERT_TRUE(stage.load());
    CarController& car = stage.car();

    EXPECT_EQ(stage.text("speedText"), "Speed: 0km/h");
    EXPECT_EQ(stage.text("timerText"), "Lap Time: 00:00:00");
    EXPECT_EQ(stage.text("driftText"), "Drift Score: 0");
    EXPECT_EQ(stage.text("track_time"), "Time: 00:00:00");
    EXPECT_EQ(stage.text("laps"), "Lap 0/3");
    EXPECT_EQ(stage.text("lapTopScoreText"), "Best Track Time: 00:51:20");
    EXPECT_EQ(stage.text("driftTopScoreText"), "Best Drift Score: 7");
    EXPECT_EQ(stage.text("star1Score"), "01:00:00");
    EXPECT_EQ(stage.text("star3Score"), "00:25:00");
    EXPECT_EQ(stage.object("Car")->getComponent<engine::SpriteRenderer>()->spriteName(), "car_3");

    auto& bar = *stage.object("damageSlider")->getComponent<engine::Bar>();
    EXPECT_EQ(bar.maxValue(), 40.0f);
    EXPECT_EQ(bar.value(), 40.0f);
    EXPECT_EQ(car.Damage, 40.0f);
    EXPECT_EQ(car.MaxStickyVelocity, 2.5f);
    EXPECT_EQ(car.lapTopScore, "00:00:00");
    EXPECT_FALSE(car.Game_Playing);
    for (const char* hidden :
         {"crashPanel", "start2", "start1", "startGO", "fire", "finishPanel", "Pause_Menu"})
        EXPECT_FALSE(stage.shown(hidden)) << hidden;
    EXPECT_TRUE(stage.shown("startpanel"));
    EXPECT_TRUE(stage.shown("start3"));
}

TEST_F(RaceSetup, TractionSetsTheDriftThreshold) {
    // The threshold is 30 / traction: 30 / 20 = 1.5, 30 / 10 = 3, 30 / 12 = 2.5, so better
    // traction means an earlier drift. The first entry spells out std::pair because the list's
    // element type is deduced from it.
    for (auto [traction, threshold] : {std::pair{20.0f, 1.5f}, {10.0f, 3.0f}, {12.0f, 2.5f}}) {
        passingData::currentcarTraction = traction;
        Stage stage;
        ASSERT_TRUE(stage.load());
        EXPECT_FLOAT_EQ(stage.car().MaxStickyVelocity, threshold) << traction;
    }
}

TEST_F(RaceSetup, SoundsAtSetUpOnlyWhenSwitchedOn) {
    for (bool on : {true, false}) {
        StageOptions options;
        options.soundsOn = on;
        Stage stage(options);
        ASSERT_TRUE(stage.load());
        EXPECT_EQ(stage.sound("Startup").isPlaying(), on);
        EXPECT_EQ(stage.sound("Idle").isPlaying(), on);
        // Off: nothing the race does ever touches a source, not even when it moves.
        stage.startRace();
        // A speed of 5 is enough for High_Revs to play with sounds on, so silence in the second
        // pass comes from the switch and not from a standing car.
        stage.body().setVelocity({0.0f, 5.0f});
        stage.physicsStep();
        EXPECT_EQ(stage.sound("High_Revs").isPlaying(), on);
    }
}

// The countdown shows each caption for one second from set-up at time 0 and lets the
// race run from 4 s, when startGO goes away.
TEST_F(RaceSetup, CountdownTimeline) {
    Stage stage;
    ASSERT_TRUE(stage.load());
    struct Moment {
        int frames;  // frames of 1/60 s since set-up
        const char* caption;
        bool playing;
    };
    const Moment timeline[] = {{0, "start3", false},    {59, "start3", false},
                               {60, "start2", false},   {119, "start2", false},
                               {120, "start1", false},  {180, "startGO", false},
                               {239, "startGO", false}, {240, nullptr, true}};
    int done = 0;
    for (const Moment& m : timeline) {
        stage.frames(m.frames - done);
        done = m.frames;
        for (const char* caption : {"start3", "start2", "start1", "startGO"})
            EXPECT_EQ(stage.shown(caption),
                      m.caption != nullptr && std::string(caption) == m.caption)
                << caption << " at frame " << m.frames;
        EXPECT_EQ(stage.shown("startpanel"), m.caption != nullptr) << m.frames;
        EXPECT_EQ(stage.car().Game_Playing, m.playing) << m.frames;
    }
    // The clocks count from that moment only.
    EXPECT_EQ(stage.car().TotalRaceTime, "");
    stage.frames(1);
    EXPECT_EQ(stage.car().TotalRaceTime, "00:00:01");
}

TEST_F(RaceSetup, AcceleratorHeldThroughTheCountdownPushesOnlyAfterIt) {
    Stage stage;
    ASSERT_TRUE(stage.load());
    stage.press("AccelDown");
    EXPECT_TRUE(stage.car().accelDown);
    // One frame short of the start. The speed must be exactly zero, so not even a small push may
    // slip through while the pedal is held.
    stage.frames(239);
    EXPECT_EQ(stage.body().velocity().length(), 0.0f);
    stage.frames(1);  // the countdown ends after this frame's physics step
    EXPECT_TRUE(stage.car().Game_Playing);
    EXPECT_EQ(stage.body().velocity().length(), 0.0f);
    // A frame of exactly one step gives exactly one push, so the speed gained is acceleration
    // times step.
    stage.physicsStep();
    // From rest the push is speedForce / 3 = 8 / 3 on a body of mass 1.
    EXPECT_NEAR(stage.body().velocity().y, 8.0f / 3.0f * engine::Engine::kPhysicsStep, 1e-5f);
    stage.release("AccelDown");
    EXPECT_FALSE(stage.car().accelDown);
}

TEST_F(RaceSetup, EachPedalSetsAndClearsItsOwnFlag) {
    Stage stage;
    ASSERT_TRUE(stage.load());
    CarController& car = stage.car();
    const std::pair<const char*, bool CarController::*> pedals[] = {
        {"AccelDown", &CarController::accelDown},
        {"BrakeDown", &CarController::brakeDown},
        {"TurnLeft", &CarController::leftDown},
        {"TurnRight", &CarController::rightDown}};
    for (auto [name, flag] : pedals) {
        stage.press(name);
        for (auto [other, otherFlag] : pedals)
            EXPECT_EQ(car.*otherFlag, other == std::string(name)) << name;
        stage.release(name);
        EXPECT_FALSE(car.*flag) << name;
    }
    // Two pedals at once, as with two thumbs.
    stage.press("TurnLeft");
    stage.press("TurnRight");
    EXPECT_TRUE(car.leftDown && car.rightDown);
}

TEST_F(RaceSetup, CameraStaysOverTheCarEveryFrame) {
    Stage stage;
    ASSERT_TRUE(stage.load());
    stage.startRace();
    stage.body().setVelocity({3.0f, 4.0f});
    for (int i = 0; i < 30; ++i) {
        stage.frames(1);
        engine::GameObject& camera = *stage.object("Main Camera");
        // Equal to the last bit, so the camera must take the position after the body has moved.
        // One frame late, at speed 5, it would be about 5 / 60 = 0.083 off.
        EXPECT_EQ(camera.position(), stage.object("Car")->position());
        EXPECT_EQ(camera.depth(), -10.0f);
        EXPECT_EQ(stage.engine().activeScreen()->cameraCenter(), stage.object("Car")->position());
    }
}

TEST_F(RaceSetup, PauseStopsClocksAndHandlingAndResumeGoesOn) {
    Stage stage;
    ASSERT_TRUE(stage.load());
    stage.startRace();
    // Brings the clocks past zero, so that the pause has running values to freeze.
    stage.frames(30);
    CarController& car = stage.car();
    car.PauseClicked();
    EXPECT_FALSE(car.Game_Playing);
    EXPECT_TRUE(stage.shown("Pause_Menu"));
    const std::string time = car.TotalRaceTime;
    const std::string lap = stage.text("timerText");
    // Pressed while paused and never released: it must not push now, and it gives the car its
    // first speed after the resume.
    stage.press("AccelDown");
    stage.frames(60);
    EXPECT_EQ(car.TotalRaceTime, time);
    EXPECT_EQ(stage.text("timerText"), lap);
    EXPECT_EQ(stage.body().velocity().length(), 0.0f);

    car.ResumeClicked();
    EXPECT_TRUE(car.Game_Playing);
    EXPECT_FALSE(stage.shown("Pause_Menu"));
    stage.frames(2);
    EXPECT_NE(car.TotalRaceTime, time);
    EXPECT_GT(stage.body().velocity().length(), 0.0f);
}

// A paused countdown holds: the race never starts behind the pause panel, and after the
// resume the countdown goes on from where it stood. A resume never starts it early.
TEST_F(RaceSetup, PauseAndResumeDuringTheCountdown) {
    {
        Stage stage;
        ASSERT_TRUE(stage.load());
        stage.frames(30);  // half a second into "3"
        stage.car().PauseClicked();
        stage.frames(600);
        EXPECT_FALSE(stage.car().Game_Playing);
        EXPECT_TRUE(stage.shown("Pause_Menu"));
        EXPECT_TRUE(stage.shown("start3"));
        EXPECT_EQ(stage.car().TotalRaceTime, "");
        stage.car().ResumeClicked();
        stage.frames(29);
        EXPECT_TRUE(stage.shown("start3"));
        stage.frames(1);
        EXPECT_TRUE(stage.shown("start2"));
        stage.frames(3 * 60 - 1);
        EXPECT_FALSE(stage.car().Game_Playing);
        stage.frames(1);
        EXPECT_TRUE(stage.car().Game_Playing);
        EXPECT_FALSE(stage.shown("startpanel"));
    }
    {
        Stage stage;
        ASSERT_TRUE(stage.load());
        stage.frames(30);
        stage.car().ResumeClicked();
        EXPECT_FALSE(stage.car().Game_Playing);
        stage.frames(1);
        EXPECT_EQ(stage.car().TotalRaceTime, "");
        stage.frames(60);
        EXPECT_TRUE(stage.shown("start2"));
        stage.frames(4 * 60 - 92);
        EXPECT_FALSE(stage.car().Game_Playing);
        stage.frames(1);
        EXPECT_TRUE(stage.car().Game_Playing);
    }
}

TEST_F(RaceSetup, LeavingLoadsTheChosenScreen) {
    const std::pair<void (CarController::*)(), const char*> exits[] = {
        {&CarController::RestartRace, "Level 1"},
        {&CarController::CarSelectScreen, "Home_Screen"},
        {&CarController::upgradeCarScreen, "upgrade_car"},
        {&CarController::trackSelectScreen, "Level_Select"}};
    for (auto [leave, screen] : exits) {
        Stage stage;
        ASSERT_TRUE(stage.load());
        stage.startRace();
        (stage.car().*leave)();
        // The exits are called directly, not through a button, and the new screen is looked for
        // after the next frame.
        stage.frames(1);
        EXPECT_EQ(stage.engine().activeScreenName(), screen);
    }
}

// The controller is looked up once a screen revision: what it gives must still follow the
// car's object as it is now, and the screen as it is now.
TEST_F(RaceSetup, TheCarsControllerIsFoundAsTheScreenStandsNow) {
    Stage stage;
    ASSERT_TRUE(stage.load());
    engine::GameObject& first = *stage.engine().find("Car");
    CarController* own = first.getComponent<CarController>();
    EXPECT_EQ(CarController::find(stage.engine()), own);
    first.setActive(false);
    EXPECT_EQ(CarController::find(stage.engine()), nullptr);
    first.setActive(true);
    EXPECT_EQ(CarController::find(stage.engine()), own);

    // A second "Car" stands in when the first is hidden.
    engine::GameObject& second = stage.engine().activeScreen()->createObject("Car");
    CarController& other = second.addComponent<CarController>();
    EXPECT_EQ(CarController::find(stage.engine()), own);
    first.setActive(false);
    EXPECT_EQ(CarController::find(stage.engine()), &other);
    first.setActive(true);

    // A new screen has its own car.
    own->RestartRace();
    stage.frames(1);
    CarController* fresh = CarController::find(stage.engine());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh, stage.engine().find("Car")->getComponent<CarController>());
}

TEST_F(RaceSetup, RestartBeginsFromSetUpWithRaisedRecords) {
    Stage stage;
    ASSERT_TRUE(stage.load());
    stage.startRace();
    // The saved score is whole: 130.5 is stored as 130.
    stage.car().driftTotal = 130.5f;
    stage.lap();  // first counted lap of the track: saves the drift score
    EXPECT_EQ(passingData::best_drift_score, 130);
    stage.car().RestartRace();
    stage.frames(1);
    // Fetched again, because the restart has built a new controller and references to the old one
    // no longer hold.
    CarController& fresh = stage.car();
    EXPECT_EQ(fresh.lapcount, 0);
    EXPECT_FALSE(fresh.Game_Playing);
    EXPECT_EQ(stage.text("driftTopScoreText"), "Best Drift Score: 130");
}

}  // namespace
}  // namespace racetest

// The runner's `car` answer lists the controller's fields from one table; a field added to
// the class and not to the table, or named differently there, shows here.
TEST(RaceControllerFields, TheDescribedFieldsAreThePublicFieldsOfTheClass) {
    std::ifstream header(SIDEWAYS_SOURCE_DIR "/src/race/CarController.h");
    ASSERT_TRUE(header);
    std::vector<std::string> declared;
    const std::regex field(R"(^    [A-Za-z_:<>0-9]+\*? +(\w+)( = [^;]+)?;)");
    bool inClass = false;
    for (std::string line; std::getline(header, line);) {
        if (line.rfind("class CarController", 0) == 0) inClass = true;
        if (!inClass) continue;
        if (line.find("//") != std::string::npos) line.erase(line.find("//"));
        if (line.find('(') != std::string::npos) break;  // the operations begin
        std::smatch m;
        if (std::regex_search(line, m, field)) declared.push_back(m[1]);
    }
    const auto described = CarController::describedFields();
    EXPECT_EQ(declared, std::vector<std::string>(described.begin(), described.end()));
}
