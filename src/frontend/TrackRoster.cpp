/*
 * Builds the track list by joining a fixed table with the player's saved results. The row number
 * is also the number in the save keys, so load() walks the table in order and asks the store for
 * each track's values. Missing values fall back to the table's unlocked text, to "false", to zero
 * or to the no-time string.
 */
#include "frontend/TrackRoster.h"

#include "engine/store/KeyValueStore.h"
#include "state/ProgressKeys.h"
#include "state/SaveEncoding.h"
#include "state/TimeString.h"

// A row holds laps, price, unlocked text, three target times and three drift targets. Moving a row
// would attach a player's saved results to a different track, because the keys go by position.
// Only the first track starts unlocked. The array is built on the first call and shared by
// reference afterwards.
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

namespace {

// The fallback is used twice: as the text for an absent key and, parsed, as the default handed to
// the parser along with the stored text.
bool readTruth(engine::KeyValueStore& store, const std::string& key, const char* fallback) {
    return SaveEncoding::parseTruth(store.readText(key, fallback),
                                    SaveEncoding::parseTruth(fallback, false));
}

// A saved best that is not a time string (it can only come from outside) reads as none.
std::string readTime(engine::KeyValueStore& store, const std::string& key) {
    return SaveEncoding::parseTimeString(store.readText(key, TimeString::kNoTime),
                                         TimeString::kNoTime);
}

}  // namespace

std::vector<levels_record> TrackRoster::load(engine::KeyValueStore& store) {
    std::vector<levels_record> levels;
    levels.reserve(kCount);
    for (int n = 0; n < kCount; ++n) {
        const Entry& e = table()[static_cast<std::size_t>(n)];
        std::string bestLap = readTime(store, ProgressKeys::levelBestLapTime(n));
        std::string bestTrack = readTime(store, ProgressKeys::levelBestTrackTime(n));
        const bool open = readTruth(store, ProgressKeys::levelUnlocked(n), e.unlocked);
        const int32_t bestDrift = store.readInt(ProgressKeys::levelBestDriftScore(n), 0);
        // Stars are numbered from 1 in their keys, while tracks are numbered from 0.
        const bool s1 = readTruth(store, ProgressKeys::levelStar(n, 1), "false");
        const bool s2 = readTruth(store, ProgressKeys::levelStar(n, 2), "false");
        const bool s3 = readTruth(store, ProgressKeys::levelStar(n, 3), "false");
        // The arguments follow the record's constructor, not the table: the unlocked flag comes
        // before the price here. Price and best drift are neighbouring integers, so swapping them
        // would still compile.
        levels.emplace_back(std::move(bestLap), std::move(bestTrack), e.laps, open, e.unlockcost,
                            bestDrift, e.time_to_beat_track_b, e.time_to_beat_track_s,
                            e.time_to_beat_track_g, e.drift_track_b, e.drift_track_s,
                            e.drift_track_g, s1, s2, s3);
    }
    return levels;
}
