/*
 * Turns the text of a Tiled JSON map into a TrackMap and refuses unusable input with
 * engine::ScreenLoadError. Loading from a file and parsing from memory meet in readTrackMap, which
 * applies the size limit, parses the JSON, limits its nesting and hands the root to Reader. Reader
 * first flattens the layers into RawObjects in world units and then places each by its type, so
 * the tile size and map height must be known before a layer is read. The trackgeom functions hold
 * the geometry and cost tests that the track checker uses as well. readTrackTitle goes its own
 * way: it skims the text for the title and gives an empty string where it finds none.
 */
#include "screens/TrackMap.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "engine/Engine.h"
#include "engine/JsonTree.h"
#include "engine/Platform.h"

using engine::JsonTree;
using engine::JsonValue;
using engine::Vec2;

namespace trackgeom {

// The shoelace sum, positive for counter-clockwise outlines with y up. The unit square from (0, 0)
// sums to 2 and gives 1; walked the other way it gives -1.
float signedArea(const std::vector<Vec2>& polygon) {
    double sum = 0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return float(sum / 2);
}

Vec2 centroid(const std::vector<Vec2>& polygon) {
    // Relative to the first point, so large coordinates lose no precision.
    double cx = 0, cy = 0, area = 0;
    const Vec2 o = polygon.empty() ? Vec2{} : polygon[0];
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Vec2 a = polygon[i] - o, b = polygon[(i + 1) % n] - o;
        // Twice the area of the triangle with the first point, so `area` ends up as twice the
        // polygon's and the divisor below is 3, not 6. A square of side 2 at (10, 10) has area 8
        // and cx 24, which puts x at 10 + 24 / 24 = 11.
        const double cross = double(a.x) * b.y - double(b.x) * a.y;
        area += cross;
        cx += (a.x + b.x) * cross;
        cy += (a.y + b.y) * cross;
    }
    // A polygon without area would divide by zero; its first point stands in, and an empty one
    // gives the zero vector set above.
    if (std::abs(area) < 1e-12) return o;
    return {float(o.x + cx / (3 * area)), float(o.y + cy / (3 * area))};
}

// Counts the edges a ray from p towards +x passes; an odd number means inside, for concave
// outlines as well. Since one end must be above p.y and the other not, a corner exactly at that
// height is not counted twice and a level edge never reaches the division.
bool contains(const std::vector<Vec2>& polygon, Vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, n = polygon.size(), j = n - 1; i < n; j = i++) {
        const Vec2 a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

namespace {
// Positive when b lies to the left of the way from o to a, negative to the right, 0 when the three
// are in line.
double cross(Vec2 o, Vec2 a, Vec2 b) {
    return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
}
}  // namespace

// Each segment's ends must lie strictly on opposite sides of the other, so touching ends and
// overlap along one line do not count. (0,0)-(2,2) against (0,2)-(2,0) gives -4 and 4, then 4 and
// -4: a crossing.
bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = ab.dot(ab);
    // How far along the segment the nearest place lies, 0 at a and 1 at b. For p = (5, 3) and
    // (0,0)-(4,0) it is 20 / 16 = 1.25, clamped to 1, so the distance is taken to b: about 3.16. A
    // segment of no length counts as the point a.
    float t = len2 > 0 ? (p - a).dot(ab) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return (a + ab * t - p).length();
}

namespace {
// Whether any two non-neighbouring edges cross: the edges in order of their left ends, each
// against those that start before it ends along x, so a long outline costs little more than
// its sort.
bool anyCrossing(const std::vector<Vec2>& polygon) {
    const int n = int(polygon.size());
    struct Edge {
        float minX, maxX;
        int index;
    };
    std::vector<Edge> edges(std::size_t(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        edges[std::size_t(i)] = {std::min(a.x, b.x), std::max(a.x, b.x), i};
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& l, const Edge& r) { return l.minX < r.minX; });
    for (std::size_t k = 0; k < edges.size(); ++k) {
        // Sorted by left end, the first edge that starts beyond this one's right end rules out the
        // rest. Edges that just meet along x are still compared.
        for (std::size_t m = k + 1; m < edges.size() && edges[m].minX <= edges[k].maxX; ++m) {
            const int i = std::min(edges[k].index, edges[m].index);
            const int j = std::max(edges[k].index, edges[m].index);
            // Neighbours share a corner; edge 0 and the last edge share one too, through the
            // closing point.
            if (j - i < 2 || (i == 0 && j == n - 1)) continue;  // neighbours
            if (segmentsCross(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n]))
                return true;
        }
    }
    return false;
}
}  // namespace

std::optional<std::pair<int, int>> selfCrossing(const std::vector<Vec2>& polygon) {
    // The sweep settles outlines without a crossing quickly; the slower pairwise search below runs
    // when there is one to name.
    if (!anyCrossing(polygon)) return std::nullopt;
    // The first crossing in edge order, for the message.
    const int n = int(polygon.size());
    for (int i = 0; i < n; ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        const float minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
        // Starts two on, past the neighbour that shares a corner. Edge i runs from point i to the
        // next, so the pair returned can be found on the map.
        for (int j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            const Vec2 c = polygon[j], d = polygon[(j + 1) % n];
            if (std::max(c.x, d.x) < minX || std::min(c.x, d.x) > maxX) continue;
            if (segmentsCross(a, b, c, d)) return std::pair{i, j};
        }
    }
    return std::nullopt;
}

// Counts the points left when those too close to the last kept one are dropped. Measuring from the
// kept point lets small steps add up: with a spacing of 0.005, of x = 0, 0.003 and 0.006 the
// middle one goes and the last stays.
std::size_t distinctWallPoints(const TrackWall& wall) {
    const float min2 = TrackMapLimits::kMinPointSpacing * TrackMapLimits::kMinPointSpacing;
    std::vector<Vec2> kept;
    for (Vec2 p : wall.points)
        if (kept.empty() || (p - kept.back()).dot(p - kept.back()) >= min2) kept.push_back(p);
    // A loop also runs from its last point back to its first, so those two must not lie too close
    // either.
    if (wall.loop && kept.size() > 1 &&
        (kept.front() - kept.back()).dot(kept.front() - kept.back()) < min2)
        kept.pop_back();
    return kept.size();
}

// Returns an empty string for a usable wall, otherwise the text for a message. place() refuses on
// it, while the track checker adds it to its list.
std::string collapsedWallProblem(const TrackWall& wall) {
    const std::size_t needed = wall.loop ? 3 : 2;
    if (distinctWallPoints(wall) >= needed) return {};
    return std::string("the wall's points lie closer together than ") + "0.005 world units, so " +
           (wall.loop ? "fewer than three distinct points are left"
                      : "fewer than two distinct points are left") +
           " and the wall would not stop a car";
}

// Estimates the load on the physics engine by boxing the wall segments and zones and counting the
// boxes that overlap. Past either limit it stops early, so the figures then mean "too many" and
// are not exact.
PhysicsCost physicsCost(const TrackMap& map, std::size_t pairLimit) {
    PhysicsCost cost;
    struct Box {
        float minX, minY, maxX, maxY;
    };
    // The physics engine fattens every shape's bounds by a tenth of a unit.
    constexpr float kMargin = 0.1f;
    std::vector<Box> boxes;
    auto add = [&](Vec2 a, Vec2 b) {
        boxes.push_back({std::min(a.x, b.x) - kMargin, std::min(a.y, b.y) - kMargin,
                         std::max(a.x, b.x) + kMargin, std::max(a.y, b.y) + kMargin});
    };
    for (const TrackWall& wall : map.walls) {
        const std::size_t n = wall.points.size();
        // Fewer than two points make no edge; the test also keeps n - 1 from wrapping round for an
        // empty wall.
        const std::size_t edges = n < 2 ? 0 : (wall.loop ? n : n - 1);
        // Each wall is made twice, once each way, so that it holds from both sides.
        cost.wallSegments += 2 * edges;
        // Leaves the pair count at 0, so a caller has to look at wallSegments first.
        if (cost.wallSegments > TrackMapLimits::kMaxWallSegments) return cost;
        // Each edge is added twice, as the wall is made twice. One edge alone therefore counts as
        // 1 overlapping pair, and two that meet at a corner make 4 boxes and 6 pairs.
        for (std::size_t i = 0; i < edges; ++i) {
            add(wall.points[i], wall.points[(i + 1) % n]);
            add(wall.points[i], wall.points[(i + 1) % n]);
        }
    }
    for (const TrackZone& zone : map.zones) {
        if (zone.points.empty()) continue;
        // A zone counts as one box round its whole outline, however many points it has.
        Vec2 lo = zone.points[0], hi = zone.points[0];
        for (Vec2 p : zone.points) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        add(lo, hi);
    }
    std::sort(boxes.begin(), boxes.end(),
              [](const Box& a, const Box& b) { return a.minX < b.minX; });
    // Boxes that overlap along x are looked at in pairs; that work is bounded as well, so a
    // pile of boxes stacked along y cannot take long either.
    std::size_t looked = 0;
    const std::size_t lookLimit = 40 * pairLimit;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // The order by minX lets the loop stop at the first box that begins past the right edge of
        // box i; overlap along y is then tested by itself.
        for (std::size_t j = i + 1; j < boxes.size() && boxes[j].minX <= boxes[i].maxX; ++j) {
            if (boxes[j].minY <= boxes[i].maxY && boxes[i].minY <= boxes[j].maxY)
                ++cost.overlappingPairs;
            if (cost.overlappingPairs > pairLimit || ++looked > lookLimit) {
                // Running out of looks counts as too many pairs even when few were found. Raising
                // the count to at least pairLimit + 1 lets the caller see both cases with one
                // comparison.
                cost.overlappingPairs = std::max(cost.overlappingPairs, pairLimit + 1);
                return cost;
            }
        }
    }
    return cost;
}

std::string physicsCostProblem(const TrackMap& map) {
    const PhysicsCost cost = physicsCost(map, TrackMapLimits::kMaxOverlappingPairs);
    // Segments come first, because physicsCost gives up before counting pairs when there are too
    // many. The count holds both copies of each wall, so the message halves the limit to speak of
    // segments as drawn.
    if (cost.wallSegments > TrackMapLimits::kMaxWallSegments)
        return "its walls have more than " + std::to_string(TrackMapLimits::kMaxWallSegments / 2) +
               " segments in all, more than the physics engine can hold and run at speed";
    if (cost.overlappingPairs > TrackMapLimits::kMaxOverlappingPairs)
        return "its walls and zones lie over each other too much (more than " +
               std::to_string(TrackMapLimits::kMaxOverlappingPairs) +
               " overlapping pairs of segments), more than the physics engine can hold and run at "
               "speed";
    return {};
}

}  // namespace trackgeom

// Gives null when there is no such zone, otherwise a pointer into `zones`. The first match counts;
// place() keeps names from being used twice.
const TrackZone* TrackMap::zone(std::string_view name) const {
    for (const auto& z : zones)
        if (z.name == name) return &z;
    return nullptr;
}

namespace {

// Does not return, and callers lean on that: the code after a failed check may take the value as
// good.
[[noreturn]] void fail(const std::string& file, const std::string& what) {
    throw engine::ScreenLoadError(file + ": " + what);
}

// How deep lists and objects may lie inside each other; no Tiled map goes past a dozen.
constexpr int kMostNesting = 64;

enum class Shape { Point, Rectangle, Polygon, Polyline };

// A map object of whichever type, checked for form and already in world units. What its type and
// name mean is left to place().
struct RawObject {
    // Names the object in messages, as in: object 12 "sand_1" in layer "zones".
    std::string label;
    std::string name;
    std::string type;
    Shape shape = Shape::Point;
    Vec2 position;             // world position of the object's origin
    float rotation = 0;        // degrees, counter-clockwise in the world
    Vec2 size;                 // rectangles: width and height in world units
    std::vector<Vec2> points;  // absolute world points (rectangles: four corners)
    JsonValue properties;      // does not exist when the object has none
};

const char* shapeName(Shape s) {
    switch (s) {
        case Shape::Point:
            return "a point";
        case Shape::Rectangle:
            return "a rectangle";
        case Shape::Polygon:
            return "a polygon";
        case Shape::Polyline:
            return "a polyline";
    }
    return "?";
}

// Reads one map. The objects gathered from the layers stay in the reader, so each map needs a new
// one.
class Reader {
  public:
    Reader(std::string file) : file_(std::move(file)) {}

    TrackMap read(JsonValue root);

  private:
    [[noreturn]] void failAt(const RawObject& o, const std::string& what) const {
        fail(file_, o.label + ": " + what);
    }
    float number(JsonValue object, const char* key, const std::string& where) const;
    // A member that must be text (or a flag) when it is there at all; `fallback` when not.
    std::string text(JsonValue object, const char* key, const std::string& where,
                     std::string_view fallback = {}) const;
    // The same for a member already looked up, `key` naming it.
    float asNumber(JsonValue v, std::string_view key, const std::string& where) const;
    std::string asText(JsonValue v, std::string_view key, const std::string& where,
                       std::string_view fallback = {}) const;
    bool asFlag(JsonValue v, std::string_view key, const std::string& where) const;
    void readLayers(JsonValue layers, const std::string& path);
    RawObject readObject(JsonValue object, const std::string& layerName);
    void readHundredths(const RawObject& o, JsonValue list,
                        std::vector<std::pair<double, double>>& points) const;
    Vec2 toWorld(double px, double py) const;
    JsonValue property(JsonValue properties, std::string_view name, const std::string& where) const;
    float floatProperty(const RawObject& o, std::string_view name, float fallback) const;
    std::optional<engine::Color> colorProperty(const RawObject& o, std::string_view name) const;
    void requireShape(const RawObject& o, std::initializer_list<Shape> allowed) const;
    std::vector<Vec2> areaShape(const RawObject& o) const;
    void place(TrackMap& map, const RawObject& o);

    std::string file_;
    // Pixels per tile. One tile is one world unit.
    float tile_ = 1;
    // In tiles, and so in world units; toWorld needs it to turn y round.
    float mapHeight_ = 0;
    std::vector<RawObject> objects_;
};

float Reader::number(JsonValue object, const char* key, const std::string& where) const {
    return asNumber(object.find(key), key, where);
}

float Reader::asNumber(JsonValue v, std::string_view key, const std::string& where) const {
    // There is no fallback here, so callers test exists() first where a number may be left out.
    if (!v.isNumber()) fail(file_, where + ": \"" + std::string(key) + "\" must be a number");
    return float(v.number());
}

std::string Reader::text(JsonValue object, const char* key, const std::string& where,
                         std::string_view fallback) const {
    return asText(object.find(key), key, where, fallback);
}

std::string Reader::asText(JsonValue v, std::string_view key, const std::string& where,
                           std::string_view fallback) const {
    // A missing member takes the fallback, while one of the wrong kind is refused below, so a
    // typing slip in the map does not pass as a default.
    if (!v.exists()) return std::string(fallback);
    if (!v.isString()) fail(file_, where + ": \"" + std::string(key) + "\" must be text");
    return std::string(v.string());
}

bool Reader::asFlag(JsonValue v, std::string_view key, const std::string& where) const {
    if (!v.exists()) return false;
    if (!v.isBool()) fail(file_, where + ": \"" + std::string(key) + "\" must be true or false");
    return v.boolean();
}

// The compact form the web page downloads (scripts/web-assets.py writes it from the Tiled
// map): {"hundredths": [x0, y0, dx1, dy1, ...]}, whole hundredths of a pixel, each point
// after the first as its step from the one before. k / 100.0 is the double nearest to the
// decimal the Tiled map holds, so the points come out bit for bit as from the Tiled form.
void Reader::readHundredths(const RawObject& o, JsonValue list,
                            std::vector<std::pair<double, double>>& points) const {
    if (!list.isArray() || list.size() % 2 != 0)
        failAt(o, "its \"hundredths\" must be a list of x, y steps");
    // Checked before the reserve below, so the memory asked for stays within the limit.
    if (list.size() / 2 > TrackMapLimits::kMaxPointsPerShape)
        failAt(o, "has " + std::to_string(list.size() / 2) + " points; at most " +
                      std::to_string(TrackMapLimits::kMaxPointsPerShape) + " are read");
    constexpr double kExact = 9007199254740992.0;  // 2^53: every whole number below is exact
    long long x = 0, y = 0;
    points.reserve(list.size() / 2);
    for (std::size_t i = 0; i < list.size(); i += 2) {
        const JsonValue dx = list[i], dy = list[i + 1];
        // Each step is whole and below 2^51 in size, and the running sums are held below 2^53
        // after each step, so the additions cannot overflow a long long.
        for (JsonValue v : {dx, dy})
            if (!v.isNumber() || v.number() != std::floor(v.number()) ||
                std::fabs(v.number()) >= kExact / 4)
                failAt(o, "its \"hundredths\" must be whole numbers");
        // Summed as integers, so no rounding builds up along the outline: [1000, 2000, 50, -25]
        // gives the points (10, 20) and (10.5, 19.75).
        x += static_cast<long long>(dx.number());
        y += static_cast<long long>(dy.number());
        if (std::fabs(static_cast<double>(x)) >= kExact ||
            std::fabs(static_cast<double>(y)) >= kExact)
            failAt(o, "its \"hundredths\" run out of range");
        points.emplace_back(static_cast<double>(x) / 100.0, static_cast<double>(y) / 100.0);
    }
}

// Pixels run down from the top edge while world y runs up from the bottom, hence the subtraction.
// With 32-pixel tiles and a map 20 tiles high, pixel (64, 32) becomes (2, 19).
Vec2 Reader::toWorld(double px, double py) const {
    return {float(px / tile_), float(mapHeight_ - py / tile_)};
}

JsonValue Reader::property(JsonValue properties, std::string_view name,
                           const std::string& where) const {
    // In the list form the first entry with this name and a value wins; one without a value is
    // passed over. The result does not exist when nothing matches.
    if (properties.isArray()) {
        for (std::size_t i = 0; i < properties.size(); ++i) {
            const JsonValue p = properties[i];
            if (p.isObject() && text(p, "name", where + ", a property") == name &&
                p.find("value").exists())
                return p.find("value");
        }
        return {};
    }
    return properties.find(name);  // the form of old Tiled versions: {"name": value}
}

float Reader::floatProperty(const RawObject& o, std::string_view name, float fallback) const {
    const JsonValue v = property(o.properties, name, o.label);
    if (!v.exists()) return fallback;
    if (!v.isNumber()) failAt(o, "property \"" + std::string(name) + "\" must be a number");
    return float(v.number());
}

std::optional<engine::Color> parseColor(std::string_view text) {
    // Tiled writes "#RRGGBB" or "#AARRGGBB".
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                      : -1;
        if (digit < 0) return std::nullopt;
        // Eight hex digits fill the 32 bits exactly, so the shifts below find each channel in its
        // own byte.
        value = value * 16 + unsigned(digit);
    }
    // With six digits the top byte is 0, which would mean fully clear, so opacity is set to 1
    // instead. "#ff80c040" gives alpha 1, red 0.502, green 0.753 and blue 0.251.
    const float a = text.size() == 9 ? float((value >> 24) & 0xff) / 255 : 1.0f;
    return engine::Color{float((value >> 16) & 0xff) / 255, float((value >> 8) & 0xff) / 255,
                         float(value & 0xff) / 255, a};
}

std::optional<engine::Color> Reader::colorProperty(const RawObject& o,
                                                   std::string_view name) const {
    const JsonValue v = property(o.properties, name, o.label);
    if (!v.exists()) return std::nullopt;
    // Text that is no colour and a value that is not text end in the same message.
    auto color = v.isString() ? parseColor(v.string()) : std::nullopt;
    if (!color)
        failAt(o, "property \"" + std::string(name) + "\" must be a colour like \"#ff80c040\"");
    return color;
}

void Reader::requireShape(const RawObject& o, std::initializer_list<Shape> allowed) const {
    if (std::find(allowed.begin(), allowed.end(), o.shape) != allowed.end()) return;
    std::string want;
    for (Shape s : allowed) want += (want.empty() ? "" : " or ") + std::string(shapeName(s));
    failAt(o, "a \"" + o.type + "\" must be " + want + ", not " + shapeName(o.shape));
}

// A simple polygon with area: surfaces and zones.
std::vector<Vec2> Reader::areaShape(const RawObject& o) const {
    requireShape(o, {Shape::Polygon, Shape::Rectangle});
    if (o.points.size() < 3)
        failAt(o, "a polygon needs at least 3 points, this one has " +
                      std::to_string(o.points.size()));
    // The sign is dropped because both directions are accepted; rectangles, for one, come out
    // clockwise and negative. This comes before the crossing test, so a figure of eight with equal
    // halves is reported as having no area.
    if (std::abs(trackgeom::signedArea(o.points)) < 1e-3f) failAt(o, "the polygon has no area");
    if (auto crossing = trackgeom::selfCrossing(o.points))
        failAt(o, "the polygon crosses itself (edges " + std::to_string(crossing->first) + " and " +
                      std::to_string(crossing->second) + ")");
    return o.points;
}

// Builds one RawObject: collects the known members, refuses kinds that tracks do not use, then
// works out the shape and its points in world units. The label is put together before those
// refusals so that they can name the object.
RawObject Reader::readObject(JsonValue object, const std::string& layerName) {
    if (!object.isObject())
        fail(file_, "layer \"" + layerName + "\": an object entry is not a JSON object");
    RawObject o;
    // The members an object may have, found in one pass (the last of two alike counts, as
    // with find); a map has thousands of objects of a dozen members each.
    JsonValue idValue, nameValue, typeValue, classValue, gid, textValue, ellipse, xValue, yValue,
        rotationValue, properties, polygonList, polylineList, pointValue, width, height;
    for (std::size_t i = 0, members = object.size(); i < members; ++i) {
        const std::string_view key = object.key(i);
        JsonValue* slot = nullptr;
        // The first letter narrows a key down to a few comparisons. Members not listed here leave
        // `slot` null and are ignored.
        switch (key.empty() ? '\0' : key[0]) {
            case 'c':
                if (key == "class") slot = &classValue;
                break;
            case 'e':
                if (key == "ellipse") slot = &ellipse;
                break;
            case 'g':
                if (key == "gid") slot = &gid;
                break;
            case 'h':
                if (key == "height") slot = &height;
                break;
            case 'i':
                if (key == "id") slot = &idValue;
                break;
            case 'n':
                if (key == "name") slot = &nameValue;
                break;
            case 'p':
                if (key == "polygon")
                    slot = &polygonList;
                else if (key == "polyline")
                    slot = &polylineList;
                else if (key == "point")
                    slot = &pointValue;
                else if (key == "properties")
                    slot = &properties;
                break;
            case 'r':
                if (key == "rotation") slot = &rotationValue;
                break;
            case 't':
                if (key == "type")
                    slot = &typeValue;
                else if (key == "text")
                    slot = &textValue;
                break;
            case 'w':
                if (key == "width") slot = &width;
                break;
            case 'x':
                if (key == "x") slot = &xValue;
                break;
            case 'y':
                if (key == "y") slot = &yValue;
                break;
            default:
                break;
        }
        if (slot != nullptr) *slot = object[i];
    }
    // The id serves messages alone, so a missing one becomes "?" and is no error.
    const std::string id =
        idValue.isInteger() ? std::to_string(idValue.integer()) : std::string("?");
    const std::string unnamed = "object " + id + " in layer \"" + layerName + "\"";
    o.name = asText(nameValue, "name", unnamed);
    o.type = asText(typeValue, "type", unnamed);
    if (o.type.empty()) o.type = asText(classValue, "class", unnamed);  // Tiled 1.9 calls it class
    o.label = "object " + id + (o.name.empty() ? "" : " \"" + o.name + "\"") + " in layer \"" +
              layerName + "\"";
    // Existence is enough to refuse a tile or text object, while "ellipse" is a flag and may be
    // present as false.
    if (gid.exists()) failAt(o, "tile objects are not used: draw a polygon or a point");
    if (textValue.exists()) failAt(o, "text objects are not used");
    if (asFlag(ellipse, "ellipse", o.label)) failAt(o, "ellipses are not used: draw a polygon");
    if (o.type.empty()) failAt(o, "has no type (set its Class in Tiled)");
    const double x = asNumber(xValue, "x", o.label), y = asNumber(yValue, "y", o.label);
    const double rotation =
        rotationValue.exists() ? asNumber(rotationValue, "rotation", o.label) : 0.0;
    // Needs tile_ and mapHeight_, which read() sets before it goes through the layers.
    o.position = toWorld(x, y);
    o.rotation = float(-rotation);  // Tiled turns clockwise on screen
    o.properties = properties;

    // Points relative to the origin in Tiled's pixels (y down), turned about the origin.
    std::vector<std::pair<double, double>> local;
    if (polygonList.exists() || polylineList.exists()) {
        // A polygon wins if both lists are there, and either one wins over "point" and over width
        // and height.
        const bool polygon = polygonList.exists();
        o.shape = polygon ? Shape::Polygon : Shape::Polyline;
        const JsonValue list = polygon ? polygonList : polylineList;
        // An object in place of the list is the compact form. Without "hundredths" in it,
        // readHundredths refuses the object.
        if (list.isObject()) {
            readHundredths(o, list.find("hundredths"), local);
        } else {
            if (!list.isArray()) failAt(o, "its points are not a list");
            if (list.size() > TrackMapLimits::kMaxPointsPerShape)
                failAt(o, "has " + std::to_string(list.size()) + " points; at most " +
                              std::to_string(TrackMapLimits::kMaxPointsPerShape) + " are read");
            local.reserve(list.size());
            for (std::size_t i = 0; i < list.size(); ++i) {
                // One pass over the point's members (the last "x" counts, as with find).
                const JsonValue p = list[i];
                // Fresh for each point, so a point that lacks a coordinate cannot take over the
                // one before.
                JsonValue px, py;
                for (std::size_t k = 0, members = p.size(); k < members; ++k) {
                    const std::string_view key = p.key(k);
                    if (key == "x")
                        px = p[k];
                    else if (key == "y")
                        py = p[k];
                }
                if (!px.isNumber() || !py.isNumber())
                    failAt(o, "a point must have numbers \"x\" and \"y\"");
                local.emplace_back(px.number(), py.number());
            }
        }
    } else if (asFlag(pointValue, "point", o.label)) {
        o.shape = Shape::Point;
    } else {
        const double w = width.exists() ? asNumber(width, "width", o.label) : 0.0;
        const double h = height.exists() ? asNumber(height, "height", o.label) : 0.0;
        // Both sides must be missing or not positive for this; a rectangle with just one such side
        // is refused below.
        if (w <= 0 && h <= 0) {
            o.shape = Shape::Point;  // an empty rectangle is what a click in Tiled makes
        } else {
            if (w <= 0 || h <= 0) failAt(o, "a rectangle needs a positive width and height");
            o.shape = Shape::Rectangle;
            // The size before turning. The corners are turned further down, so their extent no
            // longer tells it.
            o.size = {float(w / tile_), float(h / tile_)};
            local = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        }
    }
    // Uses Tiled's own clockwise angle, not the negated o.rotation, because the turn happens in
    // pixels with y down. A quarter turn takes (64, 0) to (0, 64), below the origin on screen;
    // toWorld then turns y round.
    const double radians = rotation * std::numbers::pi / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    for (auto [lx, ly] : local)
        o.points.push_back(toWorld(x + lx * c - ly * s, y + lx * s + ly * c));
    // Written as "not within", so a NaN, which fails each comparison, counts as too far as well.
    auto tooFar = [](Vec2 p) {
        return !(std::abs(p.x) <= TrackMapLimits::kMaxCoordinate &&
                 std::abs(p.y) <= TrackMapLimits::kMaxCoordinate);
    };
    // The position is tested as well because a point object has no entries in `points`.
    if (tooFar(o.position) || std::any_of(o.points.begin(), o.points.end(), tooFar))
        failAt(o, "lies too far out (more than 100000 world units from the origin)");
    return o;
}

// Goes into groups by calling itself; the nesting limit in readTrackMap has already bounded how
// deep that can go. `path` collects the group names, so a layer inside one is reported as
// "Group/Layer".
void Reader::readLayers(JsonValue layers, const std::string& path) {
    if (!layers.isArray()) fail(file_, path + "\"layers\" must be a list");
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const JsonValue layer = layers[i];
        if (!layer.isObject()) fail(file_, path + "a layer is not a JSON object");
        const std::string name = path + text(layer, "name", path + "a layer", "(unnamed)");
        const std::string type = text(layer, "type", "layer \"" + name + "\"");
        if (type == "group") {
            const JsonValue inner = layer.find("layers");
            if (inner.exists()) readLayers(inner, name + "/");
        } else if (type == "objectgroup") {
            const JsonValue objects = layer.find("objects");
            if (!objects.isArray()) fail(file_, "layer \"" + name + "\" has no list of objects");
            for (std::size_t k = 0; k < objects.size(); ++k) {
                // objects_ is shared by the whole walk, so the limit holds for the map and not for
                // each layer.
                if (objects_.size() >= TrackMapLimits::kMaxObjects)
                    fail(file_, "has more than " + std::to_string(TrackMapLimits::kMaxObjects) +
                                    " objects");
                // Objects keep the order of the file, layer after layer, and the lists in the
                // TrackMap follow it.
                objects_.push_back(readObject(objects[k], name));
            }
        } else {
            // Other layer kinds stop the load instead of being skipped, so nothing drawn on them
            // goes missing unnoticed.
            fail(file_, "layer \"" + name + "\" is a \"" + type +
                            "\" layer; tracks are drawn from object layers only");
        }
    }
}

// The prefix must be followed by digits that do not begin with 0: "damage_1" and "sand_12" pass,
// while "damage_", "damage_0", "damage_01" and "damage_1a" do not.
bool isNumberedZone(const std::string& name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    if (name[prefix.size()] == '0') return false;
    return std::all_of(name.begin() + long(prefix.size()), name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// An object's type doubles as its texture name, so adding an entry here is what makes place() take
// that type as a surface.
const std::set<std::string, std::less<>> kSurfaceTextures = {"asphalt", "grass", "sand",
                                                             "kerb",    "pit",   "checker"};
const std::set<std::string, std::less<>> kPropSprites = {"tree", "tyres", "stand", "cone"};

float defaultTextureScale(const std::string& texture) {
    if (texture == "kerb" || texture == "checker") return 2;
    if (texture == "sand") return 6;
    return 8;
}

// Checks one object against the rules of its type and adds it to the map. An unknown type is
// refused, so a misspelt one cannot silently vanish from the track.
void Reader::place(TrackMap& map, const RawObject& o) {
    if (kSurfaceTextures.count(o.type) != 0) {
        TrackSurface s;
        s.label = o.label;
        s.texture = o.type;
        s.points = areaShape(o);
        s.textureScale = floatProperty(o, "textureScale", defaultTextureScale(o.type));
        // Written this way round so that NaN is refused along with zero and negative values.
        if (!(s.textureScale > 0)) failAt(o, "property \"textureScale\" must be above 0");
        if (auto tint = colorProperty(o, "tint")) s.tint = *tint;
        map.surfaces.push_back(std::move(s));
    } else if (o.type == "wall") {
        requireShape(o, {Shape::Polyline, Shape::Polygon, Shape::Rectangle});
        // A polyline stays open; a polygon or rectangle is closed and needs a third point.
        TrackWall w{o.label, o.points, o.shape != Shape::Polyline};
        if (w.points.size() < (w.loop ? 3u : 2u))
            failAt(o, std::string("a wall needs at least ") + (w.loop ? "3" : "2") + " points");
        // Enough points may still lie so close together that too few distinct ones are left.
        if (const std::string collapsed = trackgeom::collapsedWallProblem(w); !collapsed.empty())
            failAt(o, collapsed);
        map.walls.push_back(std::move(w));
    } else if (o.type == "zone") {
        TrackZone z;
        z.label = o.label;
        z.name = o.name;
        // Gates go by fixed names, the other zones by a numbered prefix. A name that fits neither
        // is refused, since the name is what gives a zone its kind.
        const bool gate = std::find(std::begin(kTrackGateNames), std::end(kTrackGateNames),
                                    o.name) != std::end(kTrackGateNames);
        if (gate)
            z.kind = TrackZoneKind::Gate;
        else if (isNumberedZone(o.name, "damage_"))
            z.kind = TrackZoneKind::Damage;
        else if (isNumberedZone(o.name, "sand_"))
            z.kind = TrackZoneKind::Sand;
        else
            failAt(o,
                   "a zone must be named finishLine, CheckPoint_1 to CheckPoint_4, pitstop, "
                   "damage_N or sand_N");
        z.points = areaShape(o);
        z.centre = trackgeom::centroid(z.points);
        // A U-shaped zone, for example, can have its centroid in the gap between its arms.
        if (!trackgeom::contains(z.points, z.centre))
            failAt(o, "the zone's centre lies outside its shape; make it convex or split it");
        // zone() returns the first match, so a second zone of the same name could never be found
        // through it.
        if (map.zone(z.name) != nullptr)
            failAt(o, "there is a second zone named \"" + z.name + "\"");
        map.zones.push_back(std::move(z));
    } else if (kPropSprites.count(o.type) != 0) {
        requireShape(o, {Shape::Point, Shape::Rectangle});
        TrackProp p;
        p.label = o.label;
        p.sprite = o.type;
        p.rotation = o.rotation;
        // Tiled's origin for a rectangle is a corner, so the middle of the turned corners is used
        // instead. The longer side becomes the size: 2 x 3 units give 3. A point keeps the default
        // size.
        if (o.shape == Shape::Rectangle) {
            p.position = trackgeom::centroid(o.points);
            p.size = std::max(o.size.x, o.size.y);
        } else {
            p.position = o.position;
        }
        // The property, when given, overrides the size taken from the shape.
        p.size = floatProperty(o, "size", p.size);
        if (p.size < 0) failAt(o, "property \"size\" must not be negative");
        map.props.push_back(std::move(p));
    } else if (o.type == "start") {
        requireShape(o, {Shape::Polyline});
        if (o.points.size() != 2)
            failAt(
                o,
                "the start is a polyline of two points: where the car stands, then where it faces");
        const Vec2 d = o.points[1] - o.points[0];
        // Two equal points give no direction to take the angle from.
        if (d.length() < 1e-3f) failAt(o, "the start's two points are the same");
        // The second point serves the direction alone. One straight above the first gives 0
        // degrees; one to its left gives d = (-1, 0) and so 90.
        map.startPosition = o.points[0];
        // Counter-clockwise from +y: the nose (0, 1) turned by a is (-sin a, cos a).
        map.startAngle = float(std::atan2(-d.x, d.y) * 180.0 / std::numbers::pi);
    } else if (o.type == "racingline") {
        requireShape(o, {Shape::Polygon, Shape::Polyline});
        if (o.points.size() < 3) failAt(o, "the racing line needs at least 3 points");
        // Polygon or polyline, the points are stored the same way and are used as a closed loop,
        // so a polyline need not repeat its first point.
        map.racingLine = o.points;
    } else {
        failAt(o, "unknown type \"" + o.type + "\"");
    }
}

// Works in three stages: the map's own members, the layers into objects_, then each object into
// the TrackMap with a look at what is missing. A failure at any stage throws, so no half-read map
// is returned.
TrackMap Reader::read(JsonValue root) {
    if (!root.isObject()) fail(file_, "is not a Tiled map (the top level is not a JSON object)");
    if (text(root, "type", "the map") != "map")
        fail(file_, "is not a Tiled map (no \"type\": \"map\")");
    // A map that does not state its orientation is taken as orthogonal.
    if (text(root, "orientation", "the map", "orthogonal") != "orthogonal")
        fail(file_, "must be an orthogonal map");
    const float tw = number(root, "tilewidth", "the map"),
                th = number(root, "tileheight", "the map");
    // toWorld divides both axes by the one tile_, so the tiles must be square. The first test also
    // stops NaN and the zero that would divide by nothing.
    if (!(tw > 0) || tw != th || tw > 4096)
        fail(file_, "tiles must be square, between 1 and 4096 pixels");
    tile_ = tw;
    mapHeight_ = number(root, "height", "the map");
    if (!(mapHeight_ >= 0) || mapHeight_ > TrackMapLimits::kMaxCoordinate)
        fail(file_, "the map's height is out of range");
    if (!root.find("layers").exists()) fail(file_, "has no layers");
    readLayers(root.find("layers"), "");

    TrackMap map;
    map.file = file_;
    // Stands in for an object so that floatProperty and its messages work on the map's own
    // properties too.
    RawObject mapProps;
    mapProps.label = "the map";
    mapProps.properties = root.find("properties");
    // A title that is not text is passed over and leaves the map without one, while a bad
    // cameraZoom is an error.
    if (const JsonValue title = property(mapProps.properties, "title", "the map"); title.isString())
        map.title = std::string(title.string());
    map.cameraZoom = floatProperty(mapProps, "cameraZoom", 1.0f);
    // The track's view height is divided by this zoom, so zero must not get through; NaN fails the
    // test as well.
    if (!(map.cameraZoom >= 0.1f && map.cameraZoom <= 10.0f))
        fail(file_, "cameraZoom must lie between 0.1 and 10");
    if (const JsonValue background = root.find("backgroundcolor"); background.exists()) {
        auto c = background.isString() ? parseColor(background.string()) : std::nullopt;
        if (!c) fail(file_, "the map's background colour is not a colour");
        map.background = c;
    }

    int starts = 0, lines = 0;
    for (const auto& o : objects_) {
        starts += o.type == "start";
        lines += o.type == "racingline";
        // Counted before placing, so the message names the second one and the first is not
        // overwritten.
        if (starts > 1 && o.type == "start") failAt(o, "there is a second start");
        if (lines > 1 && o.type == "racingline") failAt(o, "there is a second racing line");
        place(map, o);
    }
    if (starts == 0) fail(file_, "has no start (a polyline of type \"start\")");
    if (lines == 0) fail(file_, "has no racing line (a polygon of type \"racingline\")");
    // These zones must be there, while damage and sand zones may be left out.
    for (const char* name : kTrackGateNames)
        if (map.zone(name) == nullptr)
            fail(file_, std::string("has no zone named \"") + name + "\"");
    if (map.walls.empty()) fail(file_, "has no walls");
    if (map.surfaces.empty()) fail(file_, "has no surfaces to drive on");
    // Refused here, before anything of the track is built.
    if (const std::string costly = trackgeom::physicsCostProblem(map); !costly.empty())
        fail(file_, costly);
    return map;
}

}  // namespace

namespace {

// The shift turns bytes into MiB for the message, 1 MiB being 2 to the power of 20 bytes.
void refuseOversize(std::size_t bytes, const std::string& file) {
    if (bytes > TrackMapLimits::kMaxFileBytes)
        fail(file, "is too large (" + std::to_string(bytes) + " bytes; a track may have at most " +
                       std::to_string(TrackMapLimits::kMaxFileBytes >> 20) + " MiB)");
}

TrackMap readTrackMap(std::string text, const std::string& file) {
    // Tested here too, since text loaded from a file comes straight to this function.
    refuseOversize(text.size(), file);
    std::string error;
    const std::optional<JsonTree> tree = JsonTree::parse(std::move(text), error);
    if (!tree) fail(file, "is not valid JSON (" + error + ")");
    // Must come before the reader, whose way through nested groups is recursive.
    if (tree->depth() > kMostNesting) fail(file, "is nested too deeply to be a Tiled map");
    return Reader(file).read(tree->root());
}

}  // namespace

TrackMap parseTrackMap(std::string_view text, const std::string& file) {
    refuseOversize(text.size(), file);  // before a copy is made
    return readTrackMap(std::string(text), file);
}

namespace {

// Skips the four characters that JSON allows as white space. At the end of the text it returns the
// text's size, so callers must compare before they index.
std::size_t skipSpace(std::string_view t, std::size_t i) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\n' || t[i] == '\r' || t[i] == '\t')) ++i;
    return i;
}

// The end of the string that opens at `i`, or npos.
std::size_t skipString(std::string_view t, std::size_t i) {
    for (++i; i < t.size(); ++i) {
        // Also steps over the character after a backslash, so an escaped quote does not end the
        // string. The result is the place just past the closing quote.
        if (t[i] == '\\')
            ++i;
        else if (t[i] == '"')
            return i + 1;
    }
    return std::string_view::npos;
}

// The end of the value at `i` (strings and nesting followed, nothing else checked), or npos.
std::size_t skipValue(std::string_view t, std::size_t i) {
    if (i >= t.size()) return std::string_view::npos;
    if (t[i] == '"') return skipString(t, i);
    if (t[i] != '{' && t[i] != '[') {
        // A bare number, true, false or null runs up to the next separator; what it says is not
        // checked.
        while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' && t[i] != ' ' &&
               t[i] != '\n' && t[i] != '\r' && t[i] != '\t')
            ++i;
        return i;
    }
    // Both kinds of bracket share one count, so a mismatched pair is not noticed here; the JSON
    // parser deals with that later.
    int depth = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '"') {
            // Strings are passed over whole, so brackets inside them do not count. The step back
            // makes up for the loop's own ++i.
            i = skipString(t, i);
            if (i == std::string_view::npos) return i;
            --i;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// The text of the top-level member `name` (the last, as JsonValue::find takes it), skimmed
// over the rest; nothing when the top level cannot be followed.
std::optional<std::string_view> topLevelMember(std::string_view t, std::string_view name) {
    std::size_t i = skipSpace(t, 0);
    if (i >= t.size() || t[i] != '{') return std::nullopt;
    std::optional<std::string_view> found;
    i = skipSpace(t, i + 1);
    while (i < t.size() && t[i] == '"') {
        const std::size_t keyEnd = skipString(t, i);
        if (keyEnd == std::string_view::npos) return std::nullopt;
        // keyEnd lies past the closing quote, so two quotes come off: a "title" that opens at 10
        // ends at 17, and 17 - 10 - 2 = 5 letters remain.
        const std::string_view key = t.substr(i + 1, keyEnd - i - 2);
        // A name written with escapes is left to the full reader.
        if (key.find('\\') != std::string_view::npos) return std::nullopt;
        i = skipSpace(t, keyEnd);
        if (i >= t.size() || t[i] != ':') return std::nullopt;
        const std::size_t valueStart = skipSpace(t, i + 1);
        const std::size_t valueEnd = skipValue(t, valueStart);
        if (valueEnd == std::string_view::npos) return std::nullopt;
        // Overwritten on each match, which is how the last of several wins.
        if (key == name) found = t.substr(valueStart, valueEnd - valueStart);
        i = skipSpace(t, valueEnd);
        // A missing comma is let through. The loop ends at the first thing that is not a key,
        // normally the closing brace.
        if (i < t.size() && t[i] == ',') i = skipSpace(t, i + 1);
    }
    return found;
}

}  // namespace

std::string readTrackTitle(engine::FileSystem& files, const std::string& file) {
    std::string error;
    const auto text = files.readFile(file, error);
    if (!text) return {};
    // Just this part goes to the JSON parser, so the long point lists of a track are skimmed over
    // and no tree is built for them.
    const auto properties = topLevelMember(*text, "properties");
    if (!properties) return {};
    auto tree = JsonTree::parse(std::string(*properties), error);
    // Reads titles from the list form of properties; in the older object form a track shows up
    // here without one.
    if (!tree || !tree->root().isArray()) return {};
    const JsonValue list = tree->root();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonValue p = list[i];
        if (!p.isObject() || !p.find("name").isString() || p.find("name").string() != "title" ||
            !p.find("value").exists())
            continue;
        const JsonValue value = p.find("value");
        // The first "title" entry with a value settles it, even when that value is not text and
        // the result is empty.
        return value.isString() ? std::string(value.string()) : std::string();
    }
    return {};
}

TrackMap loadTrackMap(engine::FileSystem& files, const std::string& file) {
    std::string error;
    auto text = files.readFile(file, error);
    if (!text)
        fail(file,
             "cannot be read (" + (error.empty() ? std::string("no such file") : error) + ")");
    // Moved rather than copied, as a map can be large; `text` is not used after this.
    return readTrackMap(std::move(*text), file);
}
