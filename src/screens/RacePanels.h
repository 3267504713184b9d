#pragma once

#include <string>

namespace engine {
class Screen;
}

class CarController;

// The race's panels, wired into `controller` and drawn over the HUD: the countdown
// `startpanel` with its captions, the results `finishPanel` with its stars, cash and
// buttons, the wreck `crashPanel` and the pause menu `Pause_Menu`. The results, wreck and
// pause panels cover the whole canvas with a dim layer that takes every touch, so nothing
// under them can be pressed; the countdown leaves the pedals free, so a player may hold
// the throttle for the start. Buttons are bound to the controller's operations and named
// after them.
struct RacePanels {
    // `trackTitle` heads the countdown, so the player sees which track this is.
    static void build(engine::Screen& screen, CarController& controller,
                      const std::string& trackTitle = {});
};
