#pragma once

namespace engine {
class Button;
class GameObject;
class Screen;
}  // namespace engine

class CarController;

// A screen's sound: the looping "music" (the menu loop, or the race loop that ducks and
// pauses with `race`), and the buttons' press, purchase and refusal sounds. Call last in a
// screen's builder, after every button exists.
struct ScreenSound {
    static void build(engine::Screen& screen, const char* musicClip, CarController* race = nullptr);
    // Makes `button` the sound switch: it flips it and says what it is now.
    static void makeSwitch(engine::Button& button);
};
