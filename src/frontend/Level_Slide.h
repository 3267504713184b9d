#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

// Slides two panels between three anchor points with a smooth approach, driven by a right
// and a left button, and reopens where it was left (keys "check", "check1", "check2",
// "count"). The flags decide what is shown; the counter decides what a click does. They
// are stored separately and need not agree.
//
// A card strip on a page is seen through its scroll area, whose ends move with the page:
// while a page slides, the strip's cards those ends would cut are not drawn, so no card is
// sliced along a moving line in the middle of the screen. At rest the strip shows as ever.
class Level_Slide : public engine::Component {
  public:
    // ---- fields; references are wired by the screen builder
    engine::GameObject* right = nullptr;
    engine::GameObject* center = nullptr;
    engine::GameObject* left = nullptr;
    engine::GameObject* obj1 = nullptr;
    engine::GameObject* obj2 = nullptr;
    engine::Button* btright = nullptr;
    engine::Button* btleft = nullptr;
    engine::RectTransform* stripArea = nullptr;     // the strip's scroll area, on a page
    engine::RectTransform* stripContent = nullptr;  // its cards' parent

    void onCreate() override;
    void onFrame(float dt) override;
    // Laid out again for a new window, the pages stand where they were going, unmoved.
    void keepForRelayout(engine::ScreenKeep& kept) const override;

    void right_click();
    void left_click();

    int32_t position() const { return count; }
    bool rightShown() const { return check; }
    bool middleShown() const { return check1; }
    bool leftShown() const { return check2; }

  private:
    // True while `moving` is still on its way.
    bool moveToward(engine::GameObject* moving, engine::GameObject* target, float t);
    void keepStripWhole(bool sliding);
    void store();

    std::vector<engine::GameObject*> cutCards_;  // hidden while their page slides

    int32_t count = 0;    // 1 right, 0 middle, -1 left
    bool check = false;   // the right position is shown
    bool check1 = true;   // the middle position is shown
    bool check2 = false;  // the left position is shown
};
