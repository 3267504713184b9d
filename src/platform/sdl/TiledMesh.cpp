/*
 * Cuts a triangulated shape into grid squares so that a texture can repeat over it with
 * coordinates inside 0..1. build() asks repeats() first; when the answer is no, the triangles are
 * copied into a single cell with the image stretched over the shape's bounds. Otherwise each
 * triangle is clipped against the four sides of the squares its bounds reach, and the pieces are
 * gathered per square. They are written out square by square at the end, because a Cell describes
 * its vertices as one unbroken run.
 */
#include "platform/sdl/TiledMesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace engine {

namespace {

// Keeps the part of a convex polygon on the side of an axis-aligned line where
// `inside` holds (Sutherland-Hodgman, one edge).
template <class Inside, class Cross>
void clipEdge(std::vector<Vec2>& poly, Inside inside, Cross cross) {
    // Cuts follow one another on the same polygon, so an earlier one may have left nothing.
    if (poly.empty()) return;
    std::vector<Vec2> out;
    out.reserve(poly.size() + 2);
    // Walks the edges a to b, the last one closing the ring. A corner goes in before the crossing
    // on its outgoing edge, which keeps the order around the polygon. A triangle with one corner
    // outside comes out with four: two kept corners and two crossings.
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i];
        const Vec2 b = poly[(i + 1) % poly.size()];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) out.push_back(cross(a, b));
    }
    poly.swap(out);
}

// Called just for edges whose ends lie on different sides of the line, so b.x differs from a.x and
// the division is never by zero.
Vec2 atX(Vec2 a, Vec2 b, float x) {
    const float t = (x - a.x) / (b.x - a.x);
    return {x, a.y + (b.y - a.y) * t};
}

Vec2 atY(Vec2 a, Vec2 b, float y) {
    const float t = (y - a.y) / (b.y - a.y);
    return {a.x + (b.x - a.x) * t, y};
}

}  // namespace

bool TiledMesh::repeats(std::span<const Vec2> points, float tile, int maxCells) {
    // Written as !(tile > 0) so that a NaN tile is refused too.
    if (points.empty() || !(tile > 0.0f) || !std::isfinite(tile)) return false;
    Vec2 lo = points[0], hi = points[0];
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // An estimate from the bounds, kept in float so that a tiny tile cannot overflow an integer. A
    // shape 10 wide and 4 high with tile 2 counts as (5 + 1) * (2 + 1) = 18 cells.
    return ((hi.x - lo.x) / tile + 1.0f) * ((hi.y - lo.y) / tile + 1.0f) <=
           static_cast<float>(maxCells);
}

TiledMesh TiledMesh::build(std::span<const Vec2> points, std::span<const int> triangles, float tile,
                           int maxCells) {
    TiledMesh mesh;
    const int n = static_cast<int>(points.size());
    // A triangle with an index outside the points is dropped whole; the others are still built.
    auto valid = [&](int i) { return i >= 0 && i < n; };
    if (triangles.size() < 3) return mesh;

    Vec2 lo = points[0], hi = points[0];
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const bool tiled = repeats(points, tile, maxCells);

    if (!tiled) {
        // One stretched piece: the texture is laid once over the shape's bounds.
        Cell cell;
        cell.center = (lo + hi) * 0.5f;
        cell.radius = (hi - lo).length() * 0.5f;
        // The lower limit keeps a shape without width or height from dividing by zero.
        const Vec2 span{std::max(hi.x - lo.x, 1e-6f), std::max(hi.y - lo.y, 1e-6f)};
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            if (!valid(triangles[t]) || !valid(triangles[t + 1]) || !valid(triangles[t + 2]))
                continue;
            for (int k = 0; k < 3; ++k) {
                const Vec2 p =
                    points[static_cast<std::size_t>(triangles[t + static_cast<std::size_t>(k)])];
                // v runs against y: with bounds from y 2 to 6, a point at y 5 gets 1 - 3/4 = 0.25.
                mesh.vertices.push_back({p, {(p.x - lo.x) / span.x, 1.0f - (p.y - lo.y) / span.y}});
            }
        }
        cell.count = static_cast<int>(mesh.vertices.size());
        if (cell.count > 0) mesh.cells.push_back(cell);
        return mesh;
    }

    // Gather the pieces per cell, so each cell's vertices sit together.
    std::map<std::pair<long, long>, std::vector<Vertex>> byCell;
    std::map<std::pair<long, long>, double> areaOf;  // twice the area covered in each cell
    std::vector<Vec2> poly;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        if (!valid(triangles[t]) || !valid(triangles[t + 1]) || !valid(triangles[t + 2])) continue;
        const Vec2 a = points[static_cast<std::size_t>(triangles[t])];
        const Vec2 b = points[static_cast<std::size_t>(triangles[t + 1])];
        const Vec2 c = points[static_cast<std::size_t>(triangles[t + 2])];
        // A triangle ending exactly on a grid line does not reach into the cell beyond it.
        const long x0 = static_cast<long>(std::floor(std::min({a.x, b.x, c.x}) / tile));
        // With tile 2, a triangle from x 0 to 4 gives columns 0 and 1. The max matters for one
        // with no width on a grid line: at x 4, x0 is 2 and the ceiling gives 1, which would leave
        // no column at all.
        const long x1 =
            std::max(x0, static_cast<long>(std::ceil(std::max({a.x, b.x, c.x}) / tile)) - 1);
        const long y0 = static_cast<long>(std::floor(std::min({a.y, b.y, c.y}) / tile));
        const long y1 =
            std::max(y0, static_cast<long>(std::ceil(std::max({a.y, b.y, c.y}) / tile)) - 1);
        for (long cy = y0; cy <= y1; ++cy) {
            for (long cx = x0; cx <= x1; ++cx) {
                const float left = static_cast<float>(cx) * tile, right = left + tile;
                const float bottom = static_cast<float>(cy) * tile, top = bottom + tile;
                // Every square starts again from the whole triangle; the four cuts then each work
                // on what the one before left.
                poly.assign({a, b, c});
                clipEdge(
                    poly, [&](Vec2 p) { return p.x >= left; },
                    [&](Vec2 p, Vec2 q) { return atX(p, q, left); });
                clipEdge(
                    poly, [&](Vec2 p) { return p.x <= right; },
                    [&](Vec2 p, Vec2 q) { return atX(p, q, right); });
                clipEdge(
                    poly, [&](Vec2 p) { return p.y >= bottom; },
                    [&](Vec2 p, Vec2 q) { return atY(p, q, bottom); });
                clipEdge(
                    poly, [&](Vec2 p) { return p.y <= top; },
                    [&](Vec2 p, Vec2 q) { return atY(p, q, top); });
                if (poly.size() < 3) continue;
                double twiceArea = 0.0;
                for (std::size_t k = 0; k < poly.size(); ++k) {
                    const Vec2 p = poly[k], q = poly[(k + 1) % poly.size()];
                    // The shoelace sum. Its sign depends on the winding, so just the magnitude is
                    // used below.
                    twiceArea += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
                }
                if (std::abs(twiceArea) < 1e-9 * static_cast<double>(tile) * tile)
                    continue;  // grazes the cell
                // The entry is made only after the checks above, so no square ends up without
                // vertices.
                auto& out = byCell[{cx, cy}];
                areaOf[{cx, cy}] += std::abs(twiceArea);
                // Clipped corners can land a rounding error outside the square; the clamp brings
                // them back.
                auto uv = [&](Vec2 p) {
                    return Vec2{std::clamp((p.x - left) / tile, 0.0f, 1.0f),
                                std::clamp(1.0f - (p.y - bottom) / tile, 0.0f, 1.0f)};
                };
                for (std::size_t k = 1; k + 1 < poly.size(); ++k) {  // the piece is convex: a fan
                    out.push_back({poly[0], uv(poly[0])});
                    out.push_back({poly[k], uv(poly[k])});
                    out.push_back({poly[k + 1], uv(poly[k + 1])});
                }
            }
        }
    }
    const float half = tile * 0.5f;
    // The map is sorted by column, then row, so the cells' order does not depend on the triangles'
    // order.
    for (auto& [key, verts] : byCell) {
        Cell cell;
        cell.center = {static_cast<float>(key.first) * tile + half,
                       static_cast<float>(key.second) * tile + half};
        cell.radius = half * std::sqrt(2.0f);
        // Must be read before the insert below, while the vector's end is still this cell's start.
        cell.first = static_cast<int>(mesh.vertices.size());
        cell.count = static_cast<int>(verts.size());
        // Triangles of a shape do not overlap, so pieces adding up to the square fill it.
        cell.full = areaOf[key] >= 2.0 * static_cast<double>(tile) * tile * (1.0 - 1e-4);
        mesh.vertices.insert(mesh.vertices.end(), verts.begin(), verts.end());
        mesh.cells.push_back(cell);
    }
    return mesh;
}

}  // namespace engine
