#pragma once

#include "engine/Component.h"

class CarController;
namespace engine {
class SoundSource;
}

// On the object named "music", beside its looping SoundSource: starts the screen's music
// (after applying the sound switch) and, on a race screen, lowers it under the countdown,
// the results and the wreck panel and holds it while the race is paused. From one menu to
// the next the menu music goes on without starting again.
class MusicPlayer : public engine::Component {
  public:
    static constexpr float kVolume = 0.45f;
    static constexpr float kDuckedVolume = 0.14f;

    CarController* race = nullptr;  // null on the menus

    void onCreate() override;
    void onFrame(float dt) override;
    // Menu music is left sounding for the next screen to take over.
    void onDestroy() override;

    bool ducked() const { return ducked_; }

  private:
    engine::SoundSource* source_ = nullptr;
    bool ducked_ = false;
};
