#pragma once

#include <map>
#include <string>

#include "engine/Routine.h"

namespace engine {

class Engine;
class GameObject;
class PointerEvent;
struct ZoneEvent;

// What a screen laid out again keeps from the one before, by name.
using ScreenKeep = std::map<std::string, float>;

// Game behaviour attached to an object. Override only the hooks you need; each says when
// the engine calls it. All hooks run on the one main thread and never overlap.
class Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // After every object of the screen exists (references wired), before its first frame.
    virtual void onCreate() {}
    // Once per frame, after the physics steps, while the object is active in the hierarchy.
    virtual void onFrame(float /*dt*/) {}
    // Once per fixed physics step, before the world integrates, while active.
    virtual void onPhysicsStep(float /*dt*/) {}
    // A pointer went down on this object's control / came up after going down on it
    // (also when the finger slid off first).
    virtual void onPointerDown(const PointerEvent& /*event*/) {}
    virtual void onPointerUp(const PointerEvent& /*event*/) {}
    // Drag of this object's scroller began / ended.
    virtual void onDragBegin() {}
    virtual void onDragEnd() {}
    // Another collider entered / left a zone, or this object's collider entered / left
    // one. Dispatched after the world step, never from inside it.
    virtual void onZoneEnter(const ZoneEvent& /*event*/) {}
    virtual void onZoneLeave(const ZoneEvent& /*event*/) {}
    // When the screen ends (or the object is destroyed); routines are already gone.
    virtual void onDestroy() {}
    // The screen is about to be built again for a new window size: keep here what the
    // player would otherwise lose (which card a strip shows); the new screen's components
    // find it in Screen::kept() from onCreate on.
    virtual void keepForRelayout(ScreenKeep& /*kept*/) const {}

    GameObject& gameObject() const { return *owner_; }
    Engine& engine() const;

    // Starts a routine owned by this component: its first step runs now, up to its first
    // wait. It ends with its screen.
    void startRoutine(Routine routine);

  protected:
    Component() = default;
    // Right after the component is attached to its object (the object may not be fully
    // built yet); engine parts use it to register themselves.
    virtual void onAttached() {}

  private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

}  // namespace engine
