#pragma once

#include <string>
#include <vector>

#include "engine/Vec2.h"

namespace engine {
class FileSystem;
class Screen;
}  // namespace engine

// What a race screen needs to know about the track it was built on.
struct TrackLayout {
    std::string file;            // "tracks/level1.json"
    std::string title;           // the map's name for players ("Green Valley"); may be empty
    engine::Vec2 startPosition;  // world units
    float startAngle = 0;        // degrees, counter-clockwise, 0 with the nose along +y
    float cameraZoom = 1;        // the race camera's zoom on this track
    // The standard race view shows this many world units across its height (a 2-unit car
    // is then about 50 px long on a 720 px screen); a zoom of 2 shows half as many.
    static constexpr float kStandardViewHeight = 28;
    float viewHeight() const { return kStandardViewHeight / cameraZoom; }
    // The racing line: a closed loop of points, from the start round one lap, through
    // the checkpoints in order. The autopilot follows it; the track checker walks it.
    std::vector<engine::Vec2> racingLine;
};

// Reads a Tiled JSON track map through `files` and builds its objects into `screen`: road
// and decoration surfaces, the static walls, the zones "finishLine", "CheckPoint_1".."4",
// "pitstop" (each with `finsh_line`), "damage_N" (`IncurrDamage`) and "sand_N" (`in_sand`).
// Throws engine::ScreenLoadError with a message naming the file and what is wrong.
TrackLayout buildTrack(engine::Screen& screen, engine::FileSystem& files, const std::string& file);
