#pragma once

#include <string>
#include <vector>

namespace engine {
class FileSystem;
}
struct TrackMap;

// What a track must satisfy beyond reading cleanly, checked on a grid of the track:
// - the walls are closed: a car at the start cannot reach the edge of the map, and the
//   finish line and the checkpoints seal the lap into separate stretches, so no gap lets a
//   car get past one of them without entering it;
// - the start is on the road, facing the way of the lap, behind the finish line and
//   clear of every gate, so the first crossing needs a full chain;
// - along the racing line the gates come finishLine, CheckPoint_1 .. CheckPoint_4, each
//   deep enough that a fast car cannot jump it, and the line stays clear of the walls;
// - every zone can be reached by the car.
// Each problem reads "<file>: <object>: <what is wrong>".
struct TrackCheck {
    std::string file;
    std::vector<std::string> problems;
    bool ok() const { return problems.empty(); }
};

class TrackChecker {
  public:
    // Grid cell size, and how far a car's centre stays from a wall line (under half the
    // car's width, so a gap narrower than a car may still count as open: the safe side).
    static constexpr float kCell = 0.25f;
    static constexpr float kWallClearance = 0.3f;
    static constexpr float kMinGateDepth = 1.0f;

    static TrackCheck check(const TrackMap& map);
    // Reads and checks; a file that does not read is one problem.
    static TrackCheck checkFile(engine::FileSystem& files, const std::string& file);
};
