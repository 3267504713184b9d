#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vec2.h"

// A recorded race: the car's pose at every physics step from "GO!" to the finish, the car
// it was driven with and the track. It is kept as bytes in the store and trusted only
// after every check below: a damaged or doctored run is refused, never replayed.
class GhostRun {
  public:
    struct Pose {
        engine::Vec2 position;
        float rotation = 0.0f;  // degrees, counter-clockwise
    };

    // The longest run kept: a race longer than this has no ghost.
    static constexpr std::size_t kMostPoses = 15 * 60 * 50;
    // Farther than this between two steps is no car's motion, even sliding on through a pause.
    static constexpr float kLongestStep = 60.0f;

    GhostRun() = default;
    GhostRun(int carIndex, int trackIndex, float step)
        : carIndex_(carIndex), trackIndex_(trackIndex), step_(step) {}

    int carIndex() const { return carIndex_; }
    int trackIndex() const { return trackIndex_; }
    float step() const { return step_; }
    const std::vector<Pose>& poses() const { return poses_; }
    // Seconds from the first pose to the last.
    float duration() const;

    // Makes room for the longest run, so adding poses during a race never allocates.
    void reserveForRace() { poses_.reserve(kMostPoses); }
    void clear() { poses_.clear(); }
    // False (and the pose dropped) once the run is at its longest.
    bool add(Pose pose);
    bool full() const { return poses_.size() >= kMostPoses; }

    // The pose at `seconds` from the start, between the two poses around it; before the
    // start the first, after the end the last. The run must hold a pose.
    Pose poseAt(float seconds) const;

    std::string encode() const;
    // The run of these bytes, or why they cannot be one. `trackIndex` is the track the run
    // must belong to, `bestSeconds` the saved best time it must agree with.
    struct Decoded;
    static Decoded decode(std::string_view bytes, int trackIndex, float bestSeconds);

  private:
    int carIndex_ = 0;
    int trackIndex_ = 0;
    float step_ = 0.02f;
    std::vector<Pose> poses_;
};

struct GhostRun::Decoded {
    std::optional<GhostRun> run;
    std::string problem;  // for the player: "it is damaged"
};
