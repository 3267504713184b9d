/*
 * Builds the descriptor of each saved value from its key text, encoding and default, without
 * touching a store. Car and track keys put the index between a fixed prefix and a suffix. The
 * texts are part of the save format: an entry saved under an old spelling is not found under a new
 * one.
 */
#include "state/ProgressKeys.h"

#include "state/TimeString.h"

namespace {

// The index is not checked: 9 gives a well-formed "car9speed" that belongs to no car.
std::string carKey(int i, const char* suffix) {
    return "car" + std::to_string(i) + suffix;
}
std::string levelKey(int n, const char* suffix) {
    return "level" + std::to_string(n) + suffix;
}

using E = KeyEncoding;

}  // namespace

// name, encoding, default
SavedKey<int64_t> ProgressKeys::cash() {
    return {"cash", E::Cash, 15000};
}
SavedKey<int32_t> ProgressKeys::stars() {
    return {"stars", E::Integer, 0};
}
SavedKey<float> ProgressKeys::lastCarSelectPosition() {
    return {"lastcarselectposition", E::GeneralFloat, 0.0f};
}
SavedKey<int32_t> ProgressKeys::lastCarUsed() {
    return {"lastcarused", E::Decimal, 0};
}
SavedKey<int32_t> ProgressKeys::lastLevelUsed() {
    return {"lastlevelused", E::Decimal, 0};
}
SavedKey<bool> ProgressKeys::check() {
    return {"check", E::Truth, false};
}
SavedKey<bool> ProgressKeys::check1() {
    return {"check1", E::Truth, true};
}
SavedKey<bool> ProgressKeys::check2() {
    return {"check2", E::Truth, false};
}
SavedKey<int32_t> ProgressKeys::count() {
    return {"count", E::Integer, 0};
}

SavedKey<int32_t> ProgressKeys::carSpeed(int i) {
    return {carKey(i, "speed"), E::Integer, 0};
}
SavedKey<int32_t> ProgressKeys::carAcceleration(int i) {
    return {carKey(i, "acceleration"), E::Integer, 0};
}
SavedKey<int32_t> ProgressKeys::carTraction(int i) {
    return {carKey(i, "traction"), E::Integer, 0};
}
SavedKey<int32_t> ProgressKeys::carDamage(int i) {
    return {carKey(i, "damage"), E::Integer, 0};
}
SavedKey<bool> ProgressKeys::carUnlocked(int i) {
    return {carKey(i, "unlocked"), E::Truth, false};
}
SavedKey<int32_t> ProgressKeys::carEngineLevel(int i) {
    // Upgrade levels start at 1, not 0. They use Decimal where the figures use Integer; both carry
    // int32_t, so the compiler does not notice a swap.
    return {carKey(i, "enginelevel"), E::Decimal, 1};
}
SavedKey<int32_t> ProgressKeys::carHandlingLevel(int i) {
    return {carKey(i, "handlinglevel"), E::Decimal, 1};
}
SavedKey<int32_t> ProgressKeys::carTractionLevel(int i) {
    return {carKey(i, "tractionlevel"), E::Decimal, 1};
}
SavedKey<int32_t> ProgressKeys::carDamageLevel(int i) {
    return {carKey(i, "damagelevel"), E::Decimal, 1};
}

SavedKey<std::string> ProgressKeys::levelBestLapTime(int n) {
    return {levelKey(n, "best_lap_time"), E::TimeString, TimeString::kNoTime};
}
SavedKey<std::string> ProgressKeys::levelBestTrackTime(int n) {
    return {levelKey(n, "best_track_time"), E::TimeString, TimeString::kNoTime};
}
SavedKey<bool> ProgressKeys::levelUnlocked(int n) {
    // Track 0 alone is open by default, which gives a new player somewhere to race; carUnlocked
    // has no such exception for car 0.
    return {levelKey(n, "unlocked"), E::Truth, n == 0};
}
SavedKey<int32_t> ProgressKeys::levelBestDriftScore(int n) {
    return {levelKey(n, "best_drift_score"), E::Integer, 0};
}
SavedKey<bool> ProgressKeys::levelStar(int n, int star) {
    // Both arguments are plain ints, so order matters: (12, 2) gives "level12star2", while (2, 12)
    // compiles and gives "level2star12".
    return {levelKey(n, "star") + std::to_string(star), E::Truth, false};
}

SavedKey<int32_t> ProgressKeys::ghostShown() {
    return {"ghost_shown", E::Integer, 1};
}
SavedKey<int32_t> ProgressKeys::soundOn() {
    return {"sound_on", E::Integer, 1};
}

// A bare name with no encoding or default, so the caller must deal with a missing record itself.
std::string ProgressKeys::levelGhost(int n) {
    return levelKey(n, "ghost");
}
