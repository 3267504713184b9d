#pragma once

#include <span>
#include <vector>

#include "engine/Vec2.h"

namespace engine {

// A filled shape cut along a square grid so that a repeating texture can be laid over it
// with texture coordinates that stay within 0..1 in every piece (SDL's renderer clamps,
// it does not repeat). Positions stay in the shape's own frame; each grid cell keeps its
// vertices together with a bounding circle, so the renderer can skip the cells out of view.
struct TiledMesh {
    struct Vertex {
        Vec2 position;
        Vec2 uv;  // u to the right, v downwards in the image; the image's top is +y
    };
    struct Cell {
        Vec2 center;
        float radius = 0.0f;
        int first = 0;  // index of its first vertex; three per triangle
        int count = 0;
        // The shape covers the whole grid square: it can be drawn as one copy of the image.
        bool full = false;
    };
    std::vector<Vertex> vertices;
    std::vector<Cell> cells;

    // Cuts the triangles (indices into `points`, three each) along a grid of `tile` world
    // units. A tile of 0 or less, or a shape that would need more than `maxCells` cells,
    // gives one piece with texture coordinates clamped instead.
    static TiledMesh build(std::span<const Vec2> points, std::span<const int> triangles, float tile,
                           int maxCells = kMostCells);
    // Whether build() repeats the texture every `tile` units over this shape (else it lays
    // the image once over the shape's bounds): whoever draws the shape otherwise must agree.
    static bool repeats(std::span<const Vec2> points, float tile, int maxCells = kMostCells);

    static constexpr int kMostCells = 200000;
};

}  // namespace engine
