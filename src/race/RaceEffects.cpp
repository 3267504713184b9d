/*
 * Turns the car's state into particles, camera shake and a flashing damage bar. The physics step
 * compares velocities to find knocks, which throw sparks. The frame step reads the controller for
 * drifting, sand, fire and lost damage points, and feeds the smoke and dust pools. Pools, shake
 * and bar are optional: a null one drops its own effect, though without the spark pool knocks are
 * not looked for at all.
 */
#include "race/RaceEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/media/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Bar.h"
#include "race/CameraShake.h"
#include "race/CarController.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

const ParticlePool::Look kTyreSmoke{{0.95f, 0.95f, 0.97f, 0.8f}, 0.7f, 2.8f, 1.2f, 1.2f, false};
const ParticlePool::Look kDust{{0.86f, 0.74f, 0.52f, 0.6f}, 0.7f, 2.6f, 0.9f, 1.6f, false};
const ParticlePool::Look kSpark{{1.0f, 0.9f, 0.6f, 1.0f}, 0.9f, 0.4f, 0.4f, 2.5f, true};
// Mid grey: dark enough over grass and sand, light enough over asphalt.
const ParticlePool::Look kWreckSmoke{{0.42f, 0.41f, 0.4f, 0.9f}, 1.0f, 4.2f, 2.4f, 0.4f, false};

constexpr float kSmokePerSecond = 18.0f;  // from each rear wheel
constexpr float kDustPerSecond = 30.0f;
constexpr float kWreckSmokePerSecond = 10.0f;
constexpr float kFlashSeconds = 0.4f;
constexpr engine::Color kFlash{1.0f, 0.25f, 0.2f, 1.0f};

}  // namespace

void RaceEffects::onCreate() {
    controller_ = gameObject().getComponent<CarController>();
    // Starting from the current value keeps the first frame from taking it for a hit.
    if (controller_ != nullptr) lastDamage_ = controller_->Damage;
    if (damageBar != nullptr) barColor_ = damageBar->fillColor;
}

float RaceEffects::random() {
    // xorshift32: the effects' own numbers, so no race shares them.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

engine::Vec2 RaceEffects::spread(float speed) {
    const float angle = random() * kTwoPi;
    // The length falls between 0.4 and 1 times the argument; callers use it for offsets in
    // position as well as for velocities.
    const float s = speed * (0.4f + 0.6f * random());
    return {std::cos(angle) * s, std::sin(angle) * s};
}

void RaceEffects::onPhysicsStep(float dt) {
    const engine::RigidBody* body = gameObject().body();
    if (body == nullptr) return;
    const engine::Vec2 v = body->velocity();
    sinceHit_ += dt;
    // The first step has no earlier velocity to compare with, so a car already moving would count
    // as a knock.
    if (haveVelocity_ && sparks != nullptr) {
        const engine::Vec2 change = v - lastVelocity_;
        const float knock = change.length();
        // The car must also have lost speed, so a sudden boost is no hit, and the 0.15 second gap
        // keeps one long contact from counting at each step.
        if (knock > kHitSpeedChange && v.length() < lastVelocity_.length() && sinceHit_ > 0.15f) {
            sinceHit_ = 0.0f;
            ++hits_;
            // The wall pushed the car along `change`: the contact lies on the other side.
            const engine::Vec2 push = change / knock;
            const engine::Vec2 contact = gameObject().position() - push * 1.0f;
            // At right angles to the push, so this runs along the wall's face.
            const engine::Vec2 along{-push.y, push.x};
            // A knock of 4 gives 6 sparks, 10 gives 15, and from 12 up it stays at 18.
            const int count = std::clamp(static_cast<int>(knock * 1.5f), 6, 18);
            for (int i = 0; i < count; ++i) {
                const float side = random() < 0.5f ? -1.0f : 1.0f;
                // Sparks fly either way along the wall, with a part of the push added to carry
                // them off it.
                const engine::Vec2 dir = along * side + push * (0.2f + 0.8f * random());
                sparks->emit(kSpark, contact, dir * (3.0f + knock * (0.6f + random())));
            }
            // A knock of 10 kicks by 0.32; the cap is reached at 16.5.
            if (shake != nullptr) shake->kick(std::min(0.12f + knock * 0.02f, 0.45f));
        }
    }
    // Stored after the comparison, and on steps without a hit too, so the change spans one step.
    lastVelocity_ = v;
    haveVelocity_ = true;
}

void RaceEffects::smokeFrom(const engine::GameObject* wheel, engine::Vec2 carVelocity) {
    if (wheel == nullptr || ground == nullptr) return;
    ground->emit(kTyreSmoke, wheel->position() + spread(0.15f), carVelocity * 0.15f + spread(0.8f));
}

void RaceEffects::onFrame(float dt) {
    if (controller_ == nullptr) return;
    const engine::RigidBody* body = gameObject().body();
    const engine::Vec2 v = body != nullptr ? body->velocity() : engine::Vec2{};

    if (controller_->Game_Playing) {
        if (controller_->RightVelocity().length() > controller_->MaxStickyVelocity) {
            // The fraction left over carries to the next frame, so the rate does not hang on the
            // frame rate. At 60 frames a second each adds 0.3: the fourth reaches 1.2, emits one
            // puff per wheel and leaves 0.2.
            for (smokeDue_ += dt * kSmokePerSecond; smokeDue_ >= 1.0f; smokeDue_ -= 1.0f) {
                smokeFrom(controller_->leftWheel, v);
                smokeFrom(controller_->rightWheel, v);
            }
        } else {
            smokeDue_ = 0.0f;
        }
        if (controller_->CarInSand && v.length() > 2.0f && ground != nullptr) {
            for (dustDue_ += dt * kDustPerSecond; dustDue_ >= 1.0f; dustDue_ -= 1.0f)
                ground->emit(kDust,
                             gameObject().position() - gameObject().up() * 0.8f + spread(0.4f),
                             v * 0.25f + spread(1.2f));
        } else {
            // Leaving the sand drops the fraction, so the next crossing starts its count afresh.
            dustDue_ = 0.0f;
        }
    }

    // A wreck burns: smoke rises over the fire and drifts away.
    const engine::GameObject* fire =
        controller_->fire != nullptr ? &controller_->fire->gameObject() : nullptr;
    // Outside the playing check, so the wreck goes on smoking once the race has stopped.
    if (fire != nullptr && fire->activeInHierarchy() && high != nullptr) {
        for (wreckDue_ += dt * kWreckSmokePerSecond; wreckDue_ >= 1.0f; wreckDue_ -= 1.0f)
            high->emit(kWreckSmoke, fire->position() + spread(0.3f),
                       engine::Vec2{0.6f, 0.9f} + spread(0.5f));
    }

    // A hit of damage: the bar flashes and the view jolts.
    if (controller_->Damage < lastDamage_) {
        flashLeft_ = kFlashSeconds;
        if (shake != nullptr) shake->kick(0.3f);
    }
    lastDamage_ = controller_->Damage;
    // Tested before the time is taken off, so the last pass runs with t at 0 and puts the bar's
    // own colour back exactly.
    if (damageBar != nullptr && flashLeft_ > 0.0f) {
        flashLeft_ = std::max(0.0f, flashLeft_ - dt);
        // t falls from 1 to 0: the blend is 1 at the start, 0 at t = 0.75, 0.5 at t = 0.5 and 0 at
        // the end.
        const float t = flashLeft_ / kFlashSeconds;
        // Twice on and off while fading back.
        const float on = t * (0.5f + 0.5f * std::cos((1.0f - t) * kTwoPi * 2.0f));
        damageBar->fillColor = {barColor_.r + (kFlash.r - barColor_.r) * on,
                                barColor_.g + (kFlash.g - barColor_.g) * on,
                                barColor_.b + (kFlash.b - barColor_.b) * on, barColor_.a};
    }
}
