#pragma once

namespace engine {
class Screen;
}

class CarController;

// The race's heads-up display and its touch controls, wired into `controller`: the lap,
// clock and best-time card at the top left (with the three target times), the speed,
// damage and drift card at the top right, the pause button in the top-right corner, the
// steering pedals at the bottom left and accelerate and brake at the bottom right, where
// the thumbs rest when a phone is held in landscape.
//
// Every rectangle is anchored to a corner of the canvas (720 units high, as wide as the
// display's aspect), so nothing stretches from 4:3 to 21:9; the pedals and the pause
// button never shrink below Theme::kTouchMm on the actual display, and since the canvas
// scales with the screen they are physically larger on a tablet.
struct RaceHud {
    static constexpr float kPedalSize = 170.0f;  // canvas units, square hit area
    static constexpr float kPauseSize = 112.0f;
    static constexpr float kEdgeMargin = 24.0f;
    static constexpr float kPedalGap = 18.0f;

    static void build(engine::Screen& screen, CarController& controller);
};
