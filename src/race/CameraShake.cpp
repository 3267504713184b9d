/*
 * Adds a decaying offset to the camera's centre after a kick. The object itself stays put, so
 * offsets never add up.
 */
#include "race/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Screen.h"

void CameraShake::kick(float amplitude) {
    // What is left of the running shake: 0.4 halfway through counts as 0.2, so a new 0.3 replaces
    // it.
    const float now = left_ > 0.0f ? amplitude_ * left_ / kSeconds : 0.0f;
    if (amplitude < now) return;
    amplitude_ = amplitude;
    left_ = kSeconds;
}

void CameraShake::onFrame(float dt) {
    if (left_ <= 0.0f) return;
    left_ = std::max(0.0f, left_ - dt);
    phase_ += dt;
    const float strength = amplitude_ * left_ / kSeconds;
    // Two unrelated frequencies: a jolt, not a circle.
    const engine::Vec2 offset{std::sin(phase_ * 71.0f) * strength,
                              std::cos(phase_ * 53.0f) * strength};
    engine::Screen& screen = gameObject().screen();
    screen.setCameraCenter(gameObject().position() + offset);
}
