#pragma once

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace engine {
class RectTransform;
}

// Lifts, enlarges and brightens a strip card as it nears the centre marker, so the selected car or
// track stands out. It touches only the card's height offset and size: the strip itself
// works on horizontal positions alone.
class StripCardLift : public engine::Component {
  public:
    engine::RectTransform* center = nullptr;
    float spacing = 300.0f;  // distance between neighbouring cards
    float lift = 26.0f;      // canvas units up at the centre
    float grow = 0.10f;      // share of extra size at the centre
    // The card's own picture goes from the first colour to the second at the centre.
    engine::Color restColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color liftedColor{1.0f, 1.0f, 1.0f, 1.0f};

    void onCreate() override;
    void onFrame(float dt) override;

    // 1 on the centre, falling to 0 one card away.
    float nearness() const;

  private:
    float restY_ = 0.0f;
    engine::Vec2 restSize_;
};
