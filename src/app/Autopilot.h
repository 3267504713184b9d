#pragma once

#include <string>
#include <vector>

#include "engine/Vec2.h"

namespace engine {
class Engine;
}
class CarController;

// Drives the race car of the active race screen round its track's racing line with the
// four pedal flags a player has (accelerator, brake, left, right), set once per physics
// step from the engine's physics-step hook. It never moves the car itself.
class Autopilot {
  public:
    // `racingLine`: the track's closed loop, in lap order.
    Autopilot(engine::Engine& engine, std::vector<engine::Vec2> racingLine);
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // Chooses the pedals for the coming physics step. The hook calls it; tests may too.
    void step(CarController& car);
    // A hash of the car's pose and velocity at every step the hook saw, in order: two runs
    // that agree on it drove the same race to the last bit.
    unsigned long long traceHash() const { return traceHash_; }

  private:
    int nearestAhead(engine::Vec2 position) const;
    engine::Vec2 pointAhead(int from, engine::Vec2 position, float distance) const;
    float allowedSpeed(int from, float speed, float turnRate, float brakeDecel) const;

    engine::Engine& engine_;
    std::vector<engine::Vec2> line_;
    std::vector<float> curvature_;  // per point, absolute, 1 / world units
    std::vector<float> stepIn_;     // per point, the length of the segment that ends there
    int index_ = -1;                // nearest point on the line, followed round the lap
    float stuckFor_ = 0;            // seconds spent crawling while the race runs
    float reverseFor_ = 0;          // seconds of backing out left
    unsigned long long traceHash_ = 14695981039346656037ull;  // FNV-1a offset basis
};

// The car a race is driven with: index (its sprite) and four figures.
struct AutopilotCar {
    int index = 0;
    float speed = 16, handling = 20, traction = 20, damage = 40;
};

struct AutopilotResult {
    bool finished = false;
    bool wrecked = false;
    std::string raceTime;  // the race's time string at the finish ("" when not finished)
    float seconds = 0;     // the same in seconds
    int laps = 0;          // counted laps
    std::string problem;   // why it did not finish
    unsigned long long traceHash = 0;  // Autopilot::traceHash() at the end of the race
};

// Loads the race screen "Level <level>" with `car` in the hand-over record, drives it to
// the finish (or until `limitSeconds` of race time), headless and as fast as the machine
// goes. The engine's active screen stays the race screen afterwards.
AutopilotResult driveRace(engine::Engine& engine, int level, const AutopilotCar& car,
                          float limitSeconds = 600);

// Stock and fully upgraded figures of a car of the roster.
AutopilotCar stockCar(int index);
AutopilotCar maxedCar(int index);
// Hands the car and track `level`'s laps and targets over to the race, as the menus would.
void handOverRace(int level, const AutopilotCar& car);
