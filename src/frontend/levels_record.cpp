/*
 * Fills one track record from its table values and saved results. The strings arrive by value and
 * are moved into the fields, which avoids a second copy.
 */
#include "frontend/levels_record.h"

#include <utility>

levels_record::levels_record(std::string bestLap, std::string bestTrack, int32_t lapCount,
                             bool open, int32_t cost, int32_t bestDrift, std::string targetB,
                             std::string targetS, std::string targetG, int32_t driftB,
                             int32_t driftS, int32_t driftG, bool firstStar, bool secondStar,
                             bool thirdStar) {
    // These assignments replace the defaults declared in the class. damage has no parameter, so it
    // keeps its default of 200.
    best_lap_time = std::move(bestLap);
    best_track_time = std::move(bestTrack);
    laps = lapCount;
    unlocked = open;
    unlockcost = cost;
    best_drift_score = bestDrift;
    time_to_beat_track_b = std::move(targetB);
    time_to_beat_track_s = std::move(targetS);
    time_to_beat_track_g = std::move(targetG);
    drift_track_b = driftB;
    drift_track_s = driftS;
    drift_track_g = driftG;
    star1 = firstStar;
    star2 = secondStar;
    star3 = thirdStar;
}
