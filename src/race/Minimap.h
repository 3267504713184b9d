#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

// On the object "Minimap" (a square UI panel): the track's racing line drawn small, the
// finish line marked, and a dot for the car and one for the ghost, moved every frame.
class Minimap : public engine::Component {
  public:
    // Fraction of the panel left clear round the track.
    static constexpr float kMargin = 0.09f;

    engine::GameObject* car = nullptr;
    engine::GameObject* ghost = nullptr;  // may be absent or hidden
    engine::RectTransform* carDot = nullptr;
    engine::RectTransform* ghostDot = nullptr;

    // The track's racing line fits the panel from now on, its aspect kept.
    void fit(const std::vector<engine::Vec2>& racingLine);
    // A world point as a fraction of the panel (x right, y down).
    engine::Vec2 toMap(engine::Vec2 world) const;
    // The same, in canvas units from the panel's top left.
    engine::Vec2 toPanel(engine::Vec2 world) const;

    void onCreate() override;
    void onFrame(float dt) override;

  private:
    engine::Vec2 centre_;
    float scale_ = 1.0f;  // map fraction per world unit
};
