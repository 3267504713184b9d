#include "engine/Screen.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Screen::Screen(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), physics_(std::make_unique<PhysicsWorld>()) {}

Screen::~Screen() { destroyAll(); }

GameObject& Screen::createObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    if (parent != nullptr) object.setParent(parent);
    return object;
}

GameObject* Screen::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Screen::findAny(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name() == name) return o.get();
    return nullptr;
}

namespace {

// Keeps `list` in creation order with each object once; the usual case is a new last one.
void insertInOrder(std::vector<GameObject*>& list, GameObject& object) {
    const auto before = [](const GameObject* a, const GameObject* b) { return a->creationOrder() < b->creationOrder(); };
    if (list.empty() || before(list.back(), &object)) {
        list.push_back(&object);
        return;
    }
    auto at = std::lower_bound(list.begin(), list.end(), &object, before);
    if (at == list.end() || *at != &object) list.insert(at, &object);
}

}  // namespace

void Screen::noteSteps(GameObject& object, bool physicsStep, bool frameStep) {
    if (physicsStep) insertInOrder(physicsStepObjects_, object);
    if (frameStep) insertInOrder(frameStepObjects_, object);
}

void Screen::destroyAll() {
    if (objects_.empty()) return;
    for (const auto& o : objects_)
        for (const auto& c : o->components()) c->onDestroy();
    // Components go before the world they may hold bodies in.
    physicsStepObjects_.clear();
    frameStepObjects_.clear();
    objects_.clear();
}

}  // namespace engine
