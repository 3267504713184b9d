#pragma once

#include "engine/Component.h"
#include "engine/Vec2.h"

// Keeps a part of a moving object (a wheel that lays skid marks, the fire on a wrecked
// car) at a fixed point of its parent's frame: objects do not carry their children along,
// so this puts it there on creation and every frame, before the object's other components
// (a Trail reads the position in its own frame step).
class FollowParent : public engine::Component {
  public:
    explicit FollowParent(engine::Vec2 offset) : offset_(offset) {}

    engine::Vec2 offset() const { return offset_; }

    void onCreate() override { follow(); }
    void onFrame(float /*dt*/) override { follow(); }

    // Where a point `offset` of an object's own frame lies in the world.
    static engine::Vec2 pointOf(engine::Vec2 origin, float degrees, engine::Vec2 offset);

  private:
    void follow();

    engine::Vec2 offset_;
};
