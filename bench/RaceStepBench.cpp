// A running race's physics step on the busiest track, against a bare Box2D step of the
// same world, and a whole race of track 1 driven headless by the autopilot.
//
// The autopilot drives the race once, untimed, and every step's pedals are recorded. The
// game's figure replays those pedals through the real step (handling, labels, sounds,
// zones: Engine::stepPhysics), so the autopilot's own thinking is not in it. The bare
// figure steps the same world with Box2D alone: the car's velocity as the game's step left
// it is put on the body, and b2World::Step runs with no game code and no listener. Both
// replay the same race from the same start, so they meet the same walls and zones.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <numbers>

#include "BenchSupport.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "race/CarController.h"
#include "screens/RaceScreen.h"

namespace {

using bench::RecordedStep;

struct RecordedRace {
    int level = 0;
    std::vector<RecordedStep> steps;
    engine::Vec2 end;  // the car's position after the last step
    long driftSteps = 0;
};

const RecordedRace& recordedRace() {
    static const RecordedRace race = [] {
        RecordedRace r;
        r.level = bench::busiestTrack();
        Game game(bench::headlessOptions());
        r.steps = bench::recordDrive(game, r.level, 50 * 60 * 10);
        if (CarController* car = bench::raceController(game)) r.end = car->gameObject().position();
        for (const RecordedStep& s : r.steps) r.driftSteps += s.drifting ? 1 : 0;
        return r;
    }();
    return race;
}

// Loads the recorded race's screen and runs its countdown; the car is then at the same
// place, at rest, as when the recording began.
CarController* startRace(Game& game, int level) {
    bench::prepareRace(level, bench::benchCar());
    if (!game.engine().loadScreenNow(RaceScreen::name(level)) ||
        !bench::runCountdown(game.engine()))
        return nullptr;
    return bench::raceController(game);
}

void describe(benchmark::State& state, const RecordedRace& race) {
    state.counters["level"] = race.level;
    state.counters["race_steps"] = double(race.steps.size());
    state.counters["drift_share"] = double(race.driftSteps) / double(race.steps.size());
}

void BM_RaceStep_Game(benchmark::State& state) {
    const RecordedRace& race = recordedRace();
    if (race.steps.size() < 100 || race.driftSteps == 0) {
        state.SkipWithError("the autopilot did not drive the race (or never slid)");
        return;
    }
    Game game(bench::headlessOptions());
    engine::Engine& engine = game.engine();
    // A finished race first: the timed ones race its ghost, as a player's do.
    driveRace(engine, race.level, bench::benchCar());
    CarController* car = nullptr;
    std::size_t next = 0;
    auto begin = [&] {
        engine.setPhysicsStepHook(nullptr);
        car = startRace(game, race.level);
        next = 0;
        engine.setPhysicsStepHook([&] {
            const RecordedStep& s = race.steps[next++];
            car->accelDown = s.accel;
            car->brakeDown = s.brake;
            car->leftDown = s.left;
            car->rightDown = s.right;
        });
        return car != nullptr;
    };
    if (!begin()) {
        state.SkipWithError("the race did not start");
        return;
    }
    for (auto _ : state) {
        if (next == race.steps.size()) {
            state.PauseTiming();
            // The replay must have driven the very race that was recorded.
            if ((car->gameObject().position() - race.end).length() > 1e-3f) {
                state.SkipWithError("the replay left the recorded race");
                break;
            }
            begin();
            state.ResumeTiming();
        }
        engine.stepPhysics();
    }
    engine.setPhysicsStepHook(nullptr);
    describe(state, race);
}
BENCHMARK(BM_RaceStep_Game);

void BM_RaceStep_BareBox2D(benchmark::State& state) {
    const RecordedRace& race = recordedRace();
    if (race.steps.size() < 100) {
        state.SkipWithError("the autopilot did not drive the race");
        return;
    }
    Game game(bench::headlessOptions());
    b2World* world = nullptr;
    b2Body* body = nullptr;
    std::size_t next = 0;
    auto begin = [&] {
        CarController* car = startRace(game, race.level);
        if (car == nullptr) return false;
        world = &game.engine().activeScreen()->physics().raw();
        world->SetContactListener(nullptr);  // the engine's zone bookkeeping is game code
        body = car->gameObject().body()->raw();
        next = 0;
        return true;
    };
    if (!begin()) {
        state.SkipWithError("the race did not start");
        return;
    }
    constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
    float gap = 0;
    for (auto _ : state) {
        if (next == race.steps.size()) {
            state.PauseTiming();
            const b2Vec2 p = body->GetPosition();
            gap = (engine::Vec2{p.x, p.y} - race.end).length();
            begin();
            state.ResumeTiming();
        }
        const RecordedStep& s = race.steps[next++];
        body->SetLinearVelocity({s.velocity.x, s.velocity.y});
        body->SetAngularVelocity(s.angularVelocity * kRadians);
        world->Step(engine::Engine::kPhysicsStep, engine::PhysicsWorld::kVelocityIterations,
                    engine::PhysicsWorld::kPositionIterations);
    }
    describe(state, race);
    // How far the bare replay ended from the game's race (world units): it follows the
    // game's velocities but not its forces, so a little drift is expected.
    state.counters["end_gap"] = gap;
}
BENCHMARK(BM_RaceStep_BareBox2D);

// A whole race of track 1 with the starting car, countdown included, headless in 1/60 s
// frames, as `tools/autopilot 1` drives it.
void BM_HeadlessRace(benchmark::State& state) {
    Game game(bench::headlessOptions());
    AutopilotResult result;
    for (auto _ : state) {
        result = driveRace(game.engine(), 1, stockCar(0));
        if (!result.finished) {
            state.SkipWithError(("the autopilot did not finish: " + result.problem).c_str());
            break;
        }
    }
    state.counters["race_s"] = result.seconds;
    state.counters["laps"] = result.laps;
}
BENCHMARK(BM_HeadlessRace)->Unit(benchmark::kMillisecond);

}  // namespace
