#pragma once

#include <cstdint>
#include <string>

// One track: its laps, price in stars, three target times and drift targets, and the
// player's results on it. A plain record, rebuilt from the saved progress each time the
// track-select screen starts. Times are time strings ("00:42:00").
class levels_record {
  public:
    levels_record(std::string bestLap, std::string bestTrack, int32_t lapCount, bool open,
                  int32_t cost, int32_t bestDrift, std::string targetB, std::string targetS,
                  std::string targetG, int32_t driftB, int32_t driftS, int32_t driftG,
                  bool firstStar, bool secondStar, bool thirdStar);

    std::string best_lap_time = "00:00:00";
    std::string best_track_time = "00:00:00";
    // Race times to beat for the first (slowest), second and third (fastest) star.
    std::string time_to_beat_track_b = "01:00:00";
    std::string time_to_beat_track_s = "00:45:00";
    std::string time_to_beat_track_g = "00:30:00";
    // Drift-score targets: carried only, nothing hands them to the race.
    int32_t drift_track_b = 3000;
    int32_t drift_track_s = 8000;
    int32_t drift_track_g = 11000;
    bool star1 = false;
    bool star2 = false;
    bool star3 = false;
    int32_t best_drift_score = 0;
    int32_t laps = 3;
    bool unlocked = false;
    // Stars needed to unlock; the race button sells the track for the same number in cash.
    int32_t unlockcost = 12000;
    int32_t damage = 200;  // kept as the record has always had it; nothing reads it

    // Properties: each reads and writes the field of the same meaning.
    std::string& Best_Lap_Time() { return best_lap_time; }
    const std::string& Best_Lap_Time() const { return best_lap_time; }
    std::string& Best_track_time() { return best_track_time; }
    const std::string& Best_track_time() const { return best_track_time; }
    int32_t& Laps() { return laps; }
    int32_t Laps() const { return laps; }
    int32_t& unlockCost() { return unlockcost; }
    int32_t unlockCost() const { return unlockcost; }
    bool& Unlocked() { return unlocked; }
    bool Unlocked() const { return unlocked; }
    std::string& time_To_beat_track_b() { return time_to_beat_track_b; }
    const std::string& time_To_beat_track_b() const { return time_to_beat_track_b; }
    std::string& time_To_beat_track_s() { return time_to_beat_track_s; }
    const std::string& time_To_beat_track_s() const { return time_to_beat_track_s; }
    std::string& time_To_beat_track_g() { return time_to_beat_track_g; }
    const std::string& time_To_beat_track_g() const { return time_to_beat_track_g; }
    bool& Star1() { return star1; }
    bool Star1() const { return star1; }
    bool& Star2() { return star2; }
    bool Star2() const { return star2; }
    bool& Star3() { return star3; }
    bool Star3() const { return star3; }
};
