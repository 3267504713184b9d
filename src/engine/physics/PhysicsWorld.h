#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class b2Body;
class b2Fixture;
class b2World;

namespace engine {

class Collider;
class GameObject;

// A screen's 2D physics: a top-down Box2D world (no gravity), one shared static body for
// all static geometry, and the zone bookkeeping. Zone enter/leave is tracked per pair of
// colliders (not per fixture), so a collider made of several convex pieces enters a zone
// once, and rebuilding a collider's fixtures inside a zone reports nothing.
class PhysicsWorld {
  public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    static constexpr std::size_t kReservedOverlaps = 32;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Integrates dt seconds, then moves every body's object to its body.
    void step(float dt);
    // Finds the pairs of bodies that touch or may soon, as the next step would first,
    // moving nothing: a new world's search over all its bodies done ahead of its first step.
    // The zone events it finds are delivered with that step's.
    void findNewContacts();
    // Keeps each body object's transform as the previous one, for render interpolation.
    void rememberPreviousTransforms();
    // Delivers the zone enters and leaves that the last step(s) produced, in the order
    // they first changed. Call after step(), never from inside Box2D.
    void dispatchZoneEvents();

    // Number of zone events dispatchZoneEvents() would deliver now (before hooks run).
    int pendingZoneEvents() const;

    // --- engine side
    b2World& raw() { return *world_; }
    // The one static body that holds every static collider of the screen.
    b2Body* staticBody() { return staticBody_; }
    // A collider is going away: drop every overlap and undelivered event it is part of.
    void forgetCollider(const Collider* collider);
    // The screen is going: lets go of every body and fixture at once (a whole b2World freed
    // in one go, where fixture by fixture each would search the broad-phase's move buffer),
    // and leaves an empty world behind.
    void releaseAll();

  private:
    class ContactListener;

    struct Overlap {
        const Collider* zone = nullptr;
        const Collider* other = nullptr;
        int touching = 0;             // fixture pairs of the two colliders touching now
        bool reported = false;        // an enter was delivered and no leave since
        std::int64_t changedAt = -1;  // order of the first change since the last dispatch
    };
    struct Pending {
        const Collider* zone = nullptr;
        const Collider* other = nullptr;
        bool enter = false;
    };

    void makeWorld();
    void touch(const Collider* zone, const Collider* other, int delta);
    void collectEvents();
    void deliver(const Pending& event);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactListener> listener_;
    b2Body* staticBody_ = nullptr;
    std::vector<Overlap> overlaps_;
    std::vector<Pending> outbox_;
    std::vector<Overlap*> changed_;  // scratch of collectEvents(), kept for its room
    std::int64_t changeCounter_ = 0;
};

}  // namespace engine
