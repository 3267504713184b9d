#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
}

// The follow camera, on the race screen's camera object. Every frame it puts its
// object at (target x, target y) with depth -10, and points the screen's camera there: no
// smoothing, no lag, no rotation. Nothing on creation.
class Camera : public engine::Component {
  public:
    engine::GameObject* target = nullptr;
    // Chosen per race screen: world units across the view's height, applied to
    // the screen every frame (0 or less: the screen's own value is left alone).
    float viewHeight = 0.0f;

    void onFrame(float dt) override;
};
