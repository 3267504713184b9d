#include "engine/media/Triangulate.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

double cross(Vec2 a, Vec2 b, Vec2 c) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

// Inside or on the edge of the counter-clockwise triangle abc.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0.0 && cross(b, c, p) >= 0.0 && cross(c, a, p) >= 0.0;
}

}  // namespace

std::vector<int> triangulate(std::span<const Vec2> polygon) {
    const int n = static_cast<int>(polygon.size());
    std::vector<int> out;
    if (n < 3) return out;

    double area2 = 0.0;
    for (int i = 0; i < n; ++i) area2 += cross(Vec2{}, polygon[i], polygon[(i + 1) % n]);
    if (area2 == 0.0) return out;

    // A ring of the remaining vertices, walked counter-clockwise whatever the input winding.
    std::vector<int> next(n), prev(n);
    const bool ccw = area2 > 0.0;
    for (int i = 0; i < n; ++i) {
        next[i] = ccw ? (i + 1) % n : (i + n - 1) % n;
        prev[i] = ccw ? (i + n - 1) % n : (i + 1) % n;
    }
    // Below this a corner counts as straight: relative to the polygon's size.
    const double flat = 1e-9 * std::abs(area2);

    out.reserve(static_cast<std::size_t>(n - 2) * 3);
    int remaining = n;
    int v = 0;
    int sinceLastClip = 0;
    auto remove = [&](int i) {
        next[prev[i]] = next[i];
        prev[next[i]] = prev[i];
        --remaining;
        sinceLastClip = 0;
    };
    while (remaining > 2) {
        const int a = prev[v], c = next[v];
        const double turn = cross(polygon[a], polygon[v], polygon[c]);
        if (std::abs(turn) <= flat) {
            remove(v);  // straight or doubled-back corner: no area to cover
            v = c;
            continue;
        }
        bool ear = turn > 0.0;
        // A vertex outside the triangle's bounds cannot be in it: most are, at a glance.
        const Vec2 pa = polygon[a], pv = polygon[v], pc = polygon[c];
        const float left = std::min({pa.x, pv.x, pc.x}), right = std::max({pa.x, pv.x, pc.x});
        const float bottom = std::min({pa.y, pv.y, pc.y}), top = std::max({pa.y, pv.y, pc.y});
        // Only a reflex vertex can lie inside a convex corner's triangle.
        for (int p = next[c]; ear && p != a; p = next[p]) {
            const Vec2 q = polygon[p];
            if (q.x < left || q.x > right || q.y < bottom || q.y > top) continue;
            if (q == polygon[a] || q == polygon[v] || q == polygon[c]) continue;
            if (cross(polygon[prev[p]], q, polygon[next[p]]) > 0.0) continue;
            if (inTriangle(q, polygon[a], polygon[v], polygon[c])) ear = false;
        }
        // A lap without an ear happens to crossing polygons (and to touching edges within
        // rounding): take any convex corner, and after a second lap any corner at all, so
        // the loop always ends. A corner turned the wrong way gives no triangle.
        const bool stuck = sinceLastClip > remaining;
        if (ear || (stuck && turn > 0.0) || sinceLastClip > 2 * remaining) {
            if (turn > 0.0) out.insert(out.end(), {a, v, c});
            remove(v);
            v = c;
            continue;
        }
        ++sinceLastClip;
        v = c;
    }
    return out;
}

}  // namespace engine
