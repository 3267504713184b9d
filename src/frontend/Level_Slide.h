#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// Slides two panels between three anchor points with a smooth approach, driven by a right
// and a left button, and reopens where it was left (keys "check", "check1", "check2",
// "count"). The flags decide what is shown; the counter decides what a click does. They
// are stored separately and need not agree.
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

    void onCreate() override;
    void onFrame(float dt) override;

    void right_click();
    void left_click();

    int32_t position() const { return count; }
    bool rightShown() const { return check; }
    bool middleShown() const { return check1; }
    bool leftShown() const { return check2; }

  private:
    void moveToward(engine::GameObject* moving, engine::GameObject* target, float t);
    void store();

    int32_t count = 0;    // 1 right, 0 middle, -1 left
    bool check = false;   // the right position is shown
    bool check1 = true;   // the middle position is shown
    bool check2 = false;  // the left position is shown
};
