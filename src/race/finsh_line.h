#pragma once

#include "engine/Component.h"

// The trigger zone of the finish line, the four checkpoints and the pit stop.
// What it does depends only on its object's name: "finishLine" calls
// CarController::finish_line, "CheckPoint_1".."CheckPoint_4" call Checkpoint(k) and
// "pitstop" calls PitStop() on the controller of "Car". Any collider entering sets it off
// (no tag is tested); with no "Car" on the screen nothing happens.
class finsh_line : public engine::Component {
  public:
    void onZoneEnter(const engine::ZoneEvent& event) override;
};
