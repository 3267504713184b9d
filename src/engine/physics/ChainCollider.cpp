#include "engine/physics/ChainCollider.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace engine {

void ChainCollider::setPoints(std::vector<Vec2> points, bool loop) {
    points_ = std::move(points);
    loop_ = loop;
    rebuild();
}

void ChainCollider::addChain(const std::vector<b2Vec2>& placed) {
    b2ChainShape shape;
    const auto count = static_cast<int32>(placed.size());
    if (loop_) {
        shape.CreateLoop(placed.data(), count);
    } else {
        // The ends' ghost vertices continue the line straight on.
        const b2Vec2 before = placed[0] + (placed[0] - placed[1]);
        const b2Vec2 after = placed[count - 1] + (placed[count - 1] - placed[count - 2]);
        shape.CreateChain(placed.data(), count, before, after);
    }
    addFixture(shape, false, 0.0f);
}

void ChainCollider::createFixtures() {
    // Box2D asserts on chains with repeated neighbours or too few points: drop the
    // repeats first and refuse what is left if it is not a line.
    std::vector<b2Vec2> placed;
    placed.reserve(points_.size());
    for (Vec2 point : points_) {
        const Vec2 p = toBody(point);
        if (!placed.empty() &&
            b2DistanceSquared(placed.back(), {p.x, p.y}) < b2_linearSlop * b2_linearSlop)
            continue;
        placed.push_back({p.x, p.y});
    }
    if (loop_ && placed.size() > 1 &&
        b2DistanceSquared(placed.front(), placed.back()) < b2_linearSlop * b2_linearSlop)
        placed.pop_back();
    const std::size_t needed = loop_ ? 3 : 2;
    if (placed.size() < needed) {
        setError(loop_ ? "a closed wall needs at least three distinct points"
                       : "a wall needs at least two distinct points");
        return;
    }
    setError({});
    // Box2D 2.4 chains collide on one side only (the right of their direction). A wall
    // must hold from both sides, so it is made twice, once each way; each keeps its
    // ghost vertices, so a car sliding along the wall does not catch on the joints.
    addChain(placed);
    std::reverse(placed.begin(), placed.end());
    addChain(placed);
}

}  // namespace engine
