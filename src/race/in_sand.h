#pragma once

#include "engine/Component.h"

// A sand zone: a collider of an object tagged "Car" entering it calls
// CarController::InSand(true), leaving it InSand(false). A plain flag, not a count: with
// two overlapping zones, leaving either clears it.
class in_sand : public engine::Component {
  public:
    void onZoneEnter(const engine::ZoneEvent& event) override;
    void onZoneLeave(const engine::ZoneEvent& event) override;
};
