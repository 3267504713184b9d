#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ZoneEvent.h"

namespace engine {

namespace {

const Collider* colliderOf(const b2Fixture* fixture) {
    // Box2D 2.4 has no const accessor for user data.
    return reinterpret_cast<const Collider*>(
        const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

}  // namespace

// Box2D calls this inside Step (and when fixtures are destroyed). It only counts; the
// world must not change here, and game code must not run here.
class PhysicsWorld::ContactListener : public b2ContactListener {
  public:
    explicit ContactListener(PhysicsWorld& world) : world_(world) {}
    void BeginContact(b2Contact* contact) override { record(contact, +1); }
    void EndContact(b2Contact* contact) override { record(contact, -1); }

  private:
    void record(b2Contact* contact, int delta) {
        const b2Fixture* a = contact->GetFixtureA();
        const b2Fixture* b = contact->GetFixtureB();
        if (!a->IsSensor() && !b->IsSensor()) return;
        const Collider* ca = colliderOf(a);
        const Collider* cb = colliderOf(b);
        if (ca == nullptr || cb == nullptr) return;
        // Two zones touching are each a zone for the other.
        if (a->IsSensor()) world_.touch(ca, cb, delta);
        if (b->IsSensor()) world_.touch(cb, ca, delta);
    }

    PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld() : listener_(std::make_unique<ContactListener>(*this)) {
    // Room for the overlaps a car makes at once, so that crossing zones allocates nothing.
    overlaps_.reserve(kReservedOverlaps);
    outbox_.reserve(kReservedOverlaps);
    changed_.reserve(kReservedOverlaps);
    makeWorld();
}

void PhysicsWorld::makeWorld() {
    world_ = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
    world_->SetContactListener(listener_.get());
    b2BodyDef def;
    def.type = b2_staticBody;
    staticBody_ = world_->CreateBody(&def);
}

void PhysicsWorld::releaseAll() {
    for (b2Body* b = world_->GetBodyList(); b != nullptr; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext())
            if (auto* collider = reinterpret_cast<Collider*>(f->GetUserData().pointer))
                collider->worldReleased();
        if (auto* body = reinterpret_cast<RigidBody*>(b->GetUserData().pointer))
            body->worldReleased();
    }
    overlaps_.clear();
    outbox_.clear();
    changed_.clear();
    world_->SetContactListener(nullptr);
    makeWorld();
}

PhysicsWorld::~PhysicsWorld() {
    // The b2World frees its bodies without calling back; detach the listener all the same.
    world_->SetContactListener(nullptr);
}

void PhysicsWorld::step(float dt) {
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    for (b2Body* b = world_->GetBodyList(); b != nullptr; b = b->GetNext())
        if (auto* body = reinterpret_cast<RigidBody*>(b->GetUserData().pointer)) body->followBody();
}

void PhysicsWorld::findNewContacts() {
    // A step of no time searches for new pairs and updates their contacts, and integrates
    // nothing; the first real step then finds its pairs made.
    world_->Step(0.0f, kVelocityIterations, kPositionIterations);
}

void PhysicsWorld::rememberPreviousTransforms() {
    for (b2Body* b = world_->GetBodyList(); b != nullptr; b = b->GetNext())
        if (auto* body = reinterpret_cast<RigidBody*>(b->GetUserData().pointer))
            body->gameObject().rememberPreviousTransform();
}

void PhysicsWorld::touch(const Collider* zone, const Collider* other, int delta) {
    auto it = std::find_if(overlaps_.begin(), overlaps_.end(),
                           [&](const Overlap& o) { return o.zone == zone && o.other == other; });
    if (it == overlaps_.end()) {
        if (delta < 0) return;  // the end of a pair we dropped when its collider went away
        overlaps_.push_back(Overlap{zone, other});
        it = std::prev(overlaps_.end());
    }
    it->touching = std::max(0, it->touching + delta);
    if (it->changedAt < 0) it->changedAt = changeCounter_++;
}

int PhysicsWorld::pendingZoneEvents() const {
    return static_cast<int>(std::count_if(overlaps_.begin(), overlaps_.end(), [](const Overlap& o) {
        return o.changedAt >= 0 && (o.touching > 0) != o.reported;
    }));
}

void PhysicsWorld::collectEvents() {
    // Compare each changed pair's state now with what was last reported: a leave and a
    // re-enter between two dispatches (a collider rebuilt in place) cancel out.
    changed_.clear();
    for (Overlap& o : overlaps_)
        if (o.changedAt >= 0) changed_.push_back(&o);
    std::sort(changed_.begin(), changed_.end(),
              [](const Overlap* a, const Overlap* b) { return a->changedAt < b->changedAt; });
    for (Overlap* o : changed_) {
        const bool inside = o->touching > 0;
        if (inside != o->reported) outbox_.push_back(Pending{o->zone, o->other, inside});
        o->reported = inside;
        o->changedAt = -1;
    }
    changed_.clear();
    std::erase_if(overlaps_, [](const Overlap& o) { return o.touching == 0 && !o.reported; });
    changeCounter_ = 0;
}

void PhysicsWorld::dispatchZoneEvents() {
    collectEvents();
    // Hooks may rebuild colliders (which touches overlaps_) or destroy them (which clears
    // their entries here), so walk the outbox by index and re-check each entry.
    for (std::size_t i = 0; i < outbox_.size(); ++i) {
        const Pending event = outbox_[i];
        if (event.zone != nullptr && event.other != nullptr) deliver(event);
    }
    outbox_.clear();
}

void PhysicsWorld::deliver(const Pending& event) {
    GameObject& zone = event.zone->gameObject();
    GameObject& other = event.other->gameObject();
    const ZoneEvent zoneEvent{&zone, &other, other.tag()};
    auto tell = [&](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        for (std::size_t c = 0; c < object.components().size(); ++c) {
            Component& component = *object.components()[c];
            if (event.enter)
                component.onZoneEnter(zoneEvent);
            else
                component.onZoneLeave(zoneEvent);
        }
    };
    tell(zone);
    if (&other != &zone) tell(other);
}

void PhysicsWorld::forgetCollider(const Collider* collider) {
    std::erase_if(overlaps_,
                  [&](const Overlap& o) { return o.zone == collider || o.other == collider; });
    for (Pending& p : outbox_)
        if (p.zone == collider || p.other == collider) p = Pending{};
}

}  // namespace engine
