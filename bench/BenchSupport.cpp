/*
 * Builds headless games, picks out the tracks worth measuring and captures drives for the timed
 * benchmarks. A race is set up in a fixed order: prepareRace fills the static passingData, the
 * race screen is loaded, runCountdown advances frames until Game_Playing is set, and only then
 * does recordDrive take single physics steps. passingData belongs to the whole process, so the
 * latest prepareRace decides what it holds. The two track searches each build a Game of their own
 * and cache the answer.
 */
#include "BenchSupport.h"

#include <box2d/box2d.h>

#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "frontend/TrackRoster.h"
#include "race/CarController.h"
#include "screens/RaceScreen.h"
#include "screens/TrackMap.h"
#include "state/TimeString.h"
#include "state/passingData.h"

namespace bench {

Game::Options headlessOptions() {
    Game::Options o;
    o.inMemory = true;
    o.echoNotices = false;
    return o;
}

void prepareRace(int level, const AutopilotCar& car) {
    // Goes first, so that the values set below stand whatever it left in those fields.
    handOverRace(level, car);
    // As the track-select screen leaves them for a track never raced.
    passingData::best_lap_time = TimeString::kNoTime;
    passingData::best_track_time = TimeString::kNoTime;
    passingData::best_drift_score = 0;
}

AutopilotCar benchCar() {
    return maxedCar(0);
}

int fixtureCount(engine::Engine& engine) {
    if (engine.activeScreen() == nullptr) return 0;
    int count = 0;
    for (b2Body* b = engine.activeScreen()->physics().raw().GetBodyList(); b != nullptr;
         b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) ++count;
    return count;
}

// The first call runs prepareRace for the levels in turn and so overwrites passingData; call this
// before preparing a race of your own.
int busiestTrack() {
    static int busiest = [] {
        Game game(headlessOptions());
        // Starting at -1 lets the first screen that loads win even with no fixtures. On a tie the
        // lower level stays, and if no screen loads the answer is 1.
        int best = 1, most = -1;
        for (int level = 1; level <= RaceScreen::kCount; ++level) {
            prepareRace(level, benchCar());
            if (!game.engine().loadScreenNow(RaceScreen::name(level))) continue;
            const int count = fixtureCount(game.engine());
            if (count > most) {
                most = count;
                best = level;
            }
        }
        return best;
    }();
    return busiest;
}

int largestTrack() {
    static int largest = [] {
        Game game(headlessOptions());
        int best = 1;
        // A file has to be larger than 0 bytes to win, so unreadable and empty files are passed
        // over, with level 1 as the fallback.
        std::size_t most = 0;
        for (int level = 1; level <= RaceScreen::kCount; ++level) {
            std::string error;
            const auto text = game.engine().files().readFile(RaceScreen::trackFile(level), error);
            if (text && text->size() > most) {
                most = text->size();
                best = level;
            }
        }
        return best;
    }();
    return largest;
}

bool runCountdown(engine::Engine& engine) {
    // 600 frames of 1/60 s allow ten seconds of game time. The controller is looked up afresh
    // after each frame, so it may appear late.
    for (int frame = 0; frame < 10 * 60; ++frame) {
        engine.frame(1.0f / 60.0f);
        if (CarController* car = CarController::find(engine); car != nullptr && car->Game_Playing)
            return true;
    }
    return false;
}

CarController* raceController(Game& game) {
    return CarController::find(game.engine());
}

std::vector<engine::Vec2> racingLine(Game& game, int level) {
    return loadTrackMap(game.engine().files(), RaceScreen::trackFile(level)).racingLine;
}

// Returns an empty list when the screen does not load or the countdown does not end.
std::vector<RecordedStep> recordDrive(Game& game, int level, int maxSteps) {
    std::vector<RecordedStep> steps;
    engine::Engine& engine = game.engine();
    prepareRace(level, benchCar());
    if (!engine.loadScreenNow(RaceScreen::name(level)) || !runCountdown(engine)) return steps;
    CarController* car = raceController(game);
    engine::RigidBody* body = car->gameObject().body();
    Autopilot pilot(engine, racingLine(game, level));
    // The pedals the autopilot chooses now are the ones the next step drives with; the
    // body's velocity now is what the world is about to integrate.
    engine.setPhysicsStepHook([&] {
        RecordedStep s;
        s.velocity = body->velocity();
        s.angularVelocity = body->angularVelocity();
        // Taken before the autopilot acts, so it describes the same moment as the velocities
        // above.
        s.drifting = car->RightVelocity().length() > car->MaxStickyVelocity;
        pilot.step(*car);
        s.accel = car->accelDown;
        s.brake = car->brakeDown;
        s.left = car->leftDown;
        s.right = car->rightDown;
        steps.push_back(s);
    });
    // The loop below counts recorded steps, so it relies on the hook adding one during stepPhysics
    // to reach maxSteps.
    steps.reserve(std::size_t(maxSteps));
    while (car->Game_Playing && int(steps.size()) < maxSteps) engine.stepPhysics();
    // The hook holds references to this function's locals and must be gone before they are.
    engine.setPhysicsStepHook(nullptr);
    return steps;
}

// The line gives kilobytes: "VmHWM: 2048 kB" is cut after its six-character key, stol skips the
// blanks and stops at the unit, and 2048 * 1024 gives 2097152. The result is -1 if there is no
// such line.
long peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) * 1024;
    return -1;
}

}  // namespace bench
