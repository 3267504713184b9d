#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Vec2.h"
#include "race/ParticlePool.h"

class CameraShake;
class CarController;
namespace engine {
class Bar;
class GameObject;
}  // namespace engine

// On the object named "Car": what the race throws up round the car. Tyre smoke from the
// rear wheels while it drifts, dust while it crosses sand at speed, sparks where it hits
// a wall, smoke over the fire of a wreck; on every hit the view shakes, and on every hit
// of damage the damage bar flashes.
class RaceEffects : public engine::Component {
  public:
    // A change of velocity in one physics step beyond this (world units a second) is a
    // knock against something: the handling alone never changes it by half as much.
    static constexpr float kHitSpeedChange = 4.0f;

    ParticlePool* ground = nullptr;  // smoke and dust, under the cars
    ParticlePool* sparks = nullptr;
    ParticlePool* high = nullptr;  // the smoke of a wreck, over its fire
    CameraShake* shake = nullptr;
    engine::Bar* damageBar = nullptr;

    void onCreate() override;
    void onPhysicsStep(float dt) override;
    void onFrame(float dt) override;

    int hits() const { return hits_; }

  private:
    float random();  // 0..1
    engine::Vec2 spread(float speed);
    void smokeFrom(const engine::GameObject* wheel, engine::Vec2 carVelocity);

    CarController* controller_ = nullptr;
    engine::Vec2 lastVelocity_;
    bool haveVelocity_ = false;
    float sinceHit_ = 1.0f;
    int hits_ = 0;
    float smokeDue_ = 0.0f, dustDue_ = 0.0f, wreckDue_ = 0.0f;
    float lastDamage_ = 0.0f;
    float flashLeft_ = 0.0f;
    engine::Color barColor_;
    std::uint32_t seed_ = 0x9e3779b9u;
};
