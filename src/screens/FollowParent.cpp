/*
 * Places an object by turning its offset with the parent's rotation and adding the parent's
 * position.
 */
#include "screens/FollowParent.h"

#include <cmath>
#include <numbers>

#include "engine/GameObject.h"

// At 90 degrees an offset of {1, 0} becomes {0, 1} before the origin is added.
engine::Vec2 FollowParent::pointOf(engine::Vec2 origin, float degrees, engine::Vec2 offset) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return origin + engine::Vec2{c * offset.x - s * offset.y, s * offset.x + c * offset.y};
}

void FollowParent::follow() {
    engine::GameObject& self = gameObject();
    const engine::GameObject* parent = self.parent();
    // Without a parent the object keeps its own pose.
    if (parent == nullptr) return;
    self.setRotation(parent->rotation());
    self.setPosition(pointOf(parent->position(), parent->rotation(), offset_));
}
