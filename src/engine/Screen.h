#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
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
    // Whether exactly one object has that name.
    bool hasOneNamed(std::string_view name) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // The objects with a component that has a physics step / a frame step of its own, in
    // creation order: the engine walks only these, not the thousands of a track's surfaces,
    // walls and props that have neither.
    const std::vector<GameObject*>& physicsStepObjects() const { return physicsStepObjects_; }
    const std::vector<GameObject*>& frameStepObjects() const { return frameStepObjects_; }
    // A component with such a step was attached to `object` (GameObject calls it).
    void noteSteps(GameObject& object, bool physicsStep, bool frameStep);
    // Changes whenever an object, a component or a name is added or changed, or all are
    // destroyed, and is never the same on two screens: whoever keeps a list of objects knows
    // when to look again.
    std::uint64_t revision() const { return revision_; }
    // A component was attached to one of the objects (GameObject calls it).
    void noteComponent() { touch(); }
    // The object's name is about to change / has changed (GameObject calls them).
    void forgetName(GameObject& object);
    void rememberName(GameObject& object);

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

    // A screen whose whole state lives in the saved progress and the hand-over (a menu)
    // may be built again when the window changes size or turns, so its layout fits the new
    // shape; one holding state of its own (a race) keeps the layout it was built with.
    bool relaysOut() const { return relaysOut_; }
    void setRelaysOut(bool on) { relaysOut_ = on; }
    // The display it was laid out for: drawable pixels across and down, and their density.
    struct Display {
        float width = 0.0f, height = 0.0f, dpi = 0.0f;
        bool operator==(const Display&) const = default;
    };
    const Display& laidOutFor() const { return laidOutFor_; }
    void setLaidOutFor(const Display& d) { laidOutFor_ = d; }
    // What the screen it replaces kept for it (empty unless laid out again).
    const ScreenKeep& kept() const { return kept_; }
    void setKept(ScreenKeep kept) { kept_ = std::move(kept); }

  private:
    void touch();

    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Objects by name: the first of each name, the others chained through the objects in
    // creation order, so a lookup by name costs the same on a track of thousands of
    // objects as on a menu. Keys view the objects' own names.
    std::unordered_map<std::string_view, GameObject*> firstByName_;
    std::vector<GameObject*> physicsStepObjects_;
    std::vector<GameObject*> frameStepObjects_;
    std::unique_ptr<PhysicsWorld> physics_;
    Vec2 cameraCenter_;
    float cameraViewHeight_ = 40.0f;
    Color background_{0.1f, 0.1f, 0.12f, 1.0f};
    std::uint64_t revision_ = 0;
    bool relaysOut_ = false;
    Display laidOutFor_;
    ScreenKeep kept_;
};

}  // namespace engine
