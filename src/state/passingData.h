#pragma once

#include <cstdint>
#include <string>

// The hand-over record: the one piece of game state that lives through a change of screen.
// Static fields only, read and written directly; never instantiated, never saved itself.
// A screen that changes a value which must persist writes its saved key right after.
class passingData {
  public:
    passingData() = delete;

    // The chosen car: its four figures and their upper limits, as floats.
    static float currentcarTopSpeed;
    static float currentcarHandling;
    static float currentcarTraction;
    static float currentcarDamage;
    static float currentcarMaxSpeed;
    static float currentcarMaxHandling;
    static float currentcarMaxTraction;
    static float currentcarMaxDamage;
    static int32_t car_index;
    // Track index plus 1, as in the race screens' names.
    static int32_t currentLevel;
    // Whole dollars: a float would lose dollars from about $16.7M.
    static int64_t Cash;
    static int32_t Stars;
    static int32_t lastusedCar;
    static int32_t lastusedLevel;
    // The chosen track's laps, bests, stars already earned and target times.
    static int32_t lapstodo;
    static std::string best_lap_time;
    static std::string best_track_time;
    static int32_t best_drift_score;
    static bool currentlevelstar1;
    static bool currentlevelstar2;
    static bool currentlevelstar3;
    static std::string scoretobeat1;
    static std::string scoretobeat2;
    static std::string scoretobeat3;

    // Test hook only, never called by the game: puts every field back to the value a run
    // starts with, so each test case starts as a fresh run would.
    static void resetForTests();
};
