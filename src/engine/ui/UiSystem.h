#pragma once

#include <map>
#include <optional>

#include "engine/Input.h"
#include "engine/Vec2.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Button;
class Engine;
class GameObject;
class Scroller;

// Routes pointers to the controls of the active screen: a pointer-down goes to the topmost
// active control under it, and that control gets the pointer-up, wherever the finger has
// slid. Several pointers are tracked at once (one thumb on a pedal, one on a steering
// button). Also knows the canvas size and the display's physical scale.
class UiSystem {
  public:
    static constexpr float kReferenceHeight = 720.0f;
    static constexpr float kReferenceWidth = 1280.0f;
    // Canvas units a pointer must travel on a scroller before it becomes a drag.
    static constexpr float kDragThreshold = 12.0f;

    explicit UiSystem(Engine& engine);

    // Canvas size for the current drawable size (720 high, width from the aspect).
    Vec2 canvasSize() const;
    // Pixels per canvas unit on the current drawable.
    float canvasScale() const;
    float millimetresToCanvas(float mm) const;
    // Text of a designed size as drawn here: never under kLeastTextMm high on the display,
    // however dense it is.
    float readableTextSize(float designedSize) const;
    static constexpr float kLeastTextMm = 2.05f;  // 2 mm and the renderer's rounding
    static constexpr float kLeastTouchMm = 9.0f;  // a thumb's width: a control's least side
    // A canvas rectangle in the window's own coordinates (those its pointer events use),
    // and an object's on-screen rectangle there (nullopt for objects that are no UI).
    CanvasRect canvasToWindow(const CanvasRect& r) const;
    std::optional<CanvasRect> windowRect(const GameObject& object) const;

    void route(const PointerInput& input);
    // Presses a control directly, as if pointer `pointerId` went down on it (the automation
    // runner, keyboard and gamepad use this, so they drive the same components as touch).
    void pressObject(GameObject& control, int pointerId);
    // Releases pointer `pointerId` (as a click if it is still on the control it pressed).
    void releasePointer(int pointerId, bool asClick);

    GameObject* selected() const { return selected_; }
    GameObject* controlAt(Vec2 canvasPoint) const;
    // True when a finger at the control's centre would press it: nothing that takes
    // touches (a modal panel, an advert overlay) lies over it. Keys and gamepad buttons
    // press controls only when this holds, so they obey the same blockers as touch.
    bool reachable(const GameObject& control) const;
    bool pointerIsDown(int pointerId) const { return captures_.count(pointerId) != 0; }
    void reset();

  private:
    struct Capture {
        GameObject* control = nullptr;  // what got the pointer-down
        Scroller* scroller = nullptr;   // the scroller it lies in (or is)
        Vec2 start;
        Vec2 last;
        bool dragging = false;
    };
    void down(GameObject& control, int pointerId, Vec2 position);
    void up(int pointerId, Vec2 position, bool asClick);

    Engine& engine_;
    std::map<int, Capture> captures_;
    GameObject* selected_ = nullptr;
};

}  // namespace engine
