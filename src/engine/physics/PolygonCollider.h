#pragma once

#include <vector>

#include "engine/Vec2.h"
#include "engine/physics/Collider.h"

namespace engine {

// A collider made of point paths (a sprite's physics shapes, a zone's outline). Each path
// is a simple polygon of any winding; concave ones and ones with more corners than Box2D
// takes are split into convex pieces. As a trigger it is a zone: it stops nothing and
// reports enters and leaves. A path that cannot make a shape (fewer than three points,
// no area) is left out and lastError() says why; the other paths still work.
class PolygonCollider : public Collider {
  public:
    PolygonCollider() = default;
    explicit PolygonCollider(std::vector<std::vector<Vec2>> paths, bool trigger = false)
        : paths_(std::move(paths)), trigger_(trigger) {}

    int pathCount() const { return static_cast<int>(paths_.size()); }
    const std::vector<Vec2>& path(int index) const {
        return paths_.at(static_cast<std::size_t>(index));
    }
    const std::vector<std::vector<Vec2>>& paths() const { return paths_; }
    // Resizing keeps the first paths; new ones are empty until set.
    void setPathCount(int count);
    void setPath(int index, std::vector<Vec2> points);
    void setPaths(std::vector<std::vector<Vec2>> paths);

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    // Kilograms per square world unit; a RigidBody's explicit mass overrides it.
    float density() const { return density_; }
    void setDensity(float density);

    // Convex pieces made from the paths at the last rebuild.
    int pieceCount() const { return static_cast<int>(fixtures().size()); }

  protected:
    void createFixtures() override;

  private:
    std::vector<std::vector<Vec2>> paths_;
    bool trigger_ = false;
    float density_ = 1.0f;
};

}  // namespace engine
