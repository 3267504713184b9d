#pragma once

#include "engine/Component.h"

namespace engine {
class Button;
}

// Gives every button of its screen a press sound, and a chime when the press spent cash
// (a purchase) or a buzz when a buy button could not (not enough cash). The sounds play
// on past a change of screen, as a press often makes one.
class UiSounds : public engine::Component {
  public:
    static constexpr float kVolume = 0.6f;

    void onCreate() override;

    // What the last press sounded: "click", "purchase" or "refusal" (for tests).
    const char* last() const { return last_; }

  private:
    struct Clip {
        int handle = -1;
        int voice = -1;
    };
    void wrap(engine::Button& button);
    void play(Clip& clip, const char* name);

    Clip click_, purchase_, refusal_;
    const char* last_ = "";
};
