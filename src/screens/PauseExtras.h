#pragma once

#include <string>

namespace engine {
class Button;
class Screen;
}  // namespace engine

// The row of switches below the pause card's ways out (ghost, sound): the card grows by
// one row the first time, and a switch takes slot 0 (left) or 1 (right).
struct PauseExtras {
    // Null when the screen has no pause card.
    static engine::Button* addButton(engine::Screen& screen, std::string name, int slot,
                                     std::string text);
};
