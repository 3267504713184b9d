#include "engine/Screen.h"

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

void Screen::destroyAll() {
    if (objects_.empty()) return;
    for (const auto& o : objects_)
        for (const auto& c : o->components()) c->onDestroy();
    // Components go before the world they may hold bodies in.
    objects_.clear();
}

}  // namespace engine
