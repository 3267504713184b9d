// Whole frames drawn by the SDL software renderer at 1280 x 720: each menu screen and a
// race driven by the autopilot, against the frame of an empty screen (clear and present).
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchSupport.h"
#include "RenderStage.h"
#include "app/Game.h"
#include "app/WindowMain.h"
#include "engine/Engine.h"
#include "race/CarController.h"
#include "screens/RaceScreen.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

WindowSession* stageOrSkip(benchmark::State& state) {
    const char* error = nullptr;
    WindowSession* session = bench::renderStage(error);
    if (session == nullptr) state.SkipWithError(error);
    return session;
}

void BM_DrawnFrame(benchmark::State& state, const char* screen) {
    WindowSession* session = stageOrSkip(state);
    if (session == nullptr) return;
    engine::Engine& engine = session->game().engine();
    if (!engine.hasScreen("Empty")) engine.registerScreen("Empty", [](engine::Screen&) {});
    if (!engine.loadScreenNow(screen)) {
        state.SkipWithError("the screen did not load");
        return;
    }
    for (int i = 0; i < 60; ++i) session->frame(kFrame);  // textures made, the strip at rest
    for (auto _ : state) session->frame(kFrame);
}
BENCHMARK_CAPTURE(BM_DrawnFrame, Empty, "Empty")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DrawnFrame, Home_Screen, "Home_Screen")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DrawnFrame, Level_Select, "Level_Select")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DrawnFrame, upgrade_car, "upgrade_car")->Unit(benchmark::kMicrosecond);

// A frame of a running race on the busiest track: the autopilot drives, the camera
// follows, skid marks are laid and drawn. A finished race starts again, untimed.
void BM_DrawnRaceFrame(benchmark::State& state) {
    WindowSession* session = stageOrSkip(state);
    if (session == nullptr) return;
    engine::Engine& engine = session->game().engine();
    const int level = bench::busiestTrack();
    std::unique_ptr<Autopilot> pilot;
    CarController* car = nullptr;
    {
        // A finished race first: the drawn ones race its ghost, as a player's do.
        bench::Undrawn undrawn(*session);
        driveRace(engine, level, bench::benchCar());
    }
    auto begin = [&] {
        bench::Undrawn undrawn(*session);
        pilot.reset();
        bench::prepareRace(level, bench::benchCar());
        if (!engine.loadScreenNow(RaceScreen::name(level)) || !bench::runCountdown(engine))
            return false;
        pilot = std::make_unique<Autopilot>(engine, bench::racingLine(session->game(), level));
        car = bench::raceController(session->game());
        // A few seconds in: the car at speed and marks on the road.
        for (int i = 0; i < 5 * 60; ++i) engine.frame(kFrame);
        return car != nullptr && car->Game_Playing;
    };
    if (!begin()) {
        state.SkipWithError("the race did not start");
        return;
    }
    for (auto _ : state) {
        if (!car->Game_Playing) {
            state.PauseTiming();
            begin();
            state.ResumeTiming();
        }
        session->frame(kFrame);
    }
    pilot.reset();
    state.counters["level"] = level;
}
BENCHMARK(BM_DrawnRaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
