/*
 * Builds filled shapes as a bounding box paired with a closure that tests one point. The basic
 * makers compute the box up front and capture their geometry by value, so a Region stays valid
 * after its arguments are gone. The combining functions take Regions by value, move the two tests
 * into a new closure and derive a box from both inputs or just the first, so shapes nest to any
 * depth and each point test walks the whole nest. The two path functions return points, not
 * Regions, ready to be passed to polygon.
 */
#include "assetgen/Region.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {

Region polygon(std::vector<Vec2> points) {
    // The box starts inside out, so the first point sets all four sides. With no points it stays
    // that way and the test below rejects everything.
    Region r;
    r.minX = r.minY = 1e9f;
    r.maxX = r.maxY = -1e9f;
    for (Vec2 p : points) {
        r.minX = std::min(r.minX, p.x);
        r.minY = std::min(r.minY, p.y);
        r.maxX = std::max(r.maxX, p.x);
        r.maxY = std::max(r.maxY, p.y);
    }
    // The points are moved only now, after the loop above has read them for the box.
    r.contains = [pts = std::move(points)](float x, float y) {
        bool inside = false;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec2 a = pts[i], b = pts[j];
            // Counts edges crossed by a ray going towards larger x. The strict and non-strict
            // sides of the y comparison count a shared vertex once, and skip horizontal edges, so
            // the division never meets a zero height. In a square from 0 to 4, the point (1, 2)
            // crosses only the edge at x = 4 and is inside.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside;
    };
    return r;
}

Region ellipse(Vec2 c, float rx, float ry) {
    Region r{c.x - rx, c.y - ry, c.x + rx, c.y + ry, nullptr};
    r.contains = [c, rx, ry](float x, float y) {
        const float dx = (x - c.x) / rx, dy = (y - c.y) / ry;
        return dx * dx + dy * dy <= 1.0f;
    };
    return r;
}

Region circle(Vec2 c, float radius) {
    return ellipse(c, radius, radius);
}

Region ring(Vec2 c, float outer, float inner) {
    return minus(circle(c, outer), circle(c, inner));
}

Region roundedRect(float x0, float y0, float x1, float y1, float radius) {
    Region r{x0, y0, x1, y1, nullptr};
    // Limits the radius to half the shorter side, so that each clamp below has its low bound no
    // higher than its high one. A 10 by 4 box with radius 5 gets 2.
    const float rad = std::min({radius, (x1 - x0) / 2.0f, (y1 - y0) / 2.0f});
    r.contains = [=](float x, float y) {
        if (x < x0 || x > x1 || y < y0 || y > y1) return false;
        // The nearest point of the inset core; away from the corners one or both distances become
        // zero, which leaves straight sides.
        const float cx = std::clamp(x, x0 + rad, x1 - rad);
        const float cy = std::clamp(y, y0 + rad, y1 - rad);
        const float dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= rad * rad;
    };
    return r;
}

Region capsule(Vec2 a, Vec2 b, float radius) {
    Region r{std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
             std::max(a.y, b.y) + radius, nullptr};
    r.contains = [=](float x, float y) {
        const Vec2 ab = b - a, ap = Vec2{x, y} - a;
        const float len2 = ab.dot(ab);
        // Position of the nearest point along the segment, held to its ends. When a equals b it
        // stays 0 and the shape is a circle, with no division by zero.
        const float t = len2 > 0.0f ? std::clamp(ap.dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
        const Vec2 d = ap - ab * t;
        return d.dot(d) <= radius * radius;
    };
    return r;
}

Region minus(Region a, Region b) {
    Region r{a.minX, a.minY, a.maxX, a.maxY, nullptr};
    r.contains = [ca = std::move(a.contains), cb = std::move(b.contains)](float x, float y) {
        return ca(x, y) && !cb(x, y);
    };
    return r;
}

Region intersect(Region a, Region b) {
    // Regions that do not overlap give a box whose minimum exceeds its maximum.
    Region r{std::max(a.minX, b.minX), std::max(a.minY, b.minY), std::min(a.maxX, b.maxX),
             std::min(a.maxY, b.maxY), nullptr};
    r.contains = [ca = std::move(a.contains), cb = std::move(b.contains)](float x, float y) {
        return ca(x, y) && cb(x, y);
    };
    return r;
}

Region unite(Region a, Region b) {
    Region r{std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
             std::max(a.maxY, b.maxY), nullptr};
    r.contains = [ca = std::move(a.contains), cb = std::move(b.contains)](float x, float y) {
        return ca(x, y) || cb(x, y);
    };
    return r;
}

std::vector<Vec2> starPoints(Vec2 c, float outer, float inner, int points) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        // Half a tip's spacing per step: with 5 points each step is 36 degrees, even steps on the
        // outer radius and odd ones on the inner.
        const float angle =
            std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
        const float rad = i % 2 == 0 ? outer : inner;
        out.push_back({c.x + rad * std::sin(angle), c.y - rad * std::cos(angle)});
    }
    return out;
}

std::vector<Vec2> transformed(const std::vector<Vec2>& path, Vec2 pivot, float degrees,
                              Vec2 offset) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(a), sn = std::sin(a);
    std::vector<Vec2> out;
    out.reserve(path.size());
    for (Vec2 p : path) {
        const Vec2 d = p - pivot;
        // Turns first, then moves. As y points down, 90 degrees takes (1, 0) to (0, 1), from right
        // to down.
        out.push_back(Vec2{pivot.x + d.x * cs - d.y * sn, pivot.y + d.x * sn + d.y * cs} + offset);
    }
    return out;
}

}  // namespace assetgen
