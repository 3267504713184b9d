#pragma once

#include <string>

// Every key of the saved progress, built in one place so that no screen spells one by
// hand. i is a car index 0 to 7 and n a track index 0 to 15, written in decimal without
// leading zeros: "car3speed", "level12star2".
class ProgressKeys {
public:
    ProgressKeys() = delete;

    static std::string cash();
    static std::string stars();
    static std::string lastCarSelectPosition();
    static std::string lastCarUsed();
    static std::string lastLevelUsed();
    // The panel slider of the track-select screen.
    static std::string check();
    static std::string check1();
    static std::string check2();
    static std::string count();

    static std::string carSpeed(int i);
    // Holds the handling figure: no key holds an acceleration of its own.
    static std::string carAcceleration(int i);
    static std::string carTraction(int i);
    static std::string carDamage(int i);
    static std::string carUnlocked(int i);
    static std::string carEngineLevel(int i);
    static std::string carHandlingLevel(int i);
    static std::string carTractionLevel(int i);
    static std::string carDamageLevel(int i);

    static std::string levelBestLapTime(int n);
    static std::string levelBestTrackTime(int n);
    static std::string levelUnlocked(int n);
    static std::string levelBestDriftScore(int n);
    // star is 1, 2 or 3.
    static std::string levelStar(int n, int star);

    // The record of the run that set the track's best time (a store record, not an entry).
    static std::string levelGhost(int n);
    // Whether the race shows the ghost, and whether the game makes any sound: 1 or 0.
    static std::string ghostShown();
    static std::string soundOn();
};
