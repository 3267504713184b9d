#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/Component.h"

// Loads, one a frame once its screen has been up a little while, the sound clips of the
// screen a player goes to next, so that screen's loading frame reads and converts none (a
// race's music and engine notes take about 10 ms there on a desktop). The audio backend
// keeps every clip it has loaded, and the next screen's sound sources find them there.
class SoundPreload : public engine::Component {
  public:
    // Seconds the screen is up before the first clip: its own first frames stay light.
    static constexpr float kAfter = 0.5f;

    explicit SoundPreload(std::vector<std::string> clips) : clips_(std::move(clips)) {}

    void onFrame(float dt) override;

    // Clips loaded so far, in the order given.
    std::size_t loaded() const { return next_; }

  private:
    std::vector<std::string> clips_;
    std::size_t next_ = 0;
    float waited_ = 0.0f;
};
