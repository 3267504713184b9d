/*
 * Turns point paths into Box2D polygon fixtures. Each setter stores its value and then rebuilds,
 * so several changes made one by one cost a rebuild each; setPaths replaces all paths for one.
 * createFixtures splits every path into convex pieces and gathers the errors of unusable ones.
 */
#include "engine/physics/PolygonCollider.h"

#include <box2d/box2d.h>

#include <string>

#include "engine/physics/ConvexDecomposition.h"

namespace engine {

namespace {
// Box2D refuses shorter edges (b2_linearSlop) and slivers; stay a little above them.
constexpr float kMinEdge = 0.01f;
constexpr float kMinArea = 0.0001f;
}  // namespace

void PolygonCollider::setPathCount(int count) {
    paths_.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
    rebuild();
}

void PolygonCollider::setPath(int index, std::vector<Vec2> points) {
    if (index < 0) return;
    // Setting index 4 with two paths grows the list to five; paths 2 and 3 stay empty and count as
    // unusable until set.
    if (static_cast<std::size_t>(index) >= paths_.size())
        paths_.resize(static_cast<std::size_t>(index) + 1);
    paths_[static_cast<std::size_t>(index)] = std::move(points);
    rebuild();
}

void PolygonCollider::setPaths(std::vector<std::vector<Vec2>> paths) {
    paths_ = std::move(paths);
    rebuild();
}

void PolygonCollider::setTrigger(bool trigger) {
    trigger_ = trigger;
    rebuild();
}

void PolygonCollider::setDensity(float density) {
    density_ = density;
    rebuild();
}

void PolygonCollider::createFixtures() {
    std::string errors;
    for (std::size_t p = 0; p < paths_.size(); ++p) {
        std::vector<Vec2> placed;
        placed.reserve(paths_[p].size());
        for (Vec2 point : paths_[p]) placed.push_back(toBody(point));
        // Splitting follows toBody, so the minimum edge and area apply to the placed points; the
        // vertex cap keeps each piece within corners.
        ConvexPieces pieces = decomposeConvex(placed, b2_maxPolygonVertices, kMinEdge, kMinArea);
        if (!pieces.error.empty()) {
            if (!errors.empty()) errors += "; ";
            errors += "path " + std::to_string(p) + ": " + pieces.error;
        }
        for (const auto& piece : pieces.pieces) {
            b2Vec2 corners[b2_maxPolygonVertices];
            for (std::size_t i = 0; i < piece.size(); ++i) corners[i] = {piece[i].x, piece[i].y};
            b2PolygonShape shape;
            // The decomposition only hands out pieces Box2D's hull accepts as they stand.
            shape.Set(corners, static_cast<int32>(piece.size()));
            addFixture(shape, trigger_, density_);
        }
    }
    // Passed on even when empty, so a rebuild without errors replaces an earlier message.
    setError(std::move(errors));
}

}  // namespace engine
