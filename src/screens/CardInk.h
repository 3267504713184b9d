#pragma once

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

// A card is drawn light while its button can be pressed and dimmed while it cannot, so a
// text on it that keeps one colour is unreadable on one of the two: this gives the label
// on its object dark ink on the light card and light text on the dimmed one.
class CardInk : public engine::Component {
  public:
    const engine::Button* card = nullptr;
    engine::Color onLight{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color onDim{1.0f, 1.0f, 1.0f, 1.0f};

    void onFrame(float dt) override;
};
