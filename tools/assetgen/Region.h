#pragma once

#include <functional>
#include <vector>

#include "engine/Vec2.h"

namespace assetgen {

using engine::Vec2;

// A filled area in pixel coordinates (x right, y down): a bounding box and an inside test.
struct Region {
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    std::function<bool(float x, float y)> contains;
};

// Even-odd fill of a closed path.
Region polygon(std::vector<Vec2> points);
Region ellipse(Vec2 centre, float rx, float ry);
Region circle(Vec2 centre, float r);
Region ring(Vec2 centre, float outer, float inner);
Region roundedRect(float x0, float y0, float x1, float y1, float radius);
// A stroke from a to b with round ends.
Region capsule(Vec2 a, Vec2 b, float radius);
// Points of a and not of b; points of both; points of either.
Region minus(Region a, Region b);
Region intersect(Region a, Region b);
Region unite(Region a, Region b);

// Regular star of `points` tips, the first pointing up.
std::vector<Vec2> starPoints(Vec2 centre, float outer, float inner, int points);
// The path turned by `degrees` (clockwise on screen) about `pivot` and moved by `offset`.
std::vector<Vec2> transformed(const std::vector<Vec2>& path, Vec2 pivot, float degrees,
                              Vec2 offset = {});

}  // namespace assetgen
