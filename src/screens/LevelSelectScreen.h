#pragma once

namespace engine {
class Screen;
}

// The track select, "Level_Select": the strip of sixteen track cards ("Button_Level_1" to
// "Button_Level_16") with their bests, stars and locks, the star total, the race button,
// a button that adds a star, the way back to the garage, and a second page with the rules
// that slides in beside the strip.
void buildLevelSelectScreen(engine::Screen& screen);
