/*
 * Joins a fixed table of track data with the player's saved results into one levels_record per
 * track. The same index n picks the table row and the store keys, so row order is part of the save
 * format: moving a row would give its track another track's results, stars and unlocked state.
 */
#include "frontend/TrackRoster.h"

#include "engine/store/KeyValueStore.h"
#include "state/ProgressKeys.h"
#include "state/SaveEncoding.h"
#include "state/TimeString.h"

// Built on the first call and kept for the whole run, so the returned reference stays valid. Rows
// follow Entry's field order: the third row is track 2, raced on "Level 3", with 2 laps, a price
// of 3 and targets of 42, 37 and 32 seconds.
const std::array<TrackRoster::Entry, TrackRoster::kCount>& TrackRoster::table() {
    // Track 7's second target really is written with one minute digit.
    static const std::array<Entry, kCount> tracks{{
        {3, 0, "true", "01:00:00", "00:42:00", "00:25:00", 3000, 7000, 11000},
        {3, 1, "false", "00:50:00", "00:37:00", "00:28:00", 6000, 9000, 13000},
        {2, 3, "false", "00:42:00", "00:37:00", "00:32:00", 9000, 8000, 16000},
        {1, 2, "false", "00:07:00", "00:05:00", "00:03:00", 9000, 12000, 15000},
        {4, 2, "false", "01:30:00", "01:18:00", "01:09:00", 3000, 7000, 11000},
        {4, 2, "false", "01:16:00", "01:07:00", "00:59:00", 3000, 7000, 11000},
        {1, 2, "false", "00:14:00", "00:11:00", "00:08:00", 3000, 7000, 11000},
        {3, 3, "false", "01:00:00", "0:50:00", "00:38:00", 3000, 7000, 11000},
        {4, 3, "false", "01:45:00", "01:29:00", "01:20:00", 3000, 7000, 11000},
        {2, 2, "false", "01:00:00", "00:52:00", "00:44:00", 3000, 7000, 11000},
        {1, 1, "false", "00:33:00", "00:25:00", "00:17:00", 3000, 7000, 11000},
        {3, 2, "false", "01:55:00", "01:45:00", "01:30:00", 3000, 7000, 11000},
        {4, 1, "false", "01:45:00", "01:25:00", "01:10:00", 3000, 7000, 11000},
        {4, 2, "false", "01:45:00", "01:25:00", "01:10:00", 3000, 7000, 11000},
        {3, 2, "false", "01:45:00", "01:25:00", "01:10:00", 3000, 7000, 11000},
        {3, 2, "false", "01:25:00", "01:09:00", "01:00:00", 3000, 7000, 11000},
    }};
    return tracks;
}

std::vector<levels_record> TrackRoster::load(engine::KeyValueStore& store) {
    std::vector<levels_record> levels;
    levels.reserve(kCount);
    for (int n = 0; n < kCount; ++n) {
        const Entry& e = table()[static_cast<std::size_t>(n)];
        std::string bestLap = ProgressKeys::levelBestLapTime(n).read(store);
        std::string bestTrack = ProgressKeys::levelBestTrackTime(n).read(store);
        // The table's text only supplies the default, and a saved flag overrides it. With nothing
        // saved, track 0 is open and the other fifteen are closed.
        const bool open =
            ProgressKeys::levelUnlocked(n).read(store, SaveEncoding::parseTruth(e.unlocked, false));
        const int32_t bestDrift = ProgressKeys::levelBestDriftScore(n).read(store);
        // Stars are numbered from 1 in their keys, while tracks are numbered from 0.
        const bool s1 = ProgressKeys::levelStar(n, 1).read(store);
        const bool s2 = ProgressKeys::levelStar(n, 2).read(store);
        const bool s3 = ProgressKeys::levelStar(n, 3).read(store);
        // Neighbouring arguments share a type, so a swapped pair would still compile; the order
        // must match the levels_record constructor, with targets running b, s, g. The two best
        // times are moved from and must not be used after this.
        levels.emplace_back(std::move(bestLap), std::move(bestTrack), e.laps, open, e.unlockcost,
                            bestDrift, e.time_to_beat_track_b, e.time_to_beat_track_s,
                            e.time_to_beat_track_g, e.drift_track_b, e.drift_track_s,
                            e.drift_track_g, s1, s2, s3);
    }
    return levels;
}
