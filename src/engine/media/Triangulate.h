#pragma once

#include <span>
#include <vector>

#include "engine/Vec2.h"

namespace engine {

// Splits a simple polygon (either winding, concave allowed, no holes) into triangles by
// ear clipping. Returns indices into `polygon`, three per triangle, each triangle
// counter-clockwise. Collinear and repeated points give no triangle. A self-crossing
// polygon still ends, with a best-effort cover.
std::vector<int> triangulate(std::span<const Vec2> polygon);

}  // namespace engine
