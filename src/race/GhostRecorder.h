#pragma once

#include "engine/Component.h"
#include "race/GhostRun.h"

class CarController;

// On the object named "Car": records the car's pose at every physics step while the race
// runs, and keeps the run as the track's ghost when the finish saves a new best time, in
// the same frame's commit as the time, so the two never disagree after a kill.
class GhostRecorder : public engine::Component {
  public:
    void onCreate() override;
    void onPhysicsStep(float dt) override;

    // Called where the best track time is written: writes this race's run beside it, or
    // clears the old ghost when this run could not be kept whole.
    void keepAsBest();

    const GhostRun& run() const { return run_; }

  private:
    const CarController* controller_ = nullptr;
    GhostRun run_;
    bool cutShort_ = false;
};
