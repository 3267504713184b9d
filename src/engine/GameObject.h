#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Vec2.h"

namespace engine {

class Component;
class RectTransform;
class RigidBody;
class Engine;
class Screen;

// Whether a component type has a frame / physics step of its own (an override anywhere
// below Component). A type whose hook the engine cannot name is taken to have one.
template <class T, class = void>
struct HasOwnPhysicsStep : std::true_type {};
template <class T>
struct HasOwnPhysicsStep<T, std::void_t<decltype(&T::onPhysicsStep)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)(float)>> {
};
template <class T, class = void>
struct HasOwnFrameStep : std::true_type {};
template <class T>
struct HasOwnFrameStep<T, std::void_t<decltype(&T::onFrame)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::onFrame), void (Component::*)(float)>> {};

// An object of a screen: name, tag, active flag, parent and children, a transform and
// components. Objects are owned by their screen and live until it ends.
class GameObject {
  public:
    GameObject(Screen& screen, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    // The object's own flag; activeInHierarchy() also needs every parent active.
    bool active() const { return active_; }
    void setActive(bool active) { active_ = active; }
    bool activeInHierarchy() const;

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void setParent(GameObject* parent);

    // World transform. Rotation is in degrees, counter-clockwise; at 0 the object's up
    // axis is +y. Objects with a physics body follow the body after each world step, and
    // setting their position moves the body.
    Vec2 position() const { return position_; }
    void setPosition(Vec2 position);
    float depth() const { return depth_; }
    void setDepth(float depth) { depth_ = depth; }
    float rotation() const { return rotation_; }
    void setRotation(float degrees);
    Vec2 up() const;
    Vec2 right() const;
    // Transform as last drawn: interpolated between the last two physics steps.
    Vec2 previousPosition() const { return previousPosition_; }
    float previousRotation() const { return previousRotation_; }
    void rememberPreviousTransform() {
        previousPosition_ = position_;
        previousRotation_ = rotation_;
    }

    // Components, in the order they were added.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        if constexpr (std::is_base_of_v<RectTransform, T>)
            if (rectTransform_ == nullptr) rectTransform_ = &ref;
        attach(std::move(component), HasOwnPhysicsStep<T>::value, HasOwnFrameStep<T>::value);
        return ref;
    }
    template <class T>
    T* getComponent() const {
        // Layout asks every frame, up every parent chain: that one is kept at hand.
        if constexpr (std::is_same_v<std::remove_const_t<T>, RectTransform>) {
            return rectTransform_;
        } else {
            for (const auto& c : components_)
                if (auto* found = dynamic_cast<T*>(c.get())) return found;
            return nullptr;
        }
    }
    template <class T>
    T* getComponentInChildren() const {
        if (auto* own = getComponent<T>()) return own;
        for (auto* child : children_)
            if (auto* found = child->getComponentInChildren<T>()) return found;
        return nullptr;
    }
    // Every component of type T on this object and its descendants, in hierarchy order:
    // the object itself first, then its children depth-first.
    template <class T>
    void collectInHierarchy(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* found = dynamic_cast<T*>(c.get())) out.push_back(found);
        for (auto* child : children_) child->collectInHierarchy(out);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The physics body that moves this object, if any (set by RigidBody).
    RigidBody* body() const { return body_; }
    void setBody(RigidBody* body) { body_ = body; }

    Screen& screen() const { return screen_; }
    Engine& engine() const;
    // Place among the screen's objects, in creation order.
    std::size_t creationOrder() const { return creationOrder_; }

  private:
    void attach(std::unique_ptr<Component> component, bool physicsStep, bool frameStep);
    void turnAxes() const;

    friend class Screen;

    Screen& screen_;
    std::size_t creationOrder_;
    GameObject* nextSameName_ = nullptr;  // the screen's next object of this name, by creation
    std::string name_;
    std::string tag_;
    bool active_ = true;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec2 position_;
    float depth_ = 0.0f;
    float rotation_ = 0.0f;
    Vec2 previousPosition_;
    float previousRotation_ = 0.0f;
    // up() and right() as last worked out, for the rotation of these bits.
    mutable Vec2 up_;
    mutable Vec2 right_;
    mutable std::uint32_t axesRotationBits_ = 0;
    mutable bool axesKnown_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    RigidBody* body_ = nullptr;
    RectTransform* rectTransform_ = nullptr;  // the first component that is one
};

}  // namespace engine
