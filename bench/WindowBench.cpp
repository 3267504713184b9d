// The window game's costs: one drawn race frame at 1280 x 720 (CPU time: the software
// renderer draws every pixel on the CPU, the default renderer hands them to the GPU
// driver), and startup to the first drawn frame. Needs a display: run it under xvfb-run -a.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/Game.h"
#include "app/WindowMain.h"
#include "engine/Engine.h"
#include "state/passingData.h"

namespace {

WindowSession::Options benchOptions(bool software) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    WindowSession::Options o;
    o.hidden = true;
    o.vsync = false;  // measure the work, not the display's refresh
    o.software = software;
    o.inMemory = true;
    o.echoNotices = false;
    return o;
}

// A chosen car on track 1, past the countdown and driving, as a player sees it.
void BM_RaceFrame(benchmark::State& state) {
    WindowSession session(benchOptions(state.range(0) != 0));
    if (!session.ok()) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    passingData::car_index = 3;
    passingData::currentcarTopSpeed = 30;
    passingData::currentcarHandling = 25;
    passingData::currentcarTraction = 12;
    passingData::currentcarDamage = 40;
    passingData::lapstodo = 3;
    engine::Engine& engine = session.game().engine();
    if (!engine.loadScreenNow("Level 1")) {
        state.SkipWithError("Level 1 could not be built");
        return;
    }
    for (int i = 0; i < 4 * 60 + 10; ++i) session.frame(1.0f / 60.0f);
    session.game().runner().command("down AccelDown");
    for (int i = 0; i < 60; ++i) session.frame(1.0f / 60.0f);
    for (auto _ : state) session.frame(1.0f / 60.0f);
    state.SetLabel(state.range(0) != 0 ? "software renderer" : "default renderer");
}
BENCHMARK(BM_RaceFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// From nothing to the first screen drawn once: SDL, window, fonts, store, screens.
void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        WindowSession session(benchOptions(false));
        if (!session.ok()) {
            state.SkipWithError(session.error().c_str());
            return;
        }
        session.game().start();
        session.frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
