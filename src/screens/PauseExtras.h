#pragma once

#include <string>

namespace engine {
class Button;
class Screen;
class UiSystem;
}  // namespace engine

// The pause card's switches (ghost, sound): a group "pauseSwitches" that the card keeps
// beside its Resume button, holding two switches side by side; a switch takes slot 0
// (left) or 1 (right).
struct PauseExtras {
    // Null when the screen has no pause card.
    static engine::Button* addButton(engine::Screen& screen, std::string name, int slot,
                                     std::string text);
    // The width the card keeps for the two switches, and their height, in canvas units on
    // this display: thumb-sized, and wide enough for their captions at a readable size.
    static float groupWidth(const engine::UiSystem& ui);
    static float switchHeight(const engine::UiSystem& ui);
};
