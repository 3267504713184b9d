/*
 * Turns pointer input into presses, clicks and scroller drags on the active screen, and converts
 * between canvas units, window units and millimetres. A press finds the topmost control and stores
 * a capture under the pointer's id; later moves and the release work from that capture, wherever
 * the pointer is by then. Crossing the drag threshold hands the capture to the enclosing scroller
 * until release, so a drag does not end in a click. pressObject and releasePointer feed the same
 * path without needing coordinates.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scroller.h"

namespace engine {

namespace {

// Starts at the object itself, so a scroller finds itself, and the nearest one wins when they are
// nested.
Scroller* enclosingScroller(GameObject& object) {
    for (GameObject* o = &object; o != nullptr; o = o->parent())
        if (auto* s = o->getComponent<Scroller>()) return s;
    return nullptr;
}

bool isControl(const GameObject& object) {
    return object.getComponent<Button>() != nullptr || object.getComponent<Scroller>() != nullptr;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

Vec2 UiSystem::canvasSize() const {
    const Renderer* r = engine_.renderer();
    // The height is a divisor below, so a missing renderer or a zero height falls back to the
    // reference canvas.
    if (r == nullptr || r->pixelHeight() <= 0.0f) return {kReferenceWidth, kReferenceHeight};
    return {kReferenceHeight * r->pixelWidth() / r->pixelHeight(), kReferenceHeight};
}

float UiSystem::canvasScale() const {
    const Renderer* r = engine_.renderer();
    if (r == nullptr || r->pixelHeight() <= 0.0f) return 1.0f;
    return r->pixelHeight() / kReferenceHeight;
}

float UiSystem::millimetresToCanvas(float mm) const {
    const Renderer* r = engine_.renderer();
    // Headless: assume a typical phone (about 400 dpi at 1280 x 720 reference would be
    // wrong); use a 96 dpi desktop so the layout matches the reference canvas.
    const float dpi = (r != nullptr && r->dpi() > 0.0f) ? r->dpi() : 96.0f;
    // An inch is 25.4 mm: at 96 dpi that length is 96 pixels, or 64 canvas units when the canvas
    // scale is 1.5.
    const float pixels = mm / 25.4f * dpi;
    return pixels / canvasScale();
}

float UiSystem::readableTextSize(float designedSize) const {
    return std::max(designedSize, millimetresToCanvas(kLeastTextMm));
}

CanvasRect UiSystem::canvasToWindow(const CanvasRect& r) const {
    const Renderer* renderer = engine_.renderer();
    const Vec2 canvas = canvasSize();
    // Uses the window's own size, which can differ from its pixel size on dense displays. Without
    // a renderer both factors are 1.
    const float w = renderer != nullptr ? renderer->windowWidth() : canvas.x;
    const float h = renderer != nullptr ? renderer->windowHeight() : canvas.y;
    const float sx = w / canvas.x, sy = h / canvas.y;
    return {r.x * sx, r.y * sy, r.width * sx, r.height * sy};
}

std::optional<CanvasRect> UiSystem::windowRect(const GameObject& object) const {
    auto* rect = object.getComponent<RectTransform>();
    if (rect == nullptr) return std::nullopt;
    return canvasToWindow(rect->rect());
}

GameObject* UiSystem::controlAt(Vec2 point) const {
    Screen* screen = engine_.activeScreen();
    if (screen == nullptr) return nullptr;
    const auto& objects = screen->objects();
    // Later objects are drawn on top: search from the end.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        GameObject& o = **it;
        if (!isControl(o) || !o.activeInHierarchy()) continue;
        auto* rect = o.getComponent<RectTransform>();
        if (rect != nullptr && rect->rect().contains(point)) return &o;
    }
    return nullptr;
}

// True only if a press at the control's centre would land on it; another control on top there
// makes it false.
bool UiSystem::reachable(const GameObject& control) const {
    auto* rect = control.getComponent<RectTransform>();
    return rect != nullptr && control.activeInHierarchy() &&
           controlAt(rect->rect().center()) == &control;
}

void UiSystem::route(const PointerInput& input) {
    switch (input.phase) {
        case PointerPhase::Began:
            // A press that hits no control leaves no capture, so its later moves and release are
            // ignored.
            if (GameObject* control = controlAt(input.position))
                down(*control, input.id, input.position);
            break;
        case PointerPhase::Moved: {
            auto it = captures_.find(input.id);
            if (it == captures_.end()) break;
            Capture& cap = it->second;
            if (cap.scroller != nullptr && !cap.dragging &&
                std::abs(input.position.x - cap.start.x) >= kDragThreshold) {
                // The finger is moving the strip, not pressing the button under it.
                cap.dragging = true;
                // The button gets its release here because up() returns early for a drag.
                if (cap.control != nullptr && cap.control != &cap.scroller->gameObject()) {
                    if (auto* b = cap.control->getComponent<Button>()) b->pointerLeft();
                    PointerEvent ev{input.id, input.position};
                    for (const auto& c : cap.control->components()) c->onPointerUp(ev);
                }
                cap.control = &cap.scroller->gameObject();
                cap.scroller->beginDrag();
                // Measured from the start so the content catches up with the finger: a press at
                // 100 that first crosses the threshold at 130 moves it by 30. Later moves add only
                // the step since the last one.
                cap.scroller->dragBy(input.position.x - cap.start.x);
            } else if (cap.dragging) {
                cap.scroller->dragBy(input.position.x - cap.last.x);
            }
            cap.last = input.position;
            break;
        }
        case PointerPhase::Ended:
            up(input.id, input.position, true);
            break;
    }
}

void UiSystem::pressObject(GameObject& control, int pointerId) {
    auto* rect = control.getComponent<RectTransform>();
    down(control, pointerId, rect != nullptr ? rect->worldPosition() : Vec2{});
}

void UiSystem::releasePointer(int pointerId, bool asClick) {
    auto it = captures_.find(pointerId);
    if (it == captures_.end()) return;
    Vec2 at = it->second.last;
    // Releasing at the control's current pivot keeps up()'s bounds test from rejecting the click
    // if the control has moved since the press.
    if (it->second.control != nullptr)
        if (auto* rect = it->second.control->getComponent<RectTransform>())
            at = rect->worldPosition();
    up(pointerId, at, asClick);
}

void UiSystem::down(GameObject& control, int pointerId, Vec2 position) {
    // A repeated press with the same id first ends the old one without a click, which keeps the
    // button's holder count balanced.
    if (captures_.count(pointerId) != 0) up(pointerId, position, false);
    Capture cap;
    cap.control = &control;
    cap.scroller = enclosingScroller(control);
    cap.start = cap.last = position;
    captures_[pointerId] = cap;
    selected_ = &control;
    if (auto* b = control.getComponent<Button>()) b->pointerEntered();
    PointerEvent ev{pointerId, position};
    for (std::size_t i = 0; i < control.components().size(); ++i)
        control.components()[i]->onPointerDown(ev);
}

void UiSystem::up(int pointerId, Vec2 position, bool asClick) {
    auto it = captures_.find(pointerId);
    if (it == captures_.end()) return;
    // Copied and erased before any handler runs, so a handler that releases the same pointer again
    // finds nothing.
    Capture cap = it->second;
    captures_.erase(it);
    if (cap.dragging) {
        cap.scroller->endDrag();
        return;
    }
    GameObject& control = *cap.control;
    auto* button = control.getComponent<Button>();
    if (button != nullptr) button->pointerLeft();
    PointerEvent ev{pointerId, position};
    for (std::size_t i = 0; i < control.components().size(); ++i)
        control.components()[i]->onPointerUp(ev);
    // Checked after the pointer-up handlers, so one that disables or hides the button also cancels
    // the click.
    if (!asClick || button == nullptr || !button->pressable || !control.activeInHierarchy()) return;
    auto* rect = control.getComponent<RectTransform>();
    if (rect != nullptr && !rect->rect().contains(position)) return;  // slid off: no click
    if (button->onClick) {
        auto handler = button->onClick;  // the handler may reload the screen
        handler();
    }
}

// Sends no pointer-up, click or drag end; the pointers dropped here are ignored until they press
// again.
void UiSystem::reset() {
    captures_.clear();
    selected_ = nullptr;
}

}  // namespace engine
