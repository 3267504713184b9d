#include "engine/Screen.h"

#include <algorithm>
#include <atomic>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Screen::Screen(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), physics_(std::make_unique<PhysicsWorld>()) {
    touch();
}

Screen::~Screen() {
    destroyAll();
}

GameObject& Screen::createObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    touch();
    GameObject& object = *objects_.back();
    rememberName(object);
    if (parent != nullptr) object.setParent(parent);
    return object;
}

GameObject* Screen::find(std::string_view name) const {
    for (GameObject* o = findAny(name); o != nullptr; o = o->nextSameName_)
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* Screen::findAny(std::string_view name) const {
    auto it = firstByName_.find(name);
    return it != firstByName_.end() ? it->second : nullptr;
}

bool Screen::hasOneNamed(std::string_view name) const {
    const GameObject* first = findAny(name);
    return first != nullptr && first->nextSameName_ == nullptr;
}

void Screen::rememberName(GameObject& object) {
    touch();
    object.nextSameName_ = nullptr;
    auto [it, fresh] = firstByName_.try_emplace(object.name(), &object);
    if (fresh) return;
    // Keep the chain in creation order; a new object goes last.
    GameObject** link = &it->second;
    while (*link != nullptr && (*link)->creationOrder() < object.creationOrder())
        link = &(*link)->nextSameName_;
    object.nextSameName_ = *link;
    *link = &object;
    // The key must view a name that lives as long as the entry: the first object's.
    if (it->second == &object) {
        firstByName_.erase(it);
        firstByName_.emplace(object.name(), &object);
    }
}

void Screen::forgetName(GameObject& object) {
    auto it = firstByName_.find(object.name());
    if (it == firstByName_.end()) return;
    if (it->second == &object) {
        GameObject* next = object.nextSameName_;
        firstByName_.erase(it);
        if (next != nullptr) firstByName_.emplace(next->name(), next);
    } else {
        GameObject* o = it->second;
        while (o->nextSameName_ != nullptr && o->nextSameName_ != &object) o = o->nextSameName_;
        if (o->nextSameName_ == &object) o->nextSameName_ = object.nextSameName_;
    }
    object.nextSameName_ = nullptr;
}

namespace {

// Keeps `list` in creation order with each object once; the usual case is a new last one.
void insertInOrder(std::vector<GameObject*>& list, GameObject& object) {
    const auto before = [](const GameObject* a, const GameObject* b) {
        return a->creationOrder() < b->creationOrder();
    };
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

void Screen::touch() {
    static std::atomic<std::uint64_t> next{0};
    revision_ = next.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Screen::destroyAll() {
    if (objects_.empty()) return;
    touch();
    for (const auto& o : objects_)
        for (const auto& c : o->components()) c->onDestroy();
    // The world lets go of every body and fixture in one go; the components then have
    // nothing of it left to destroy.
    physics_->releaseAll();
    physicsStepObjects_.clear();
    frameStepObjects_.clear();
    firstByName_.clear();
    objects_.clear();
}

}  // namespace engine
