// Smoke, dust, sparks and the smoke of a wreck on a real race screen, the camera's shake
// and the damage bar's flash on a hit, and the pools that never grow.

#include <gtest/gtest.h>

#include <string>

#include "app/Autopilot.h"
#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Bar.h"
#include "race/CameraShake.h"
#include "race/CarController.h"
#include "race/ParticlePool.h"
#include "race/RaceEffects.h"
#include "screens/RaceParticles.h"
#include "screens/RaceScreen.h"
#include "screens/TrackMap.h"
#include "state/passingData.h"

namespace {

using engine::Vec2;

// Runs a loaded race with the car's velocity forced by a physics step hook, then counts live
// particles in the pools and reads the camera's shake and the damage bar's colour. SetUp carries
// the race past its countdown, so every test starts with the car free to drive. A hook stays in
// force until it is replaced, and TearDown clears it because it captures the fixture.
constexpr float kFrame = 1.0f / 60.0f;

class Particles : public ::testing::Test {
  protected:
    Particles() : game_(options()) {}
    static Game::Options options() {
        Game::Options o;
        o.inMemory = true;
        o.echoNotices = false;
        return o;
    }
    void SetUp() override {
        passingData::resetForTests();
        handOverRace(1, stockCar(0));
        ASSERT_TRUE(engine().loadScreenNow(RaceScreen::name(1)));
        // About 246 frames, enough for the countdown to end; the effects are then tested on a
        // running race.
        frames(4.1f);
        ASSERT_TRUE(controller().Game_Playing);
    }
    engine::Engine& engine() { return game_.engine(); }
    CarController& controller() { return *CarController::find(engine()); }
    engine::GameObject& car() { return *engine().find("Car"); }
    ParticlePool& pool(const char* name) {
        return *engine().find(name)->getComponent<ParticlePool>();
    }
    void frames(float seconds) {
        // Adding a half rounds to the nearest frame, so 0.5 seconds gives 30 even if the float
        // division lands just under it.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine().frame(kFrame);
    }
    // The car's velocity held at `v` (in its own frame: x right, y forward) every step.
    void hold(Vec2 v) {
        // The velocity is rebuilt from the car's current axes at each step, so it turns with the
        // car. v is captured by copy because the hook outlives this call.
        engine().setPhysicsStepHook(
            [this, v] { car().body()->setVelocity(car().right() * v.x + car().up() * v.y); });
    }
    void TearDown() override { engine().setPhysicsStepHook(nullptr); }

    Game game_;
};

TEST_F(Particles, NoneWhileDrivingStraightOnTheRoad) {
    hold({0.0f, 6.0f});
    frames(0.5f);
    EXPECT_EQ(pool("smokeParticles").alive(), 0u);
    EXPECT_EQ(pool("sparkParticles").alive(), 0u);
}

TEST_F(Particles, TyreSmokeWhileTheCarDrifts) {
    hold({9.0f, 6.0f});
    frames(0.5f);
    // Confirms that the sideways part of the held velocity really is past the grip limit, so the
    // smoke counted next comes from a drift.
    EXPECT_GT(controller().RightVelocity().length(), controller().MaxStickyVelocity);
    EXPECT_GT(pool("smokeParticles").alive(), 10u);
    // It thins out once the car grips again.
    hold({0.0f, 0.0f});
    frames(2.0f);
    EXPECT_EQ(pool("smokeParticles").alive(), 0u);
}

TEST_F(Particles, DustWhenTheCarCrossesSand) {
    engine::GameObject* sand = engine().activeScreen()->findAny("sand_1");
    ASSERT_NE(sand, nullptr);
    car().body()->teleport(sand->position(), car().rotation());
    hold({0.0f, 5.0f});
    frames(0.4f);
    ASSERT_TRUE(controller().CarInSand);
    EXPECT_GT(pool("smokeParticles").alive(), 5u);
}

TEST_F(Particles, SparksAndAShakeWhereTheCarHitsAWall) {
    const auto* effects = car().getComponent<RaceEffects>();
    const auto* shake = engine().find("Camera")->getComponent<CameraShake>();
    // Flung sideways off the track: it meets the barrier.
    engine().setPhysicsStepHook([this, effects] {
        // Pushing stops at the first hit. Otherwise the car would be driven into the barrier again
        // and again, and the shake might not have died down by the last check.
        if (effects->hits() == 0) car().body()->setVelocity(car().right() * 22.0f);
    });
    // Capped at 600 frames, ten seconds, so a car that meets nothing fails the assertion below
    // instead of looping for ever.
    for (int i = 0; i < 600 && effects->hits() == 0; ++i) engine().frame(kFrame);
    ASSERT_GT(effects->hits(), 0) << "the car never hit anything";
    EXPECT_GT(pool("sparkParticles").alive(), 5u);
    EXPECT_TRUE(shake->shaking());
    frames(1.0f);
    EXPECT_FALSE(shake->shaking());
}

TEST_F(Particles, AHitOfDamageFlashesTheBarAndAWreckSmokes) {
    engine::Bar& bar = *controller().damageSlider;
    // Copied before the hit, since the flash changes fillColor itself and the test must know what
    // to return to.
    const engine::Color own = bar.fillColor;
    CarController::IncurrDamage(engine());
    engine().frame(kFrame);
    EXPECT_NE(bar.fillColor, own) << "no flash";
    EXPECT_TRUE(engine().find("Camera")->getComponent<CameraShake>()->shaking());
    frames(0.6f);
    EXPECT_EQ(bar.fillColor, own) << "the flash did not end";

    EXPECT_EQ(pool("wreckSmokeParticles").alive(), 0u);
    while (controller().Game_Playing) CarController::IncurrDamage(engine());
    frames(1.0f);
    EXPECT_GT(pool("wreckSmokeParticles").alive(), 4u);
}

TEST_F(Particles, APoolNeverGrowsAndTheOldestGiveWay) {
    ParticlePool& smoke = pool("smokeParticles");
    EXPECT_EQ(smoke.capacity(), static_cast<std::size_t>(RaceParticles::kGroundPuffs));
    const ParticlePool::Look look{{1, 1, 1, 1}, 1.0f, 1.0f, 5.0f, 0.0f, false};
    // No frame runs between the emits, so no puff can age away. A full pool at the end therefore
    // means later puffs took the places of earlier ones.
    for (int i = 0; i < 1000; ++i) smoke.emit(look, {0.0f, 0.0f}, {1.0f, 0.0f});
    EXPECT_EQ(smoke.capacity(), static_cast<std::size_t>(RaceParticles::kGroundPuffs));
    EXPECT_EQ(smoke.alive(), smoke.capacity());
}

}  // namespace
