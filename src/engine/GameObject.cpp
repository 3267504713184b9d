/*
 * Keeps an object's name, parent links, transform and components consistent with the rest of its
 * screen. Renames and added components are reported to the screen, while position and rotation
 * changes are passed on to the physics body when there is one. The up and right axes are worked
 * out from the rotation on demand and cached.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "engine/Component.h"
#include "engine/Screen.h"
#include "engine/physics/RigidBody.h"

namespace engine {

GameObject::GameObject(Screen& screen, std::string name)
    : screen_(screen), creationOrder_(screen.objects().size()), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
    if (name == name_) return;
    // The screen is handed only the object, so this must run while name_ still holds the old name.
    screen_.forgetName(*this);
    name_ = std::move(name);
    screen_.rememberName(*this);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

// Null leaves the object without a parent; its world position and rotation stay as they were.
void GameObject::setParent(GameObject* parent) {
    if (parent_ != nullptr) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
}

void GameObject::setPosition(Vec2 position) {
    position_ = position;
    if (body_ != nullptr) body_->teleport(position_, rotation_);
}

void GameObject::setRotation(float degrees) {
    rotation_ = degrees;
    if (body_ != nullptr) body_->teleport(position_, rotation_);
}

Vec2 GameObject::up() const {
    turnAxes();
    return up_;
}

Vec2 GameObject::right() const {
    turnAxes();
    return right_;
}

void GameObject::turnAxes() const {
    // A step asks the car's axes many times (handling, sounds, effects): they are worked out
    // once a rotation. Compared bit for bit, so -0 and +0 keep their own signs.
    const auto bits = std::bit_cast<std::uint32_t>(rotation_);
    if (axesKnown_ && bits == axesRotationBits_) return;
    const float r = rotation_ * std::numbers::pi_v<float> / 180.0f;
    // At 90 degrees up is about (-1, 0) and right about (0, 1).
    up_ = {-std::sin(r), std::cos(r)};
    right_ = {std::cos(r), std::sin(r)};
    axesRotationBits_ = bits;
    axesKnown_ = true;
}

Engine& GameObject::engine() const {
    return screen_.engine();
}

void GameObject::attach(std::unique_ptr<Component> component, bool physicsStep, bool frameStep) {
    component->owner_ = this;
    // The pointer is moved from below, so onAttached() is called through this reference, last,
    // once owner and list are set.
    Component& ref = *component;
    components_.push_back(std::move(component));
    screen_.noteComponent();
    if (physicsStep || frameStep) screen_.noteSteps(*this, physicsStep, frameStep);
    ref.onAttached();
}

}  // namespace engine
