#pragma once

#include "engine/Component.h"

// A damage zone: a collider of an object tagged "Car" entering it calls
// CarController::IncurrDamage (the class-level operation of the same name, in another
// scope). Other colliders change nothing.
class IncurrDamage : public engine::Component {
  public:
    void onZoneEnter(const engine::ZoneEvent& event) override;
};
