#pragma once

#include "engine/Component.h"

// A touch pedal: pointer down on its control sets `CarController::leftDown` of the
// object named "Car" (looked up at each event), pointer up clears it. No fields; nothing
// on creation or per frame. Does nothing when the screen has no "Car".
class TurnLeft : public engine::Component {
  public:
    void onPointerDown(const engine::PointerEvent& event) override;
    void onPointerUp(const engine::PointerEvent& event) override;
};
