#pragma once

#include <vector>

#include "engine/Vec2.h"
#include "engine/physics/Collider.h"

struct b2Vec2;

namespace engine {

// A static wall: a line of points (a closed loop when `loop` is set) that bodies slide
// along from either side. Chains have no area, so they suit track barriers of any shape.
class ChainCollider : public Collider {
  public:
    ChainCollider() = default;
    ChainCollider(std::vector<Vec2> points, bool loop) : points_(std::move(points)), loop_(loop) {}

    const std::vector<Vec2>& points() const { return points_; }
    bool loop() const { return loop_; }
    void setPoints(std::vector<Vec2> points, bool loop);

  protected:
    void createFixtures() override;

  private:
    void addChain(const std::vector<b2Vec2>& placed);

    std::vector<Vec2> points_;
    bool loop_ = false;
};

}  // namespace engine
