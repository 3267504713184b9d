#pragma once

#include <optional>

#include "engine/Component.h"
#include "race/GhostRun.h"

class CarController;

// On the object named "Ghost": replays the run of the track's best time in step with the
// race clock. It has no body and no collider, so it touches nothing and sets off no zone.
// A record that fails its checks is dropped from the store with a notice.
class GhostCar : public engine::Component {
  public:
    CarController* controller = nullptr;

    void onCreate() override;
    void onFrame(float dt) override;

    bool hasRun() const { return run_.has_value(); }
    const GhostRun* run() const { return run_ ? &*run_ : nullptr; }
    // The player's choice, remembered in the store; the ghost shows only when it has a run.
    bool wanted() const { return wanted_; }
    void setWanted(bool wanted);
    void toggleWanted() { setWanted(!wanted_); }

    // The race clock in seconds.
    static float raceSeconds(const CarController& controller);

  private:
    void follow();

    std::optional<GhostRun> run_;
    bool wanted_ = true;
};
