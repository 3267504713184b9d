#pragma once

#include "engine/Component.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

class Car_Select;

// Shows on a garage card whether its car is owned, or its price with a lock mark, from the
// controller's roster every frame (so a purchase shows on the next frame).
class CarCardView : public engine::Component {
  public:
    Car_Select* controller = nullptr;
    int index = 0;
    engine::Label* price = nullptr;
    engine::Image* lockMark = nullptr;

    void onFrame(float dt) override;
};
