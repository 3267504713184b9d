#pragma once

#include "engine/Component.h"

// On the camera object, after its Camera: a short shake of the view on a hit, fading out.
class CameraShake : public engine::Component {
  public:
    static constexpr float kSeconds = 0.35f;

    // A stronger kick takes over a weaker one still shaking; `amplitude` in world units.
    void kick(float amplitude);
    bool shaking() const { return left_ > 0.0f; }

    void onFrame(float dt) override;

  private:
    float amplitude_ = 0.0f;
    float left_ = 0.0f;
    float phase_ = 0.0f;
};
