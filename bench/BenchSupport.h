#pragma once

// What the benchmarks share: a headless game, a race made ready to drive, the busiest
// track, and a drive of the autopilot recorded step by step so that a timed run can
// replay the very same race without the autopilot's own cost.

#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/Game.h"
#include "engine/Vec2.h"

class CarController;

namespace bench {

// The headless game on the in-memory store, saying nothing on stderr.
Game::Options headlessOptions();

// Fills the hand-over record as the track-select screen does before it loads the race.
void prepareRace(int level, const AutopilotCar& car);

// The car every race benchmark drives: the starting car fully upgraded, so it is fast
// enough to slide through the bends.
AutopilotCar benchCar();

// The race track whose world holds the most fixtures (walls, zones, the car), found by
// building each race screen once. The answer is kept for the rest of the run.
int busiestTrack();
// The race track with the largest map file: the longest parse, so the slowest to load.
int largestTrack();
int fixtureCount(engine::Engine& engine);

// Runs 1/60 s frames until the countdown is over and the race runs. False if it never does.
bool runCountdown(engine::Engine& engine);

// One physics step of a running race as the autopilot drove it.
struct RecordedStep {
    bool accel = false, brake = false, left = false, right = false;
    engine::Vec2 velocity;      // the car body's, as the game's step left it for the world
    float angularVelocity = 0;  // degrees a second
    bool drifting = false;
};

// Loads "Level <level>", runs the countdown and lets the autopilot drive the race step by
// step (no frames) to its end or `maxSteps`, recording each step. The screen is left as
// the race ended.
std::vector<RecordedStep> recordDrive(Game& game, int level, int maxSteps);

// The race's racing line, as the autopilot follows it.
std::vector<engine::Vec2> racingLine(Game& game, int level);

// The race screen's controller, or null.
CarController* raceController(Game& game);

// Peak resident memory of this process so far, in bytes (VmHWM).
long peakResidentBytes();

}  // namespace bench
