#pragma once

#include "engine/Component.h"

namespace engine {
class Bar;
}

// Writes a bar's value and maximum as "16 / 30" into the label on its own object, every
// frame, so a figure reads at a glance and a bought point shows at once.
class BarFigure : public engine::Component {
  public:
    engine::Bar* bar = nullptr;
    void onFrame(float dt) override;
};
