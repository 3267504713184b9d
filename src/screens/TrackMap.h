#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vec2.h"

namespace engine {
class FileSystem;
}

// A track as the game uses it, read from a Tiled JSON map (assets/tracks/README.md has the
// format). Everything is in world units with y up: one map tile is one world unit.

// A drawn ground surface: its texture names a repeating sprite ("asphalt", "grass", "sand",
// "kerb", "pit", "checker"). Surfaces are drawn in map order, later ones on top.
struct TrackSurface {
    std::string label;  // how errors name the object: `object 7 "road"`
    std::string texture;
    std::vector<engine::Vec2> points;
    float textureScale = 4;  // world units per repeat of the texture
    engine::Color tint;
};

// A barrier: an open line (a Tiled polyline) or a closed loop (a polygon or rectangle).
struct TrackWall {
    std::string label;
    std::vector<engine::Vec2> points;
    bool loop = false;
};

enum class TrackZoneKind {
    Gate,    // "finishLine", "CheckPoint_1".."CheckPoint_4", "pitstop"
    Damage,  // "damage_N"
    Sand,    // "sand_N"
};

// A trigger zone. `centre` is its area centroid and lies inside the shape, so a car put
// there is in the zone; `points` are absolute.
struct TrackZone {
    std::string label;
    std::string name;
    TrackZoneKind kind = TrackZoneKind::Gate;
    engine::Vec2 centre;
    std::vector<engine::Vec2> points;
};

// Decoration drawn from a sprite ("tree", "tyres", "stand", "cone"); it stops nothing.
struct TrackProp {
    std::string label;
    std::string sprite;
    engine::Vec2 position;
    float rotation = 0;  // degrees, counter-clockwise
    float size = 0;      // world units across its longer side; 0: the sprite's own size
};

struct TrackMap {
    std::string file;
    std::string title;
    float cameraZoom = 1;
    std::optional<engine::Color> background;
    engine::Vec2 startPosition;
    float startAngle = 0;                  // degrees, counter-clockwise, 0 with the nose along +y
    std::vector<engine::Vec2> racingLine;  // closed loop, first point near the start
    std::vector<TrackSurface> surfaces;
    std::vector<TrackWall> walls;
    std::vector<TrackZone> zones;
    std::vector<TrackProp> props;

    const TrackZone* zone(std::string_view name) const;
};

// Limits that keep a hostile or mistaken file from eating the machine.
struct TrackMapLimits {
    static constexpr std::size_t kMaxFileBytes = 8u << 20;
    static constexpr std::size_t kMaxObjects = 20000;
    static constexpr std::size_t kMaxPointsPerShape = 10000;
    static constexpr float kMaxCoordinate = 100000;  // world units from the origin
    // What the physics world may be asked to hold: wall segments in all, and pairs of
    // shapes (wall segments and zones) whose bounds overlap, which the physics engine's
    // first step pairs up one by one. Each wall is made twice (once each way), and both
    // count. About fifteen times the busiest shipped track (4664 and 12496).
    static constexpr std::size_t kMaxWallSegments = 64000;
    static constexpr std::size_t kMaxOverlappingPairs = 200000;
    // Points of a wall closer than this merge into one in the physics engine.
    static constexpr float kMinPointSpacing = 0.005f;
};

// The zones every track has exactly once.
inline constexpr const char* kTrackGateNames[] = {"finishLine",   "CheckPoint_1", "CheckPoint_2",
                                                  "CheckPoint_3", "CheckPoint_4", "pitstop"};

// Parses the text of a map. Throws engine::ScreenLoadError("<file>: <what is wrong>"),
// naming the object where there is one.
TrackMap parseTrackMap(std::string_view json, const std::string& file);
// Reads `file` (relative to the asset root) and parses it; a missing file throws the same
// way.
TrackMap loadTrackMap(engine::FileSystem& files, const std::string& file);
// The map's "title" property alone, read without building or checking the rest of the map
// (the track select shows every track's); empty when the file or its properties cannot be
// read. A map that is broken elsewhere still names itself: its race screen says what is wrong.
std::string readTrackTitle(engine::FileSystem& files, const std::string& file);

// Plane geometry the loader, the builder and the checker share.
namespace trackgeom {
float signedArea(const std::vector<engine::Vec2>& polygon);  // > 0 counter-clockwise
engine::Vec2 centroid(const std::vector<engine::Vec2>& polygon);
bool contains(const std::vector<engine::Vec2>& polygon, engine::Vec2 point);
bool segmentsCross(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d);
float distanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b);
// Index pair of two non-neighbouring edges that cross, if the closed polygon does.
std::optional<std::pair<int, int>> selfCrossing(const std::vector<engine::Vec2>& polygon);
// How many points of a wall stay apart once points closer than kMinPointSpacing to the
// last one kept merge (as the physics engine merges them).
std::size_t distinctWallPoints(const TrackWall& wall);
// Why a wall would vanish in the physics world (its points collapse together), or "".
std::string collapsedWallProblem(const TrackWall& wall);
// What the map's walls and zones cost the physics world; counting the overlapping pairs
// stops a little past `pairLimit`, so a hostile map costs no more to measure than that.
struct PhysicsCost {
    std::size_t wallSegments = 0;
    std::size_t overlappingPairs = 0;
};
PhysicsCost physicsCost(const TrackMap& map, std::size_t pairLimit);
// Why the map costs the physics world too much to build, or "".
std::string physicsCostProblem(const TrackMap& map);
}  // namespace trackgeom
