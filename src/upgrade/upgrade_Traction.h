#pragma once

#include "engine/Component.h"

// The button that buys one point of traction: a click asks the shop's controller for it.
class upgrade_Traction : public engine::Component {
  public:
    void onClick();
};
