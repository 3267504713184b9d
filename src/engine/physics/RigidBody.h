#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Vec2.h"

class b2Body;

namespace engine {

class Collider;
class PhysicsWorld;

// A dynamic body that moves its object. Made when attached, at the object's position and
// rotation; the object follows it after every world step, and moving the object moves it.
// World units, seconds and degrees (counter-clockwise positive) throughout.
class RigidBody : public Component {
  public:
    RigidBody() = default;
    ~RigidBody() override;

    // Takes effect at once: a read straight after a set returns the new value.
    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    // A continuous force at the centre of mass. Forces accumulate until the next world
    // step and act in its integration (dv = F / m * dt); velocity() does not show them
    // before that step.
    void addForce(Vec2 force);
    // Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    // An explicit mass replaces the one the colliders' density gives, and stays when the
    // colliders change. The rotational inertia keeps the shape's distribution.
    float mass() const;
    void setMass(float kilograms);

    float linearDamping() const;
    void setLinearDamping(float damping);
    float angularDamping() const;
    void setAngularDamping(float damping);

    // Moves the body (and its object) there; the velocity is kept.
    void teleport(Vec2 position, float degrees);

    // Continuous collision against other moving bodies too (static ones always have it).
    void setBullet(bool bullet);
    bool isBullet() const;

    // --- engine side
    b2Body* raw() { return body_; }
    const b2Body* raw() const { return body_; }

  protected:
    void onAttached() override;

  private:
    friend class Collider;
    friend class PhysicsWorld;

    void addCollider(Collider* collider);
    void removeCollider(Collider* collider);
    // Box2D recomputed the mass from the fixtures; put an explicit mass back.
    void collidersChanged();
    void applyMass();
    // Copies the body's transform into the object after a step.
    void followBody();
    void moveObject(Vec2 position, float degrees);
    // The world let go of everything at once: the b2Body is gone with it.
    void worldReleased();

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider*> colliders_;
    float mass_ = 0.0f;  // 0: the colliders' density decides
};

}  // namespace engine
