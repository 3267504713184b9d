/*
 * Defines the static fields that carry the chosen car, the track and the balances between screens,
 * with the value each holds until some code assigns it.
 */
#include "state/passingData.h"

#include "state/TimeString.h"

float passingData::currentcarTopSpeed = 0;
float passingData::currentcarHandling = 0;
float passingData::currentcarTraction = 0;
float passingData::currentcarDamage = 0;
float passingData::currentcarMaxSpeed = 0;
float passingData::currentcarMaxHandling = 0;
float passingData::currentcarMaxTraction = 0;
float passingData::currentcarMaxDamage = 0;
int32_t passingData::car_index = 0;
int32_t passingData::currentLevel = 1;
// Starts at 0, not at SavedBalances::kStartingCash. The upgrade shop spends and saves this field
// directly, so the real balance must be in it before a press there, or 0 would be stored.
int64_t passingData::Cash = 0;
int32_t passingData::Stars = 0;
int32_t passingData::lastusedCar = 0;
int32_t passingData::lastusedLevel = 0;
int32_t passingData::lapstodo = 3;
std::string passingData::best_lap_time = TimeString::kNoTime;
std::string passingData::best_track_time = TimeString::kNoTime;
int32_t passingData::best_drift_score = 0;
bool passingData::currentlevelstar1 = false;
bool passingData::currentlevelstar2 = false;
bool passingData::currentlevelstar3 = false;
// No time is lower than "00:00:00", so a target left at this value cannot be beaten through
// compareTime.
std::string passingData::scoretobeat1 = TimeString::kNoTime;
std::string passingData::scoretobeat2 = TimeString::kNoTime;
std::string passingData::scoretobeat3 = TimeString::kNoTime;

// Keep in step with the definitions above.
void passingData::resetForTests() {
    // Assigned one by one: a field added above but not here would carry its value from one test
    // case into the next.
    currentcarTopSpeed = 0;
    currentcarHandling = 0;
    currentcarTraction = 0;
    currentcarDamage = 0;
    currentcarMaxSpeed = 0;
    currentcarMaxHandling = 0;
    currentcarMaxTraction = 0;
    currentcarMaxDamage = 0;
    car_index = 0;
    currentLevel = 1;
    Cash = 0;
    Stars = 0;
    lastusedCar = 0;
    lastusedLevel = 0;
    lapstodo = 3;
    best_lap_time = TimeString::kNoTime;
    best_track_time = TimeString::kNoTime;
    best_drift_score = 0;
    currentlevelstar1 = false;
    currentlevelstar2 = false;
    currentlevelstar3 = false;
    scoretobeat1 = TimeString::kNoTime;
    scoretobeat2 = TimeString::kNoTime;
    scoretobeat3 = TimeString::kNoTime;
}
