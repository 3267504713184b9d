#pragma once

#include <vector>

#include "engine/Vec2.h"

namespace engine {

enum class PointerPhase { Began, Moved, Ended };

// One pointer change, in canvas coordinates (the 1280 x 720 reference canvas).
// `isTouch` tells a finger from the mouse or a virtual press (keyboard, gamepad).
struct PointerInput {
    int id = 0;
    PointerPhase phase = PointerPhase::Began;
    Vec2 position;
    bool isTouch = true;
    // A tap: counted as a touch (polling) but routed to no control, and lifted by itself
    // one frame after it began.
    bool tapOnly = false;
};

class GameObject;

// What a control's pointer hooks receive.
class PointerEvent {
  public:
    int pointerId = 0;
    Vec2 position;
};

// The frame's input: queued pointer changes (routed to controls by the UI) and the touch
// polling the game asks for (number of touches, phase of the first one).
class Input {
  public:
    struct Touch {
        int id;
        PointerPhase phase;
        Vec2 position;
        long beganFrame;
        bool tapOnly;
    };

    void queue(PointerInput input) { queued_.push_back(input); }
    // Moves the queued changes out for routing, updating the touch list as of `frame`.
    std::vector<PointerInput> takeQueued(long frame);
    // Touches held now; a touch that ended this frame is still listed with phase Ended.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* touch(int index) const;
    // Forgets touches that ended in an earlier frame.
    void endFrame();
    // A key or gamepad button went down: counted as a press of the next frame.
    void notePress() { pressNoted_ = true; }
    // Anything began this frame: a touch, a mouse press, a tap, a key or a button.
    bool pressedThisFrame() const { return pressedFrame_ == frame_; }

  private:
    std::vector<PointerInput> queued_;
    std::vector<Touch> touches_;
    long frame_ = 0;
    long pressedFrame_ = -1;
    bool pressNoted_ = false;
};

}  // namespace engine
