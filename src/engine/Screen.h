#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class Engine;
class PhysicsWorld;

// One loaded screen: its objects (in creation order) and its physics world.
class Screen {
public:
    Screen(Engine& engine, std::string name);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // The first active object of that name, else nullptr.
    GameObject* find(std::string_view name) const;
    // The first object of that name, active or not.
    GameObject* findAny(std::string_view name) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    PhysicsWorld& physics() { return *physics_; }
    const PhysicsWorld& physics() const { return *physics_; }

    // Camera of the screen: world point at the centre of the view and world units across
    // the view's height. Set by the screen's camera component.
    Vec2 cameraCenter() const { return cameraCenter_; }
    void setCameraCenter(Vec2 c) { cameraCenter_ = c; }
    float cameraViewHeight() const { return cameraViewHeight_; }
    void setCameraViewHeight(float h) { cameraViewHeight_ = h; }

    // Background colour of the screen (clear colour).
    Color background() const { return background_; }
    void setBackground(Color c) { background_ = c; }

    void destroyAll();

private:
    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unique_ptr<PhysicsWorld> physics_;
    Vec2 cameraCenter_;
    float cameraViewHeight_ = 40.0f;
    Color background_{0.1f, 0.1f, 0.12f, 1.0f};
};

}  // namespace engine
