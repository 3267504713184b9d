#include "engine/physics/RigidBody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

}  // namespace

RigidBody::~RigidBody() {
    if (body_ == nullptr) return;
    world_->raw().DestroyBody(body_);
    for (Collider* collider : colliders_) collider->bodyDestroyed();
}

void RigidBody::worldReleased() {
    body_ = nullptr;
    colliders_.clear();
}

void RigidBody::onAttached() {
    GameObject& object = gameObject();
    world_ = &object.screen().physics();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = toB2(object.position());
    def.angle = object.rotation() * kRadiansPerDegree;
    def.fixedRotation = false;
    // A body at rest must still notice zones it is teleported into or out of, and a
    // sleeping body's contacts are not updated.
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    body_ = world_->raw().CreateBody(&def);
    object.setBody(this);
    // Colliders added before the body move onto it.
    for (std::size_t i = 0; i < object.components().size(); ++i)
        if (auto* collider = dynamic_cast<Collider*>(object.components()[i].get()))
            collider->rebuild();
}

Vec2 RigidBody::velocity() const {
    return fromB2(body_->GetLinearVelocity());
}

void RigidBody::setVelocity(Vec2 velocity) {
    body_->SetLinearVelocity(toB2(velocity));
}

void RigidBody::addForce(Vec2 force) {
    body_->ApplyForceToCenter(toB2(force), true);
}

float RigidBody::angularVelocity() const {
    return body_->GetAngularVelocity() * kDegreesPerRadian;
}

void RigidBody::setAngularVelocity(float degreesPerSecond) {
    body_->SetAngularVelocity(degreesPerSecond * kRadiansPerDegree);
}

float RigidBody::mass() const {
    return body_->GetMass();
}

void RigidBody::setMass(float kilograms) {
    mass_ = std::max(kilograms, 0.0f);
    if (mass_ > 0.0f)
        applyMass();
    else
        body_->ResetMassData();
}

void RigidBody::applyMass() {
    b2MassData data;
    body_->GetMassData(&data);
    if (body_->GetFixtureList() != nullptr && data.mass > 0.0f && data.I > 0.0f) {
        // Same shape, other mass: inertia about the origin scales with the mass.
        data.I *= mass_ / data.mass;
    } else {
        // Nothing with density yet: take a unit square's inertia about the centre.
        data.I = mass_ / 6.0f + mass_ * b2Dot(data.center, data.center);
    }
    data.mass = mass_;
    body_->SetMassData(&data);
}

float RigidBody::linearDamping() const {
    return body_->GetLinearDamping();
}
void RigidBody::setLinearDamping(float damping) {
    body_->SetLinearDamping(damping);
}
float RigidBody::angularDamping() const {
    return body_->GetAngularDamping();
}
void RigidBody::setAngularDamping(float damping) {
    body_->SetAngularDamping(damping);
}

void RigidBody::teleport(Vec2 position, float degrees) {
    body_->SetTransform(toB2(position), degrees * kRadiansPerDegree);
    moveObject(position, degrees);
}

void RigidBody::setBullet(bool bullet) {
    body_->SetBullet(bullet);
}
bool RigidBody::isBullet() const {
    return body_->IsBullet();
}

void RigidBody::addCollider(Collider* collider) {
    if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end())
        colliders_.push_back(collider);
}

void RigidBody::removeCollider(Collider* collider) {
    std::erase(colliders_, collider);
}

void RigidBody::collidersChanged() {
    if (mass_ > 0.0f) applyMass();
}

void RigidBody::followBody() {
    moveObject(fromB2(body_->GetPosition()), body_->GetAngle() * kDegreesPerRadian);
}

void RigidBody::moveObject(Vec2 position, float degrees) {
    // The object's setters teleport the body they belong to; unhook it for the copy so
    // the body is not moved onto itself (which would also round its angle).
    GameObject& object = gameObject();
    object.setBody(nullptr);
    object.setPosition(position);
    object.setRotation(degrees);
    object.setBody(this);
}

}  // namespace engine
