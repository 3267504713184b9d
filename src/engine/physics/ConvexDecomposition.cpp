#include "engine/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

// Geometry in double: the inputs are floats, the tests on them should not add rounding.
struct P {
    double x, y;
};

P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
double cross(P a, P b) {
    return a.x * b.y - a.y * b.x;
}
double length(P a) {
    return std::hypot(a.x, a.y);
}
double distance(P a, P b) {
    return length(a - b);
}

// Sine of the turn at b, positive for a left (counter-clockwise) turn.
double turn(P a, P b, P c) {
    const double ab = distance(a, b);
    const double bc = distance(b, c);
    if (ab == 0.0 || bc == 0.0) return 0.0;
    return cross(b - a, c - b) / (ab * bc);
}

double signedArea(const std::vector<P>& ps) {
    double twice = 0.0;
    for (std::size_t i = 0; i < ps.size(); ++i) twice += cross(ps[i], ps[(i + 1) % ps.size()]);
    return twice / 2.0;
}

// Merges points closer than minEdge to the previous one, closing point included.
void weld(std::vector<P>& ps, double minEdge) {
    std::vector<P> out;
    for (const P& p : ps)
        if (out.empty() || distance(out.back(), p) >= minEdge) out.push_back(p);
    while (out.size() > 1 && distance(out.back(), out.front()) < minEdge) out.pop_back();
    ps.swap(out);
}

// Drops points that lie (nearly) on the line through their neighbours, and spikes that
// go out and come straight back: they add corners but no area.
bool straighten(std::vector<P>& ps, double tolerance) {
    bool changed = false;
    for (std::size_t i = 0; ps.size() >= 3 && i < ps.size();) {
        const P a = ps[(i + ps.size() - 1) % ps.size()];
        const P b = ps[i];
        const P c = ps[(i + 1) % ps.size()];
        const double base = distance(a, c);
        const double offLine = base < tolerance ? 0.0 : std::abs(cross(c - a, b - a)) / base;
        if (offLine < tolerance) {
            ps.erase(ps.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        } else {
            ++i;
        }
    }
    return changed;
}

bool segmentsCross(P a, P b, P c, P d) {
    const double d1 = cross(b - a, c - a);
    const double d2 = cross(b - a, d - a);
    const double d3 = cross(d - c, a - c);
    const double d4 = cross(d - c, b - c);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool crossesItself(const std::vector<P>& ps) {
    const std::size_t n = ps.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // the two edges at point 0 share it
            if (segmentsCross(ps[i], ps[(i + 1) % n], ps[j], ps[(j + 1) % n])) return true;
        }
    return false;
}

// q inside or on the counter-clockwise triangle abc.
bool inTriangle(P q, P a, P b, P c) {
    return cross(b - a, q - a) >= 0.0 && cross(c - b, q - b) >= 0.0 && cross(a - c, q - c) >= 0.0;
}

bool same(P a, P b) {
    return a.x == b.x && a.y == b.y;
}

using Polygon = std::vector<int>;  // indexes into the cleaned points, counter-clockwise

bool earClip(const std::vector<P>& ps, std::vector<Polygon>& triangles) {
    std::vector<int> ring(ps.size());
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
    while (ring.size() > 3) {
        const std::size_t m = ring.size();
        bool clipped = false;
        for (std::size_t k = 0; k < m && !clipped; ++k) {
            const int i0 = ring[(k + m - 1) % m], i1 = ring[k], i2 = ring[(k + 1) % m];
            const P a = ps[i0], b = ps[i1], c = ps[i2];
            if (cross(b - a, c - b) <= 0.0) continue;  // reflex or straight: not an ear
            bool empty = true;
            for (int j : ring) {
                if (j == i0 || j == i1 || j == i2) continue;
                const P q = ps[j];
                // A point repeated where the outline touches itself is not in the way.
                if (same(q, a) || same(q, b) || same(q, c)) continue;
                if (inTriangle(q, a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.push_back({i0, i1, i2});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
        }
        if (clipped) continue;
        // No ear: what is left has a straight corner (clipping can leave one); it adds no
        // area, so drop it.
        for (std::size_t k = 0; k < m && !clipped; ++k) {
            const P a = ps[ring[(k + m - 1) % m]], b = ps[ring[k]], c = ps[ring[(k + 1) % m]];
            if (cross(b - a, c - b) == 0.0) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
                clipped = true;
            }
        }
        if (!clipped) return false;
    }
    triangles.push_back(ring);
    return true;
}

constexpr double kConvexTolerance = 1e-9;  // sine of a turn still counted as straight

bool isConvex(const std::vector<P>& ps, const Polygon& poly) {
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i)
        if (turn(ps[poly[(i + n - 1) % n]], ps[poly[i]], ps[poly[(i + 1) % n]]) < -kConvexTolerance)
            return false;
    return true;
}

// Joins a and b across their shared edge if the result is convex and small enough.
bool tryMerge(const std::vector<P>& ps, const Polygon& a, const Polygon& b, std::size_t maxVertices,
              Polygon& merged) {
    if (a.size() + b.size() - 2 > maxVertices) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int u = a[i], v = a[(i + 1) % a.size()];
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (b[j] != v || b[(j + 1) % b.size()] != u) continue;
            merged.clear();
            // a from v round to u, then b's points strictly between u and v.
            for (std::size_t k = 0; k < a.size(); ++k) merged.push_back(a[(i + 1 + k) % a.size()]);
            for (std::size_t k = 2; k < b.size(); ++k) merged.push_back(b[(j + k) % b.size()]);
            return isConvex(ps, merged);
        }
    }
    return false;
}

void mergePieces(const std::vector<P>& ps, std::vector<Polygon>& polys, std::size_t maxVertices) {
    Polygon merged;
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < polys.size() && !again; ++i)
            for (std::size_t j = i + 1; j < polys.size() && !again; ++j)
                if (tryMerge(ps, polys[i], polys[j], maxVertices, merged)) {
                    polys[i] = merged;
                    polys.erase(polys.begin() + static_cast<std::ptrdiff_t>(j));
                    again = true;
                }
    }
}

// The piece's corners without straight ones, or empty when it is too thin or too small.
std::vector<Vec2> finishPiece(const std::vector<P>& ps, const Polygon& poly, double minEdge,
                              double minArea) {
    std::vector<P> corners;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const P a = ps[poly[(i + n - 1) % n]], b = ps[poly[i]], c = ps[poly[(i + 1) % n]];
        if (std::abs(turn(a, b, c)) > kConvexTolerance) corners.push_back(b);
    }
    if (corners.size() < 3 || signedArea(corners) < minArea) return {};
    for (std::size_t i = 0; i < corners.size(); ++i)
        for (std::size_t j = i + 1; j < corners.size(); ++j)
            if (distance(corners[i], corners[j]) < minEdge) return {};
    std::vector<Vec2> out;
    for (const P& p : corners) out.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
    return out;
}

}  // namespace

ConvexPieces decomposeConvex(const std::vector<Vec2>& path, int maxVertices, float minEdge,
                             float minArea) {
    ConvexPieces result;
    std::vector<P> ps;
    for (const Vec2& v : path)
        if (std::isfinite(v.x) && std::isfinite(v.y)) ps.push_back({v.x, v.y});
    weld(ps, minEdge);
    if (ps.size() < 3) {
        result.error = "a polygon needs at least three distinct points, this one has " +
                       std::to_string(ps.size());
        return result;
    }
    while (straighten(ps, minEdge / 2.0)) weld(ps, minEdge);
    if (ps.size() < 3) {
        result.error = "the points of this polygon lie on one line";
        return result;
    }
    if (crossesItself(ps)) {
        result.error = "this polygon's outline crosses itself";
        return result;
    }
    const double area = signedArea(ps);
    if (std::abs(area) < minArea) {
        result.error = "this polygon encloses no area";
        return result;
    }
    if (area < 0.0)
        std::reverse(ps.begin(), ps.end());  // clockwise given: make it counter-clockwise

    std::vector<Polygon> polys;
    if (!earClip(ps, polys)) {
        result.error = "this polygon could not be split into convex pieces";
        return result;
    }
    mergePieces(ps, polys, static_cast<std::size_t>(std::max(maxVertices, 3)));
    for (const Polygon& poly : polys) {
        std::vector<Vec2> piece = finishPiece(ps, poly, minEdge, minArea);
        if (!piece.empty()) result.pieces.push_back(std::move(piece));
    }
    if (result.pieces.empty()) result.error = "this polygon is too thin to collide";
    return result;
}

}  // namespace engine
