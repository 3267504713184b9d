#pragma once

#include "engine/Component.h"

// The button that buys one point of damage capacity: a click asks the shop's controller for it.
class upgrade_Damage : public engine::Component {
  public:
    void onClick();
};
