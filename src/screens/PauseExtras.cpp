#include "screens/PauseExtras.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "screens/UiBuilder.h"

namespace {

constexpr float kRowHeight = 80.0f;
constexpr float kRowGap = 18.0f;
constexpr float kButtonWidth = 250.0f;
constexpr float kColumnGap = 14.0f;
constexpr engine::Color kSwitchColor{0.3f, 0.34f, 0.44f, 1.0f};

}  // namespace

engine::Button* PauseExtras::addButton(engine::Screen& screen, std::string name, int slot,
                                       std::string text) {
    engine::GameObject* card = screen.findAny("pauseCard");
    if (card == nullptr) return nullptr;
    UiBuilder ui(screen);
    engine::GameObject* row = screen.findAny("pauseSwitches");
    if (row == nullptr) {
        UiBuilder::rectOf(*card).sizeDelta.y += kRowHeight + kRowGap;
        row = &ui.group("pauseSwitches", card,
                        {{0.5f, 1.0f}, {0.0f, -28.0f},
                         {2.0f * kButtonWidth + kColumnGap, kRowHeight}, {0.5f, 1.0f}});
    }
    const float x = slot == 0 ? 0.0f : kButtonWidth + kColumnGap;
    return &ui.button(std::move(name), row,
                      {{0.0f, 0.0f}, {x, 0.0f}, {kButtonWidth, kRowHeight}, {0.0f, 0.0f}},
                      std::move(text), nullptr, kSwitchColor);
}
