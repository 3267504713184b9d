#pragma once

#include <cstdint>
#include <string>

#include "state/SavedKey.h"

// Every key of the saved progress, declared in one place with its encoding and default, so
// that no screen spells a key, its kind or its default by hand. i is a car index 0 to 7 and
// n a track index 0 to 15, written in decimal without leading zeros: "car3speed",
// "level12star2". Read and write through the key: ProgressKeys::stars().read(store).
class ProgressKeys {
  public:
    ProgressKeys() = delete;

    static SavedKey<int64_t> cash();
    static SavedKey<int32_t> stars();
    static SavedKey<float> lastCarSelectPosition();
    static SavedKey<int32_t> lastCarUsed();
    static SavedKey<int32_t> lastLevelUsed();
    // The panel slider of the track-select screen; their defaults are the slider's fields
    // as it is created, given to read().
    static SavedKey<bool> check();
    static SavedKey<bool> check1();
    static SavedKey<bool> check2();
    static SavedKey<int32_t> count();

    // The figures' defaults are the car's stock figures of the roster, given to read().
    static SavedKey<int32_t> carSpeed(int i);
    // Holds the handling figure: no key holds an acceleration of its own.
    static SavedKey<int32_t> carAcceleration(int i);
    static SavedKey<int32_t> carTraction(int i);
    static SavedKey<int32_t> carDamage(int i);
    static SavedKey<bool> carUnlocked(int i);
    static SavedKey<int32_t> carEngineLevel(int i);
    static SavedKey<int32_t> carHandlingLevel(int i);
    static SavedKey<int32_t> carTractionLevel(int i);
    static SavedKey<int32_t> carDamageLevel(int i);

    static SavedKey<std::string> levelBestLapTime(int n);
    static SavedKey<std::string> levelBestTrackTime(int n);
    static SavedKey<bool> levelUnlocked(int n);
    static SavedKey<int32_t> levelBestDriftScore(int n);
    // star is 1, 2 or 3.
    static SavedKey<bool> levelStar(int n, int star);

    // Whether the race shows the ghost, and whether the game makes any sound: 1 or 0.
    static SavedKey<int32_t> ghostShown();
    static SavedKey<int32_t> soundOn();

    // The record of the run that set the track's best time (a store record, not an entry).
    static std::string levelGhost(int n);
};
