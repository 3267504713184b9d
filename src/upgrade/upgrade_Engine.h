#pragma once

#include "engine/Component.h"

// The button that buys one point of speed: a click asks the shop's controller for it.
class upgrade_Engine : public engine::Component {
  public:
    void onClick();
};
