#pragma once

#include <string>
#include <vector>

#include "engine/Vec2.h"

namespace engine {

// Convex pieces of one polygon path, or why there are none.
struct ConvexPieces {
    std::vector<std::vector<Vec2>> pieces;  // each counter-clockwise, 3..maxVertices corners
    std::string error;                      // empty when the path was usable
};

// Splits a simple polygon into convex pieces of at most `maxVertices` corners: ear
// clipping into triangles, then Hertel-Mehlhorn merging back into larger convex pieces.
// Either winding is accepted and a repeated closing point is ignored. Points closer than
// `minEdge` to their neighbour are merged, points within minEdge / 2 of the line through
// their neighbours are dropped, and pieces thinner than that or smaller than `minArea`
// are left out, so every piece is one a physics engine accepts as it stands.
ConvexPieces decomposeConvex(const std::vector<Vec2>& path, int maxVertices, float minEdge,
                             float minArea);

}  // namespace engine
