#include "state/ProgressKeys.h"

namespace {

std::string carKey(int i, const char* suffix) { return "car" + std::to_string(i) + suffix; }
std::string levelKey(int n, const char* suffix) { return "level" + std::to_string(n) + suffix; }

}  // namespace

std::string ProgressKeys::cash() { return "cash"; }
std::string ProgressKeys::stars() { return "stars"; }
std::string ProgressKeys::lastCarSelectPosition() { return "lastcarselectposition"; }
std::string ProgressKeys::lastCarUsed() { return "lastcarused"; }
std::string ProgressKeys::lastLevelUsed() { return "lastlevelused"; }
std::string ProgressKeys::check() { return "check"; }
std::string ProgressKeys::check1() { return "check1"; }
std::string ProgressKeys::check2() { return "check2"; }
std::string ProgressKeys::count() { return "count"; }

std::string ProgressKeys::carSpeed(int i) { return carKey(i, "speed"); }
std::string ProgressKeys::carAcceleration(int i) { return carKey(i, "acceleration"); }
std::string ProgressKeys::carTraction(int i) { return carKey(i, "traction"); }
std::string ProgressKeys::carDamage(int i) { return carKey(i, "damage"); }
std::string ProgressKeys::carUnlocked(int i) { return carKey(i, "unlocked"); }
std::string ProgressKeys::carEngineLevel(int i) { return carKey(i, "enginelevel"); }
std::string ProgressKeys::carHandlingLevel(int i) { return carKey(i, "handlinglevel"); }
std::string ProgressKeys::carTractionLevel(int i) { return carKey(i, "tractionlevel"); }
std::string ProgressKeys::carDamageLevel(int i) { return carKey(i, "damagelevel"); }

std::string ProgressKeys::levelBestLapTime(int n) { return levelKey(n, "best_lap_time"); }
std::string ProgressKeys::levelBestTrackTime(int n) { return levelKey(n, "best_track_time"); }
std::string ProgressKeys::levelUnlocked(int n) { return levelKey(n, "unlocked"); }
std::string ProgressKeys::levelBestDriftScore(int n) { return levelKey(n, "best_drift_score"); }
std::string ProgressKeys::levelStar(int n, int star) {
    return levelKey(n, "star") + std::to_string(star);
}

std::string ProgressKeys::levelGhost(int n) { return levelKey(n, "ghost"); }
std::string ProgressKeys::ghostShown() { return "ghost_shown"; }
std::string ProgressKeys::soundOn() { return "sound_on"; }
