// The car's handling model, its labels and the engine and skid sounds.

#include <gtest/gtest.h>

#include "RaceStage.h"

namespace racetest {
namespace {

class RaceHandling : public ::testing::Test {
  protected:
    void SetUp() override {
        chooseCarAndTrack();
        ASSERT_TRUE(stage.load());
        stage.startRace();
    }
    CarController& car() { return stage.car(); }
    engine::RigidBody& body() { return stage.body(); }

    Stage stage;
};

TEST_F(RaceHandling, ForceFactorsFollowTheFiguresAndTheSand) {
    struct Case {
        bool sand;
        float topSpeed, handling, speedForce, torqueForce;
    };
    for (const Case& c :
         {Case{false, 16, 20, 8, 100}, Case{true, 16, 20, 4, 50}, Case{false, 30, 7, 15, 35}}) {
        passingData::currentcarTopSpeed = c.topSpeed;
        passingData::currentcarHandling = c.handling;
        car().CarInSand = c.sand;
        car().applyHandling();
        EXPECT_EQ(car().speedForce, c.speedForce) << c.sand << " " << c.topSpeed;
        EXPECT_EQ(car().torqueForce, c.torqueForce) << c.sand << " " << c.handling;
    }
}

// The force a physics step adds shows in the velocity after the world integrates it
// (mass 1, no damping): dv = F * step.
TEST_F(RaceHandling, PedalForcesAlongTheNose) {
    struct Case {
        float speed;  // along the nose (+y)
        bool accel, brake;
        float force;
    };
    const Case cases[] = {
        {0.0f, true, false, 8.0f / 3.0f},         // from rest: P / 3
        {7.9f, true, false, 7.9f + 8.0f / 3.0f},  // just under 4/3 P
        {8.0f, true, false, 8.0f},                // at P: exactly P
        {12.0f, true, false, 8.0f},               // above P
        {0.0f, false, true, -4.0f},               // brake at rest reverses: P / 2
        {6.0f, false, true, -4.0f},
        {-3.0f, false, true, -4.0f},                    // also while backing up
        {4.0f, true, true, 4.0f + 8.0f / 3.0f - 4.0f},  // both pedals: both forces
        {5.0f, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        car().accelDown = c.accel;
        car().brakeDown = c.brake;
        body().setVelocity({0.0f, c.speed});
        stage.physicsStep();
        const float force = (body().velocity().y - c.speed) / engine::Engine::kPhysicsStep;
        EXPECT_NEAR(force, c.force, 2e-3f)
            << "speed " << c.speed << " accel " << c.accel << " brake " << c.brake;
        EXPECT_NEAR(body().velocity().x, 0.0f, 1e-6f);
    }
}

TEST_F(RaceHandling, TurningRateGrowsWithSpeedAndLeftWins) {
    struct Case {
        float speed;
        bool left, right;
        float degreesPerSecond;
    };
    const Case cases[] = {
        {0.0f, true, false, 0.0f},    {0.0f, false, true, 0.0f},    {1.0f, true, false, 50.0f},
        {2.0f, true, false, 100.0f},  {9.0f, false, true, -100.0f}, {9.0f, true, true, 100.0f},
        {-3.0f, true, false, 100.0f},  // backing up: left still turns counter-clockwise
        {9.0f, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        body().setAngularVelocity(33.0f);
        body().setVelocity({0.0f, c.speed});
        car().leftDown = c.left;
        car().rightDown = c.right;
        car().applyHandling();
        EXPECT_NEAR(body().angularVelocity(), c.degreesPerSecond, 1e-3f)
            << "speed " << c.speed << " left " << c.left << " right " << c.right;
    }
}

TEST_F(RaceHandling, GripKeepsTheSlippyShareOfTheSidewaysMotion) {
    for (float slippy : {1.0f, 0.5f, 0.0f}) {
        car().driftFactorSlippy = slippy;
        body().setVelocity({4.0f, 10.0f});  // the nose points along +y: x is sideways
        car().applyHandling();
        EXPECT_FLOAT_EQ(body().velocity().x, 4.0f * slippy) << slippy;
        EXPECT_FLOAT_EQ(body().velocity().y, 10.0f) << slippy;
    }
}

TEST_F(RaceHandling, DriftScoresFasterTheLongerItLasts) {
    auto& leftTrail = *stage.object("leftWheel")->getComponent<engine::Trail>();
    auto& rightTrail = *stage.object("rightWheel")->getComponent<engine::Trail>();
    for (int step = 0; step < 10; ++step) {
        body().setVelocity({20.0f, 0.0f});
        car().applyHandling();
    }
    EXPECT_FLOAT_EQ(car().driftTotal, 77.5f);
    EXPECT_FLOAT_EQ(car().driftRate, 2.0f);
    EXPECT_TRUE(leftTrail.emitting() && rightTrail.emitting());

    // Exactly at the threshold is grip: trails off, multiplier back to 1, no score.
    body().setVelocity({2.5f, 0.0f});
    car().applyHandling();
    EXPECT_FLOAT_EQ(car().driftTotal, 77.5f);
    EXPECT_EQ(car().driftRate, 1.0f);
    EXPECT_FALSE(leftTrail.emitting() || rightTrail.emitting());

    // The score takes the full speed, not only its sideways part: 1.1 * 5 * 0.25.
    body().setVelocity({3.0f, 4.0f});
    car().applyHandling();
    EXPECT_FLOAT_EQ(car().driftTotal, 77.5f + 1.375f);
}

TEST_F(RaceHandling, LabelsOfTheRunningStep) {
    struct Case {
        engine::Vec2 velocity;
        const char* speed;
    };
    const Case cases[] = {{{0.0f, 0.5f}, "Speed: 2km/h"},  // 2.5 goes to the even 2
                          {{0.0f, 1.5f}, "Speed: 8km/h"},  // 7.5 goes to the even 8
                          {{0.0f, 17.0f}, "Speed: 85km/h"},
                          {{0.0f, -3.0f}, "Speed: 15km/h"}};  // reversing shows no sign
    for (const Case& c : cases) {
        body().setVelocity(c.velocity);
        stage.physicsStep();
        EXPECT_EQ(stage.text("speedText"), c.speed);
    }
    car().lapcount = 2;
    const std::string before = car().TotalRaceTime;  // the frame's clock tick follows the step
    stage.physicsStep();
    EXPECT_EQ(stage.text("laps"), "Lap 2/3");
    EXPECT_EQ(stage.text("track_time"), "Time: " + before);
}

TEST_F(RaceHandling, NothingIsAppliedWhileTheRaceStandsStill) {
    car().PauseClicked();
    body().setVelocity({20.0f, 5.0f});
    body().setAngularVelocity(40.0f);
    car().accelDown = car().leftDown = true;
    const std::string speed = stage.text("speedText");
    stage.frames(10);
    EXPECT_FLOAT_EQ(body().velocity().x, 20.0f);
    EXPECT_FLOAT_EQ(body().velocity().y, 5.0f);
    EXPECT_NEAR(body().angularVelocity(), 40.0f, 1e-3f);
    EXPECT_EQ(car().driftTotal, 0.0f);
    EXPECT_EQ(stage.text("speedText"), speed);
}

// Engine bands: each of the first three leaves only its own note playing; 1 to 2 and 10
// upwards keep whatever played last. A playing note is never restarted.
TEST_F(RaceHandling, EngineSoundBands) {
    struct Step {
        float speed;
        bool idle, low, high;
    };
    const Step steps[] = {
        {0.5f, true, false, false},  {1.0f, true, false, false},  {10.0f, true, false, false},
        {2.0f, false, true, false},  {1.5f, false, true, false},  {1.0f, false, true, false},
        {2.99f, false, true, false}, {3.0f, false, false, true},  {10.0f, false, false, true},
        {25.0f, false, false, true}, {9.99f, false, false, true}, {0.99f, true, false, false},
        {12.0f, true, false, false}};
    for (const Step& s : steps) {
        body().setVelocity({0.0f, s.speed});
        car().SortSounds();
        const int voices[] = {stage.sound("Idle").voice(), stage.sound("Low_Revs").voice(),
                              stage.sound("High_Revs").voice()};
        car().SortSounds();
        EXPECT_EQ(stage.sound("Idle").isPlaying(), s.idle) << s.speed;
        EXPECT_EQ(stage.sound("Low_Revs").isPlaying(), s.low) << s.speed;
        EXPECT_EQ(stage.sound("High_Revs").isPlaying(), s.high) << s.speed;
        EXPECT_EQ(stage.sound("Idle").voice(), voices[0]) << s.speed;
        EXPECT_EQ(stage.sound("Low_Revs").voice(), voices[1]) << s.speed;
        EXPECT_EQ(stage.sound("High_Revs").voice(), voices[2]) << s.speed;
    }
    EXPECT_TRUE(stage.sound("Startup").isPlaying());
    EXPECT_FALSE(stage.sound("Accel").isPlaying());
}

TEST_F(RaceHandling, SkidSoundSwitchesWithTheTrailsStrictlyAboveTheThreshold) {
    auto& trail = *stage.object("leftWheel")->getComponent<engine::Trail>();
    for (auto [sideways, skidding] :
         {std::pair{2.5f, false}, {2.51f, true}, {7.0f, true}, {2.5f, false}}) {
        body().setVelocity({sideways, 0.0f});
        stage.physicsStep();
        EXPECT_EQ(stage.sound("Skid").isPlaying(), skidding) << sideways;
        EXPECT_EQ(trail.emitting(), skidding) << sideways;
    }
}

}  // namespace
}  // namespace racetest
