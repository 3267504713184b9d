/*
 * Works out the size of the pause card's switches for the current display and adds them to their
 * row. The same width calculation serves the space reserved by groupWidth and the placing in
 * addButton, so the two must stay in step. The card and its row have to exist, and the row must
 * have its height, before a switch is added.
 */
#include "screens/PauseExtras.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "screens/Theme.h"
#include "screens/UiBuilder.h"

namespace {

// Designed sizes; on a dense display the row grows to a thumb's size, as the card's other
// buttons do.
constexpr float kRowHeight = 80.0f;
constexpr float kButtonWidth = 250.0f;
constexpr float kColumnGap = 14.0f;
constexpr float kCaptionSize = 26.0f;
constexpr engine::Color kSwitchColor = Theme::kQuiet;

}  // namespace

namespace {

float switchWidth(const engine::UiSystem& ui) {
    // The widest need wins: a readable caption size of 26 asks for 182, so 250 holds, while 40
    // asks for 280 and takes over.
    return std::max({kButtonWidth, ui.millimetresToCanvas(Theme::kTouchMm),
                     ui.readableTextSize(kCaptionSize) * 7.0f});
}

}  // namespace

float PauseExtras::groupWidth(const engine::UiSystem& ui) {
    return 2.0f * switchWidth(ui) + kColumnGap;
}

float PauseExtras::switchHeight(const engine::UiSystem& ui) {
    return std::max(kRowHeight, ui.millimetresToCanvas(Theme::kTouchMm));
}

engine::Button* PauseExtras::addButton(engine::Screen& screen, std::string name, int slot,
                                       std::string text) {
    engine::GameObject* card = screen.findAny("pauseCard");
    engine::GameObject* row = screen.findAny("pauseSwitches");
    if (card == nullptr || row == nullptr) return nullptr;
    UiBuilder ui(screen);
    const engine::UiSystem& system = screen.engine().ui();
    const float width = switchWidth(system);
    // Taken from the row as built, so switches fill whatever height it was given.
    const float height = UiBuilder::rectOf(*row).sizeDelta.y;
    // Any slot but 0 lands on the right. At width 250 it starts at 264 and ends at 514, exactly
    // groupWidth.
    const float x = slot == 0 ? 0.0f : width + kColumnGap;
    return &ui.button(std::move(name), row,
                      {{0.0f, 0.0f}, {x, 0.0f}, {width, height}, {0.0f, 0.0f}}, std::move(text),
                      nullptr, kSwitchColor, kCaptionSize);
}
