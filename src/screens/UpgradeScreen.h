#pragma once

namespace engine {
class Screen;
}

// The upgrade shop, "upgrade_car": the chosen car's picture, its four figures as bars
// with a buy button each, the available cash and the way back to the garage.
void buildUpgradeScreen(engine::Screen& screen);
