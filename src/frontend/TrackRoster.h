#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "frontend/levels_record.h"

namespace engine {
class KeyValueStore;
}

// The sixteen tracks: laps, price in stars, target times and drift targets, and the roster
// as the saved progress makes it. Track n is raced on the screen "Level " + (n + 1).
class TrackRoster {
  public:
    TrackRoster() = delete;

    struct Entry {
        int32_t laps;
        int32_t unlockcost;
        const char* unlocked;  // default text of the track's unlocked key
        const char* time_to_beat_track_b;
        const char* time_to_beat_track_s;
        const char* time_to_beat_track_g;
        int32_t drift_track_b;
        int32_t drift_track_s;
        int32_t drift_track_g;
    };
    static constexpr int kCount = 16;
    static const std::array<Entry, kCount>& table();

    // Track n from 0 to 15 in order: saved bests, unlocked flag, best drift score and stars
    // (defaults when absent) with the table's laps, cost and targets. Saved results are
    // taken as they stand: a best under a target does not set its star.
    static std::vector<levels_record> load(engine::KeyValueStore& store);
};
