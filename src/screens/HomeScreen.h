#pragma once

namespace engine {
class Screen;
}

// The garage, "Home_Screen": the strip of eight car cards, the centred car's four figures,
// the cash, and the buttons to buy the car, take it to the track select or upgrade it.
void buildHomeScreen(engine::Screen& screen);
