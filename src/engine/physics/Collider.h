#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vec2.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsWorld;
class RigidBody;

// What polygon and chain colliders share: where their fixtures go and how they are made.
// Points are in the object's own frame. On an object with a RigidBody the fixtures ride on
// that body; otherwise they go on the screen's shared static body, placed by the object's
// position and rotation at the time they are built (call rebuild() after moving a static
// object). Every fixture's user data points back at its collider.
class Collider : public Component {
  public:
    ~Collider() override;

    float friction() const { return friction_; }
    void setFriction(float friction);
    float restitution() const { return restitution_; }
    void setRestitution(float restitution);

    // Why the last change of shape was refused or only partly used; empty when it was not.
    const std::string& lastError() const { return lastError_; }

    // Throws away the fixtures and makes them again from the current shape and object.
    void rebuild();

    // --- engine side
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }

  protected:
    Collider() = default;
    void onAttached() override;

    // Makes this collider's fixtures with addFixture(); points go through toBody().
    virtual void createFixtures() = 0;
    void addFixture(const b2Shape& shape, bool sensor, float density);
    // A point of the object's frame in the frame of the body the fixtures go on.
    Vec2 toBody(Vec2 local) const;
    void setError(std::string error) { lastError_ = std::move(error); }

  private:
    friend class RigidBody;
    void destroyFixtures();
    // The RigidBody is being destroyed and takes these fixtures with its b2Body.
    void bodyDestroyed();
    friend class PhysicsWorld;
    // The world let go of everything at once: nothing of it is ours to destroy any more.
    void worldReleased();

    PhysicsWorld* world_ = nullptr;
    RigidBody* rigidBody_ = nullptr;
    b2Body* body_ = nullptr;
    Vec2 placeAt_;
    float placeCos_ = 1.0f;
    float placeSin_ = 0.0f;
    std::vector<b2Fixture*> fixtures_;
    float friction_ = 0.2f;
    float restitution_ = 0.0f;
    std::string lastError_;
};

}  // namespace engine
