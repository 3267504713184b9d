// Generates the game's track maps, assets/tracks/level1.json .. level16.json, from the
// designs at the bottom of this file: a centre line through a few control points, a road
// width, narrow sections, a pit lane and a colour theme. Everything else follows from the
// line's shape: sand traps on the outside of fast corners, kerbs on the inside of corners,
// damage zones on the barriers of narrow sections and hairpins, tyre stacks, stands and
// trees. The maps are ordinary Tiled maps: open one in Tiled to change it by hand.
//
//   make_tracks OUTPUT_DIR [LEVEL]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "ToolUsage.h"
#include "engine/Engine.h"
#include "engine/Vec2.h"
#include "screens/TrackMap.h"

using engine::Vec2;
using nlohmann::json;

namespace {

constexpr float kTile = 16;            // pixels per world unit in the map
constexpr float kSpacing = 1;          // world units between centre-line samples
constexpr float kMargin = 24;          // world units of grass round the outer walls
constexpr float kGrassBeyondMap = 40;  // and more grass drawn past the map's edges

struct Range {
    float from = 0, to = 0;  // fractions of the lap, measured from the finish line
};

struct Theme {
    std::string grass = "#ff7fb35a";
    std::string asphalt = "#ffffffff";
    std::string background = "#ff2f4a2a";
    std::string barrier = "#ff8f949c";
    float trees = 0.5f;  // share of free spots that get a tree
};

struct Design {
    int level = 1;
    std::string title;
    std::vector<Vec2> controls;  // centre line, in lap order
    float scale = 1;
    float halfWidth = 4.5f;
    float shoulder = 3;
    float narrowHalfWidth = 3.2f;
    std::vector<Range> narrow;
    bool pit = true;
    float pitLength = 0.16f;  // share of the lap, centred on the finish line
    int pitSide = -1;         // -1: right of the direction of travel, +1: left
    float finishAt =
        -1;  // share of the loop where the finish line lies; < 0: the straightest stretch
    float zoom = 1;
    // How far the inside wall may stand from the centre line, as a share of the bend's
    // radius: at the full radius the wall would fold back on itself.
    float wallReach = 0.6f;
    float lastCheckpoint =
        0.8f;  // share of the lap where CheckPoint_4 lies; the others spread evenly before it
    int startBack = 6;  // samples from the start to the finish line
    Theme theme;
};

Vec2 normalized(Vec2 v) {
    const float l = v.length();
    return l > 0 ? v / l : Vec2{0, 1};
}

// ------------------------------------------------------------------ centre line

std::vector<Vec2> sampleLoop(const std::vector<Vec2>& controls) {
    // Closed Catmull-Rom spline, densely sampled, then resampled evenly by arc length.
    std::vector<Vec2> dense;
    const int n = int(controls.size());
    for (int i = 0; i < n; ++i) {
        const Vec2 p0 = controls[(i + n - 1) % n], p1 = controls[i], p2 = controls[(i + 1) % n],
                   p3 = controls[(i + 2) % n];
        for (int k = 0; k < 64; ++k) {
            const float t = float(k) / 64, t2 = t * t, t3 = t2 * t;
            dense.push_back((p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
                             (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                            0.5f);
        }
    }
    double total = 0;
    for (std::size_t i = 0; i < dense.size(); ++i)
        total += (dense[(i + 1) % dense.size()] - dense[i]).length();
    const int count = std::max(16, int(std::lround(total / kSpacing)));
    const double step = total / count;
    std::vector<Vec2> out;
    double walked = 0, next = 0;
    for (std::size_t i = 0; i < dense.size() && int(out.size()) < count; ++i) {
        const Vec2 a = dense[i], b = dense[(i + 1) % dense.size()];
        const double len = (b - a).length();
        while (next <= walked + len && int(out.size()) < count) {
            const float t = len > 0 ? float((next - walked) / len) : 0.0f;
            out.push_back(a + (b - a) * t);
            next += step;
        }
        walked += len;
    }
    return out;
}

std::vector<Vec2> resample(const std::vector<Vec2>& loop) {
    std::vector<Vec2> dense = loop;
    double total = 0;
    for (std::size_t i = 0; i < dense.size(); ++i)
        total += (dense[(i + 1) % dense.size()] - dense[i]).length();
    const int count = std::max(16, int(std::lround(total / kSpacing)));
    const double step = total / count;
    std::vector<Vec2> out;
    double walked = 0, next = 0;
    for (std::size_t i = 0; i < dense.size() && int(out.size()) < count; ++i) {
        const Vec2 a = dense[i], b = dense[(i + 1) % dense.size()];
        const double len = (b - a).length();
        while (next <= walked + len && int(out.size()) < count) {
            out.push_back(a + (b - a) * (len > 0 ? float((next - walked) / len) : 0.0f));
            next += step;
        }
        walked += len;
    }
    return out;
}

// Rounds every bend tighter than `maxCurvature` by smoothing the line there, so a sketchy
// design still gives a road whose walls never fold.
std::vector<Vec2> roundCorners(std::vector<Vec2> c, float maxCurvature) {
    for (int round = 0; round < 4000; ++round) {
        const int n = int(c.size());
        std::vector<float> k(std::size_t(n), 0.0f);
        bool tight = false;
        for (int i = 0; i < n; ++i) {
            const Vec2 a = c[std::size_t((i + n - 2) % n)], b = c[std::size_t(i)],
                       d = c[std::size_t((i + 2) % n)];
            const Vec2 u = b - a, v = d - b;
            k[std::size_t(i)] = std::abs(std::atan2(u.x * v.y - u.y * v.x, u.dot(v))) /
                                (0.5f * (u.length() + v.length()));
            tight = tight || k[std::size_t(i)] > maxCurvature;
        }
        if (!tight) return c;
        std::vector<Vec2> next = c;
        for (int i = 0; i < n; ++i) {
            float worst = 0;
            for (int j = -3; j <= 3; ++j) worst = std::max(worst, k[std::size_t((i + j + n) % n)]);
            if (worst <= maxCurvature) continue;
            next[std::size_t(i)] =
                c[std::size_t(i)] * 0.5f +
                (c[std::size_t((i + n - 1) % n)] + c[std::size_t((i + 1) % n)]) * 0.25f;
        }
        c = round % 50 == 49 ? resample(next) : next;
    }
    return c;
}

struct Track {
    const Design& design;
    int n = 0;
    std::vector<Vec2> c, normal;   // centre line and its left normals
    std::vector<float> curvature;  // signed: > 0 turning left
    std::vector<float> half;       // road half width
    std::vector<float> wall[2];    // wall offsets: [0] right, [1] left
    std::vector<bool> narrow, sandSide[2], hairpinSide[2];
    int pitFrom = 0, pitTo = 0;  // sample range of the pit lane
    int finish = 0;
    bool pit = false;
    float pitGap = 1.6f, pitWidth = 4.2f;

    explicit Track(const Design& d) : design(d) {}
    int at(int i) const { return ((i % n) + n) % n; }
    Vec2 side(int i, int s, float offset) const {
        return c[at(i)] + normal[at(i)] * (s == 1 ? offset : -offset);
    }
    float lap() const { return float(n) * kSpacing; }
};

std::vector<float> smooth(const std::vector<float>& v, int radius) {
    const int n = int(v.size());
    std::vector<float> out(v.size());
    for (int i = 0; i < n; ++i) {
        float sum = 0;
        for (int k = -radius; k <= radius; ++k) sum += v[((i + k) % n + n) % n];
        out[i] = sum / float(2 * radius + 1);
    }
    return out;
}

bool inRange(const Track& t, int i, Range r) {
    // Ranges are fractions of the lap from the finish line.
    float f = float(t.at(i - t.finish)) / float(t.n);
    return r.from <= r.to ? (f >= r.from && f <= r.to) : (f >= r.from || f <= r.to);
}

void shape(Track& t) {
    std::vector<Vec2> controls;
    for (Vec2 p : t.design.controls) controls.push_back(p * t.design.scale);
    t.c = roundCorners(
        sampleLoop(controls),
        t.design.wallReach / (std::max(t.design.halfWidth, t.design.narrowHalfWidth) + 0.8f));
    t.n = int(t.c.size());
    // The finish line lies at a chosen share of the loop; rotate the samples so it is 0.
    t.finish = int(std::lround(t.design.finishAt * float(t.n))) % t.n;
    t.normal.resize(t.n);
    std::vector<float> k(t.n);
    for (int i = 0; i < t.n; ++i) {
        const Vec2 a = t.c[t.at(i - 1)], b = t.c[i], d = t.c[t.at(i + 1)];
        const Vec2 tangent = normalized(t.c[t.at(i + 2)] - t.c[t.at(i - 2)]);
        t.normal[i] = {-tangent.y, tangent.x};
        const Vec2 u = b - a, v = d - b;
        k[i] = std::atan2(u.x * v.y - u.y * v.x, u.dot(v)) / kSpacing;
    }
    t.curvature = smooth(k, 3);
    if (t.design.finishAt < 0) {
        // The middle of the straightest 60 units: room for the grid and a pit lane.
        float best = 1e9f;
        for (int i = 0; i < t.n; ++i) {
            float bend = 0;
            for (int j = -30; j <= 30; ++j) bend += std::abs(t.curvature[t.at(i + j)]);
            if (bend < best) {
                best = bend;
                t.finish = i;
            }
        }
    }
}

// The tightest bend, and whether the road and its walls fit round it without folding.
void checkBends(const Track& t) {
    for (int i = 0; i < t.n; ++i) {
        const float radius = 1 / std::max(std::abs(t.curvature[i]), 1e-6f);
        if (radius * t.design.wallReach < t.half[i] + 0.6f) {
            std::fprintf(stderr,
                         "level %d: the bend at sample %d (%.1f, %.1f) is too tight: radius %.1f\n",
                         t.design.level, i, t.c[i].x, t.c[i].y, radius);
            std::exit(1);
        }
    }
}

void widths(Track& t) {
    const Design& d = t.design;
    t.half.assign(t.n, d.halfWidth);
    t.narrow.assign(t.n, false);
    for (int s = 0; s < 2; ++s) {
        t.sandSide[s].assign(t.n, false);
        t.hairpinSide[s].assign(t.n, false);
    }
    std::vector<float> target[2];
    for (int s = 0; s < 2; ++s) target[s].assign(t.n, d.halfWidth + d.shoulder);
    for (int i = 0; i < t.n; ++i) {
        for (const Range& r : d.narrow)
            if (inRange(t, i, r)) t.narrow[i] = true;
        if (t.narrow[i]) {
            t.half[i] = d.narrowHalfWidth;
            target[0][i] = target[1][i] = d.narrowHalfWidth + 0.6f;
        }
    }
    t.half = smooth(t.half, 4);
    // Fast corners get a sand trap on the outside, hairpins tyre walls and damage zones.
    for (int i = 0; i < t.n; ++i) {
        const float k = t.curvature[i];
        const float radius = std::abs(k) > 1e-4f ? 1 / std::abs(k) : 1e4f;
        const int outer = k > 0 ? 0 : 1;  // turning left: the outside is on the right
        if (t.narrow[i]) continue;
        if (radius < 16)
            t.hairpinSide[outer][i] = true;
        else if (radius < 70)
            t.sandSide[outer][i] = true;
    }
    // Sand only where a corner lasts, and a little past its exit where cars run wide.
    for (int s = 0; s < 2; ++s) {
        std::vector<bool> keep(t.n, false);
        for (int i = 0; i < t.n; ++i) {
            if (!t.sandSide[s][i] || t.sandSide[s][t.at(i - 1)]) continue;
            int len = 0;
            while (len < t.n && t.sandSide[s][t.at(i + len)]) ++len;
            if (len < 10) continue;
            for (int j = len / 3; j < len + 6; ++j) keep[t.at(i + j)] = true;
        }
        t.sandSide[s] = keep;
    }
    // Pit lane: centred on the finish line, on the chosen side.
    // Short sprints have no room for a pit lane; their pit stop is a lay-by.
    t.pit = d.pit && t.n >= 220;
    const int pitHalf = std::max(28, int(d.pitLength * float(t.n) / 2));
    t.pitFrom = t.finish - pitHalf;
    t.pitTo = t.finish + pitHalf;
    const int pitSide = d.pitSide > 0 ? 1 : 0;
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < t.n; ++i) {
            if (t.sandSide[s][i]) target[s][i] = std::max(target[s][i], t.half[i] + 7.0f);
            if (t.hairpinSide[s][i]) target[s][i] = std::max(target[s][i], t.half[i] + 3.5f);
        }
    if (t.pit)
        for (int i = t.pitFrom; i <= t.pitTo; ++i) {
            const int j = t.at(i);
            target[pitSide][j] = d.halfWidth + t.pitGap + t.pitWidth + 0.3f;
            t.sandSide[pitSide][j] = false;
        }
    for (int s = 0; s < 2; ++s) {
        t.wall[s] = smooth(target[s], 5);
        // On the inside of a bend a wall further out than the bend's radius would fold.
        for (int pass = 0; pass < 3; ++pass) {
            for (int i = 0; i < t.n; ++i) {
                const float k =
                    t.curvature[i] * (s == 1 ? 1.0f : -1.0f);  // > 0: bend towards side s
                if (k > 1e-4f) t.wall[s][i] = std::min(t.wall[s][i], d.wallReach / k);
                t.wall[s][i] = std::max(t.wall[s][i], t.half[i] + 0.6f);
            }
            t.wall[s] = smooth(t.wall[s], 2);
        }
        if (t.pit && s == pitSide)
            for (int i = t.pitFrom; i <= t.pitTo; ++i) {
                const int j = t.at(i);
                t.wall[s][j] = std::max(t.wall[s][j], d.halfWidth + t.pitGap + t.pitWidth + 0.3f);
                const float k = t.curvature[j] * (s == 1 ? 1.0f : -1.0f);
                if (k > 1e-4f)
                    t.wall[s][j] =
                        std::max(t.half[j] + 0.6f, std::min(t.wall[s][j], d.wallReach / k));
            }
    }
}

// ------------------------------------------------------------------ map objects

struct MapWriter {
    const Track& t;
    Vec2 origin;       // world point at the map's bottom-left
    float height = 0;  // map height in world units
    int nextId = 1;
    json layers = json::array();

    json& layer(const std::string& name) {
        for (auto& l : layers)
            if (l["name"] == name) return l["objects"];
        layers.push_back({{"id", int(layers.size()) + 1},
                          {"name", name},
                          {"type", "objectgroup"},
                          {"visible", true},
                          {"opacity", 1},
                          {"x", 0},
                          {"y", 0},
                          {"draworder", "index"},
                          {"objects", json::array()}});
        return layers.back()["objects"];
    }
    // World point to Tiled pixels (y down), rounded to a hundredth of a pixel.
    std::pair<double, double> px(Vec2 p) const {
        auto r = [](double v) { return std::round(v * 100) / 100; };
        return {r((p.x - origin.x) * kTile), r((height - (p.y - origin.y)) * kTile)};
    }
    json object(const std::string& name, const std::string& type) {
        return {
            {"id", nextId++}, {"name", name}, {"type", type}, {"rotation", 0}, {"visible", true}};
    }
    void points(json& o, const char* key, const std::vector<Vec2>& pts) {
        auto [ox, oy] = px(pts[0]);
        o["x"] = ox;
        o["y"] = oy;
        json list = json::array();
        for (Vec2 p : pts) {
            auto [x, y] = px(p);
            list.push_back(
                {{"x", std::round((x - ox) * 100) / 100}, {"y", std::round((y - oy) * 100) / 100}});
        }
        o[key] = list;
        o["width"] = 0;
        o["height"] = 0;
    }
    void polygon(const std::string& layerName, const std::string& name, const std::string& type,
                 const std::vector<Vec2>& pts, json properties = json()) {
        json o = object(name, type);
        points(o, "polygon", pts);
        if (!properties.is_null()) o["properties"] = properties;
        layer(layerName).push_back(o);
    }
    void polyline(const std::string& layerName, const std::string& name, const std::string& type,
                  const std::vector<Vec2>& pts) {
        json o = object(name, type);
        points(o, "polyline", pts);
        layer(layerName).push_back(o);
    }
    void point(const std::string& layerName, const std::string& type, Vec2 p, float degrees,
               float size) {
        json o = object("", type);
        auto [x, y] = px(p);
        o["x"] = x;
        o["y"] = y;
        o["point"] = true;
        o["width"] = 0;
        o["height"] = 0;
        o["rotation"] = std::round(-degrees * 10) / 10;
        if (size > 0)
            o["properties"] = json::array({{{"name", "size"}, {"type", "float"}, {"value", size}}});
        layer(layerName).push_back(o);
    }
};

json tint(const std::string& colour) {
    return json::array({{{"name", "tint"}, {"type", "color"}, {"value", colour}}});
}

// A band between two offsets on one side over samples [from, to], as one polygon.
std::vector<Vec2> band(const Track& t, int from, int to, int s, float inner, float outer,
                       const std::vector<float>* innerFrom = nullptr,
                       const std::vector<float>* outerFrom = nullptr) {
    std::vector<Vec2> pts;
    for (int i = from; i <= to; ++i)
        pts.push_back(t.side(i, s, inner + (innerFrom ? (*innerFrom)[t.at(i)] : 0.0f)));
    for (int i = to; i >= from; --i)
        pts.push_back(t.side(i, s, outer + (outerFrom ? (*outerFrom)[t.at(i)] : 0.0f)));
    if (s == 1) std::reverse(pts.begin(), pts.end());
    return pts;
}

// Road piece from sample `from` to `to`: left edge forward, right edge back.
std::vector<Vec2> roadPiece(const Track& t, int from, int to, float extra = 0) {
    std::vector<Vec2> pts;
    for (int i = from; i <= to; ++i) pts.push_back(t.side(i, 1, t.half[t.at(i)] + extra));
    for (int i = to; i >= from; --i) pts.push_back(t.side(i, 0, t.half[t.at(i)] + extra));
    return pts;
}

// Gate across the whole track, wall to wall, `depth` samples deep from sample i.
std::vector<Vec2> gate(const Track& t, int i, int depth) {
    std::vector<Vec2> pts;
    for (int k = 0; k <= depth; ++k) pts.push_back(t.side(i + k, 1, t.wall[1][t.at(i + k)] + 0.5f));
    for (int k = depth; k >= 0; --k) pts.push_back(t.side(i + k, 0, t.wall[0][t.at(i + k)] + 0.5f));
    return pts;
}

// Runs of consecutive samples where `flag` holds.
std::vector<std::pair<int, int>> runs(const Track& t, const std::vector<bool>& flag) {
    std::vector<std::pair<int, int>> out;
    if (std::all_of(flag.begin(), flag.end(), [](bool b) { return b; })) return {{0, t.n - 1}};
    for (int i = 0; i < t.n; ++i) {
        if (!flag[i] || flag[t.at(i - 1)]) continue;
        int len = 0;
        while (flag[t.at(i + len)]) ++len;
        out.emplace_back(i, i + len - 1);
    }
    return out;
}

void writeTrack(const Design& d, const std::filesystem::path& out) {
    Track t(d);
    shape(t);
    widths(t);
    checkBends(t);
    const int pitSide = d.pitSide > 0 ? 1 : 0;

    // Bounds of everything, with a margin of grass.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (int i = 0; i < t.n; ++i)
        for (int s = 0; s < 2; ++s) {
            const Vec2 p = t.side(i, s, t.wall[s][i] + 1);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    lo = lo - Vec2{kMargin, kMargin};
    hi = hi + Vec2{kMargin, kMargin};
    const int widthTiles = int(std::ceil(hi.x - lo.x)), heightTiles = int(std::ceil(hi.y - lo.y));
    MapWriter w{t, lo, float(heightTiles)};

    // --- ground, in drawing order
    // The grass runs on past the map's edges: the camera stays on the car, and on a wide
    // phone (21:9 shows 33 units either side) a car against an outer wall would otherwise
    // see past the end of the world.
    const Vec2 grassLo = lo - Vec2{kGrassBeyondMap, kGrassBeyondMap};
    const Vec2 grassHi = Vec2{lo.x + float(widthTiles), lo.y + float(heightTiles)} +
                         Vec2{kGrassBeyondMap, kGrassBeyondMap};
    w.polygon("ground", "grass", "grass",
              {grassLo, {grassHi.x, grassLo.y}, grassHi, {grassLo.x, grassHi.y}},
              tint(d.theme.grass));
    int sandCount = 0;
    std::vector<std::vector<Vec2>> sandZones;
    for (int s = 0; s < 2; ++s)
        for (auto [from, to] : runs(t, t.sandSide[s])) {
            // One zone per trap where its centre stays inside; longer traps are split with
            // a gap, so a car never leaves one trap while it is already in the next.
            const int len = to - from + 1;
            const int pieces = std::max(1, (len + 17) / 18);
            const int each = len / pieces;
            for (int p = 0; p < pieces; ++p) {
                const int a = from + p * each, b = (p + 1 == pieces ? to : a + each - 4);
                if (b - a < 4) continue;
                w.polygon("ground", "sand", "sand",
                          band(t, a, b, s, 0.0f, -0.05f, &t.half, &t.wall[s]));
                sandZones.push_back(band(t, a, b, s, 0.3f, -0.4f, &t.half, &t.wall[s]));
            }
            ++sandCount;
        }
    if (t.pit) {
        w.polygon("ground", "pit lane", "pit",
                  band(t, t.pitFrom, t.pitTo, pitSide, 0.0f, -0.05f, &t.half, &t.wall[pitSide]),
                  tint("#ffb8b8c0"));
    }
    // The road in pieces short enough to stay simple polygons.
    for (int i = 0; i < t.n; i += 24) {
        const int to = std::min(i + 24, t.n);
        w.polygon("ground", "road", "asphalt", roadPiece(t, i, to), tint(d.theme.asphalt));
    }
    // Kerbs on the inside of every real corner.
    for (int s = 0; s < 2; ++s) {
        std::vector<bool> inside(t.n);
        for (int i = 0; i < t.n; ++i) {
            const float k = t.curvature[i] * (s == 1 ? 1.0f : -1.0f);
            inside[i] = k > 1.0f / 35;
        }
        for (auto [from, to] : runs(t, inside)) {
            if (to - from < 4) continue;
            for (int a = from; a < to; a += 12)
                w.polygon("ground", "kerb", "kerb",
                          band(t, a, std::min(a + 12, to), s, -0.7f, 0.3f, &t.half, &t.half));
        }
    }
    // Chequered line across the road (and the pit lane) where the finish zone begins.
    w.polygon("ground", "finish line", "checker",
              {t.side(t.finish, 1, t.wall[1][t.finish]), t.side(t.finish, 0, t.wall[0][t.finish]),
               t.side(t.finish + 1, 0, t.wall[0][t.at(t.finish + 1)]),
               t.side(t.finish + 1, 1, t.wall[1][t.at(t.finish + 1)])});

    // --- walls and their look
    for (int s = 0; s < 2; ++s) {
        std::vector<Vec2> loop;
        for (int i = 0; i < t.n; ++i) loop.push_back(t.side(i, s, t.wall[s][i]));
        if (s == 0) std::reverse(loop.begin(), loop.end());
        w.polygon("walls", s == 1 ? "left barrier" : "right barrier", "wall", loop);
        // The barrier's look lies behind it, thinner where it would fold round a bend.
        std::vector<float> back(t.n);
        for (int i = 0; i < t.n; ++i) {
            const float k = t.curvature[i] * (s == 1 ? 1.0f : -1.0f);
            back[i] = t.wall[s][i] + 0.6f;
            if (k > 1e-4f) back[i] = std::max(t.wall[s][i] + 0.05f, std::min(back[i], 0.92f / k));
        }
        for (int i = 0; i < t.n; i += 24)
            w.polygon("ground", "barrier", "pit",
                      band(t, i, std::min(i + 24, t.n), s, 0.0f, 0.0f, &t.wall[s], &back),
                      tint(d.theme.barrier));
    }
    const int ramp = 14;
    if (t.pit) {
        std::vector<Vec2> pitWall;
        const float at = d.halfWidth + t.pitGap / 2;
        for (int i = t.pitFrom + ramp; i <= t.pitTo - ramp; ++i)
            pitWall.push_back(t.side(i, pitSide, at));
        w.polyline("walls", "pit wall", "wall", pitWall);
        w.polygon("ground", "pit wall", "pit",
                  band(t, t.pitFrom + ramp, t.pitTo - ramp, pitSide, at - 0.3f, at + 0.3f),
                  tint(d.theme.barrier));
    }

    // --- zones: the finish line, four checkpoints round the lap, the pit stop
    auto lapSample = [&](float fraction) {
        // The straightest sample within a few percent of the wanted share of the lap.
        const int want = t.finish + int(fraction * float(t.n));
        int best = want;
        for (int k = -int(0.03f * float(t.n)); k <= int(0.03f * float(t.n)); ++k)
            if (std::abs(t.curvature[t.at(want + k)]) < std::abs(t.curvature[t.at(best)]))
                best = want + k;
        return t.at(best);
    };
    w.polygon("zones", "finishLine", "zone", gate(t, t.finish, 3));
    for (int k = 0; k < 4; ++k)
        w.polygon("zones", "CheckPoint_" + std::to_string(k + 1), "zone",
                  gate(t, lapSample(d.lastCheckpoint * float(k + 1) / 4), 3));
    if (t.pit) {
        const int mid = t.pitTo - ramp - 8;
        w.polygon("zones", "pitstop", "zone",
                  band(t, mid - 3, mid + 3, pitSide, d.halfWidth + t.pitGap + 0.4f,
                       d.halfWidth + t.pitGap + t.pitWidth - 0.4f));
    } else {
        // Without a pit lane the pit stop sits in a lay-by of the first straight's shoulder.
        const int mid = t.at(t.finish + 10);
        w.polygon("zones", "pitstop", "zone",
                  band(t, mid - 2, mid + 2, pitSide, 0.2f, -0.3f, &t.half, &t.wall[pitSide]));
    }
    int damage = 0;
    for (int s = 0; s < 2; ++s) {
        std::vector<bool> hot(t.n);
        for (int i = 0; i < t.n; ++i) hot[i] = t.narrow[i] || t.hairpinSide[s][i];
        for (auto [from, to] : runs(t, hot))
            for (int a = from; a + 2 <= to; a += 5)
                w.polygon("zones", "damage_" + std::to_string(++damage), "zone",
                          band(t, a, std::min(a + 4, to), s, -0.9f, 0.3f, &t.wall[s], &t.wall[s]));
    }
    for (std::size_t i = 0; i < sandZones.size(); ++i)
        w.polygon("zones", "sand_" + std::to_string(i + 1), "zone", sandZones[i]);

    // --- start and racing line
    // Racing line: the centre line pulled straight within the road by smoothing its
    // sideways offsets (a cheap minimum-curvature line), kept clear of the edges.
    std::vector<float> offset(t.n, 0.0f);
    for (int iter = 0; iter < 800; ++iter) {
        std::vector<float> next = offset;
        for (int i = 0; i < t.n; ++i) {
            auto p = [&](int j) { return t.c[t.at(j)] + t.normal[t.at(j)] * offset[t.at(j)]; };
            const Vec2 target = (p(i - 1) * 4 + p(i + 1) * 4 - p(i - 2) - p(i + 2)) / 6;
            const float want = (target - t.c[i]).dot(t.normal[i]);
            const float limit = std::max(0.0f, t.half[i] - 1.6f);
            next[i] = std::clamp(offset[i] + 0.5f * (want - offset[i]), -limit, limit);
        }
        offset = next;
    }
    offset = smooth(offset, 2);
    const int start = t.at(t.finish - d.startBack);
    std::vector<Vec2> line;
    for (int k = 0; k < t.n; k += 2) {
        const int i = t.at(start + k);
        line.push_back(t.c[i] + t.normal[i] * offset[i]);
    }
    w.polygon("guides", "racing line", "racingline", line);
    const Vec2 startAt = t.c[start] + t.normal[start] * offset[start];
    const Vec2 heading = normalized(t.c[t.at(start + 2)] - t.c[t.at(start - 2)]);
    w.polyline("guides", "start", "start", {startAt, startAt + heading * 3});

    // --- props
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < t.n; i += 2)
            if (t.hairpinSide[s][i]) {
                const Vec2 tangent{t.normal[i].y, -t.normal[i].x};
                w.point("props", "tyres", t.side(i, s, t.wall[s][i] + 1.2f),
                        float(std::atan2(-tangent.x, tangent.y) * 180 / std::numbers::pi), 1.4f);
            }
    const int standSide = 1 - pitSide;
    std::vector<Vec2> stands;
    for (int i = t.finish - 20; i <= t.finish + 20; i += 8) {
        const int j = t.at(i);
        const Vec2 at = t.side(j, standSide, t.wall[standSide][j] + 4.5f);
        // On the inside of a bend a stand would reach over the road or onto its neighbour.
        bool clear = std::all_of(stands.begin(), stands.end(),
                                 [&](Vec2 q) { return (q - at).length() >= 7.0f; });
        for (int k = 0; k < t.n && clear; ++k) {
            const int side = (at - t.c[k]).dot(t.normal[k]) > 0 ? 1 : 0;
            clear = (at - t.c[k]).length() >= t.wall[side][k] + 3.0f;
        }
        if (!clear) continue;
        stands.push_back(at);
        const Vec2 facing = t.normal[j] * (standSide == 1 ? -1.0f : 1.0f);
        w.point("props", "stand", at,
                float(std::atan2(-facing.x, facing.y) * 180 / std::numbers::pi), 7.0f);
    }
    if (t.pit)
        for (int e = 0; e < 2; ++e)
            for (int k = 0; k < 3; ++k) {
                const int i = e == 0 ? t.pitFrom + ramp - 2 * k : t.pitTo - ramp + 2 * k;
                w.point("props", "cone", t.side(i, pitSide, d.halfWidth + t.pitGap / 2), 0, 0.6f);
            }
    std::mt19937 rng(unsigned(d.level) * 7919u);
    std::uniform_real_distribution<float> unit(0, 1);
    for (float y = lo.y + 3; y < hi.y - 3; y += 6)
        for (float x = lo.x + 3; x < hi.x - 3; x += 6) {
            const Vec2 p{x + (unit(rng) - 0.5f) * 4, y + (unit(rng) - 0.5f) * 4};
            if (unit(rng) > d.theme.trees) continue;
            bool clear = true;
            for (int i = 0; i < t.n && clear; ++i) {
                const float reach = std::max(t.wall[0][i], t.wall[1][i]) + 3.5f;
                if ((p - t.c[i]).dot(p - t.c[i]) < reach * reach) clear = false;
            }
            if (clear) w.point("props", "tree", p, unit(rng) * 360, 2.5f + unit(rng) * 1.5f);
        }

    json map = {{"type", "map"},
                {"version", "1.10"},
                {"tiledversion", "1.10.2"},
                {"orientation", "orthogonal"},
                {"renderorder", "right-down"},
                {"infinite", false},
                {"width", widthTiles},
                {"height", heightTiles},
                {"tilewidth", int(kTile)},
                {"tileheight", int(kTile)},
                {"compressionlevel", -1},
                {"backgroundcolor", d.theme.background},
                {"nextlayerid", int(w.layers.size()) + 1},
                {"nextobjectid", w.nextId},
                {"tilesets", json::array()},
                {"layers", w.layers},
                {"properties",
                 json::array({{{"name", "title"}, {"type", "string"}, {"value", d.title}},
                              {{"name", "cameraZoom"}, {"type", "float"}, {"value", d.zoom}}})}};
    const std::string text = map.dump(1) + "\n";
    try {
        parseTrackMap(text, out.string());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::exit(1);
    }
    std::ofstream file(out);
    file << text;
    std::printf("%s: lap %.0f units, %d sand traps, %zu sand zones, %d damage zones\n",
                out.string().c_str(), t.lap(), sandCount, sandZones.size(), damage);
}

// ------------------------------------------------------------------ the sixteen designs

std::vector<Design> designs() {
    std::vector<Design> all;
    {
        Design d;
        d.level = 1;
        d.title = "Green Valley";
        // A flowing circuit: long main straight, a hairpin at its end, sweepers back.
        d.controls = {{0, 0},   {45, 0},  {75, 5},  {90, 22},  {82, 40},  {62, 38}, {50, 50},
                      {54, 66}, {38, 78}, {10, 72}, {-12, 60}, {-24, 38}, {-20, 14}};
        d.finishAt = 0.04f;
        d.scale = 0.721f;
        d.narrow = {{0.46f, 0.56f}};
        all.push_back(d);
    }

    // The others, each its own shape; `scale` sizes them so the autopilot's times sit
    // round the targets (docs/balance.md).
    auto add = [&](int level, const char* title, std::vector<Vec2> controls, float scale,
                   Theme theme, std::vector<Range> narrow = {}, bool clockwise = false) {
        Design d;
        d.level = level;
        d.title = title;
        if (clockwise) std::reverse(controls.begin(), controls.end());
        d.controls = std::move(controls);
        d.scale = scale;
        d.theme = theme;
        d.narrow = std::move(narrow);
        all.push_back(d);
    };
    const Theme green;
    const Theme desert{"#ffe0c890", "#ffeee4d8", "#ff7a6440", "#ffb0a088", 0.12f};
    const Theme autumn{"#ffb8a058", "#ffffffff", "#ff4a3a22", "#ff9c8c80", 0.65f};
    const Theme snow{"#fff2f6ff", "#ffd0d4e0", "#ff8a98aa", "#ffc04040", 0.3f};
    const Theme dusk{"#ff5a8a5a", "#ffb4b4c8", "#ff141c18", "#ff6a6e80", 0.5f};
    const Theme coast{"#ffa0d080", "#fff0f0f0", "#ff2a5a8a", "#ffe0e0e8", 0.25f};
    const Theme clay{"#ffc08860", "#ffe8d8d0", "#ff5a3020", "#ffa89890", 0.3f};
    // Esses down the long side and a wiggle back through the middle: a technical track where
    // a car's turning counts for more than its top speed.
    add(2, "Dogbone",
        {{0, 0},
         {14, -10},
         {28, 0},
         {42, -10},
         {56, 0},
         {78, 2},
         {90, 14},
         {80, 28},
         {64, 20},
         {52, 30},
         {40, 20},
         {28, 30},
         {14, 24},
         {0, 28},
         {-12, 14}},
        0.89f, desert, {{0.55f, 0.68f}});
    // Switchbacks: hairpin after hairpin along the bay and back, short legs between them, so
    // a quick car's speed is bound by how fast it turns and the starting car's by its
    // engine. The stock cars are closest here; the size keeps the fastest stock car's two
    // laps above the third target and car 0's below the first.
    add(3, "Switchback Bay", {{0, 10.5f},   {0, 27.5f},   {14, 27.5f},  {14, 10.5f},  {28, 10.5f},
                              {28, 27.5f},  {42, 27.5f},  {42, 10.5f},  {56, 10.5f},  {56, 27.5f},
                              {63, -10.5f}, {63, -27.5f}, {49, -27.5f}, {49, -10.5f}, {35, -10.5f},
                              {35, -27.5f}, {21, -27.5f}, {21, -10.5f}, {7, -10.5f},  {7, -27.5f}},
        1.05f, coast);
    all.back().halfWidth = all.back().narrowHalfWidth = 3.2f;  // a narrow road all the way
    all.back().pit = false;  // no straight long enough for a pit lane: a lay-by
    // A ring round a tight island: the whole sprint is one bend, so the lap is short enough
    // for the starting car while the best car's grip, not its top speed, sets its time.
    {
        std::vector<Vec2> ring;
        for (int i = 0; i < 12; ++i) {
            const float a = float(i) * 2 * std::numbers::pi_v<float> / 12;
            ring.push_back({4.5f * std::cos(a), 4.5f * std::sin(a)});
        }
        add(4, "Sprint Ring", ring, 1.0f, dusk);
        Design& d = all.back();
        d.halfWidth = d.narrowHalfWidth = 2.4f;
        d.shoulder = 2.5f;
        d.wallReach = 0.75f;
        d.finishAt = 0;
        d.startBack = 3;          // the lap is the race: start just behind the line
        d.lastCheckpoint = 0.6f;  // leave the start clear of CheckPoint_4
        d.zoom = 1.25f;           // a small ring: closer in
    }
    add(5, "Long Meadow",
        {{0, 0},
         {60, 0},
         {100, 10},
         {110, 40},
         {90, 60},
         {60, 50},
         {50, 70},
         {20, 80},
         {-10, 70},
         {-20, 40},
         {-15, 15}},
        1.516f, green, {{0.62f, 0.7f}});
    add(6, "Delta", {{0, 0}, {70, 0}, {90, 15}, {50, 60}, {30, 62}, {-5, 20}}, 1.612f, clay, {},
        true);
    add(7, "Little Loop", {{0, 0}, {30, 0}, {45, 12}, {35, 28}, {15, 22}, {0, 30}, {-12, 15}},
        1.128f, snow);
    add(8, "Esses",
        {{0, 0},
         {40, 0},
         {60, 15},
         {50, 35},
         {60, 55},
         {40, 70},
         {10, 62},
         {0, 45},
         {10, 25},
         {-8, 12}},
        1.298f, autumn, {{0.3f, 0.4f}});
    add(9, "Grand Loop",
        {{0, 0},
         {80, 0},
         {110, 20},
         {100, 50},
         {110, 80},
         {80, 100},
         {40, 90},
         {0, 100},
         {-20, 70},
         {-10, 40},
         {-25, 15}},
        1.398f, green, {}, true);
    add(10, "Quarry",
        {{0, 0}, {60, -10}, {100, 0}, {120, 30}, {100, 60}, {60, 50}, {30, 70}, {0, 60}, {-20, 30}},
        2.128f, clay, {{0.45f, 0.58f}});
    add(11, "Mountain Pass",
        {{0, 0},
         {50, 0},
         {80, -15},
         {110, 0},
         {120, 30},
         {100, 50},
         {110, 80},
         {80, 100},
         {50, 85},
         {30, 100},
         {0, 90},
         {-20, 60},
         {-5, 40},
         {-25, 20}},
        1.002f, snow, {{0.7f, 0.8f}});
    add(12, "Endurance",
        {{0, 0},
         {100, 0},
         {150, 30},
         {140, 80},
         {100, 90},
         {80, 130},
         {30, 140},
         {-20, 110},
         {-10, 70},
         {-40, 40},
         {-20, 10}},
        1.952f, autumn, {{0.5f, 0.58f}}, true);
    add(13, "Harbour",
        {{0, 0},
         {70, 0},
         {90, 20},
         {70, 40},
         {80, 60},
         {50, 75},
         {20, 60},
         {0, 70},
         {-15, 40},
         {-5, 20}},
        1.476f, coast, {{0.4f, 0.48f}});
    add(14, "Canyon",
        {{0, 0}, {60, 0}, {80, -20}, {100, 0}, {95, 40}, {60, 45}, {40, 65}, {0, 60}, {-20, 30}},
        1.64f, desert, {}, true);
    add(15, "Forest Run",
        {{0, 0},
         {90, 0},
         {110, 25},
         {90, 50},
         {100, 75},
         {60, 90},
         {20, 75},
         {-10, 90},
         {-30, 60},
         {-15, 30}},
        1.783f, dusk, {{0.2f, 0.28f}});
    add(16, "Night Sprint",
        {{0, 0},
         {70, -10},
         {110, 10},
         {100, 45},
         {70, 40},
         {50, 70},
         {10, 65},
         {-20, 40},
         {-10, 15}},
        1.779f, green, {{0.6f, 0.68f}}, true);
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: make_tracks OUTPUT_DIR [LEVEL]\n";
    if (answeredHelp(argc, argv, kUsage)) return 0;
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const int only = argc > 2 ? std::atoi(argv[2]) : 0;
    const float scale = argc > 3 ? float(std::atof(argv[3])) : 0.0f;  // tuning: try another size
    std::filesystem::create_directories(dir);
    for (Design d : designs()) {
        if (only != 0 && d.level != only) continue;
        if (scale > 0) d.scale = scale;
        writeTrack(d, dir / ("level" + std::to_string(d.level) + ".json"));
    }
    return 0;
}
