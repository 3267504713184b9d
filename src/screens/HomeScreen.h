#pragma once

namespace engine {
class Screen;
class UiSystem;
}

// The garage, "Home_Screen": the strip of eight car cards, the centred car's four figures,
// the cash, and the buttons to buy the car, take it to the track select or upgrade it.
void buildHomeScreen(engine::Screen& screen);
// Where the garage's header keeps room for the sound switch, after "+ $1000": canvas units
// from the left, on this display.
float garageSoundSwitchX(const engine::UiSystem& ui);
