/*
 * Keeps a collider's Box2D fixtures in step with its object and settings. Attaching it or changing
 * friction or restitution leads to rebuild(), which picks the body and placement, then lets
 * createFixtures() make the fixtures through toBody() and addFixture(). A null world_ means there
 * is nothing to build on or destroy.
 */
#include "engine/physics/Collider.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

Collider::~Collider() {
    if (world_ == nullptr) return;
    destroyFixtures();
    if (rigidBody_ != nullptr) rigidBody_->removeCollider(this);
    world_->forgetCollider(this);
}

void Collider::onAttached() {
    world_ = &gameObject().screen().physics();
    rebuild();
}

void Collider::setFriction(float friction) {
    friction_ = friction;
    rebuild();
}

void Collider::setRestitution(float restitution) {
    restitution_ = restitution;
    rebuild();
}

void Collider::rebuild() {
    if (world_ == nullptr) return;  // not attached yet: onAttached() builds
    // Must run while body_ is still the old body, since the fixtures belong to it and body_ may
    // change below.
    destroyFixtures();
    RigidBody* rigidBody = gameObject().body();
    if (rigidBody != rigidBody_) {
        if (rigidBody_ != nullptr) rigidBody_->removeCollider(this);
        rigidBody_ = rigidBody;
        if (rigidBody_ != nullptr) rigidBody_->addCollider(this);
    }
    if (rigidBody_ != nullptr) {
        body_ = rigidBody_->raw();
        placeAt_ = {};
        placeCos_ = 1.0f;
        placeSin_ = 0.0f;
    } else {
        body_ = world_->staticBody();
        const float radians = gameObject().rotation() * std::numbers::pi_v<float> / 180.0f;
        placeAt_ = gameObject().position();
        placeCos_ = std::cos(radians);
        placeSin_ = std::sin(radians);
    }
    createFixtures();
    // Called last, so the body is told once the new fixtures exist.
    if (rigidBody_ != nullptr) rigidBody_->collidersChanged();
}

void Collider::addFixture(const b2Shape& shape, bool sensor, float density) {
    b2FixtureDef def;
    // Box2D clones the shape in CreateFixture(), so the caller's may be a local.
    def.shape = &shape;
    def.friction = friction_;
    def.restitution = restitution_;
    def.density = density;
    def.isSensor = sensor;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    fixtures_.push_back(body_->CreateFixture(&def));
}

Vec2 Collider::toBody(Vec2 local) const {
    if (placeCos_ == 1.0f && placeSin_ == 0.0f) return placeAt_ + local;  // exact when unrotated
    // A turn by the object's angle, then a shift: at 90 degrees, (1, 0) lands at about placeAt_ +
    // (0, 1).
    return placeAt_ + Vec2{placeCos_ * local.x - placeSin_ * local.y,
                           placeSin_ * local.x + placeCos_ * local.y};
}

void Collider::destroyFixtures() {
    // Destroying a fixture ends its contacts at once; the world keeps the zone pairs, so a
    // rebuild in place is not seen as a leave and an enter.
    for (b2Fixture* fixture : fixtures_) body_->DestroyFixture(fixture);
    fixtures_.clear();
}

void Collider::bodyDestroyed() {
    // Cleared without destroying, so no later destroyFixtures() reaches for the dead body. world_
    // stays set, so rebuild() can still work.
    fixtures_.clear();
    body_ = nullptr;
    rigidBody_ = nullptr;
    world_->forgetCollider(this);
}

void Collider::worldReleased() {
    fixtures_.clear();
    body_ = nullptr;
    rigidBody_ = nullptr;
    // With this null, both the destructor and rebuild() return at once.
    world_ = nullptr;
}

}  // namespace engine
