#pragma once

#include "engine/Component.h"

// The button that buys one point of handling: a click asks the shop's controller for it.
class upgrade_Handling : public engine::Component {
  public:
    void onClick();
};
