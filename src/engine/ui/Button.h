#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace engine {

// A pressable control. Its object's tag may carry the button's current meaning; its child
// labels are its text. A click (down and up on the button) calls `onClick` while pressable.
class Button : public Component {
  public:
    bool pressable = true;
    std::function<void()> onClick;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.55f, 0.55f, 0.55f, 0.75f};

    bool held() const { return holders_ > 0; }
    // The tint the renderer applies to the button's image in its current state.
    Color stateColor() const;

    // Called by the UI system.
    void pointerEntered() { ++holders_; }
    void pointerLeft() {
        if (holders_ > 0) --holders_;
    }

  private:
    int holders_ = 0;
};

}  // namespace engine
