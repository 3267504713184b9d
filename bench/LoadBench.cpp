// Loading a screen: the old one destroyed, the new one built and its creation hooks run.
// A race screen (track parse, world build, HUD) against parsing its track file alone; a
// menu screen against loading an empty screen. Headless, then with the renderer, where the
// load is followed by the first drawn frame that makes the new screen's textures.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "RenderStage.h"
#include "app/Game.h"
#include "app/WindowMain.h"
#include "engine/Engine.h"
#include "screens/RaceScreen.h"
#include "screens/TrackMap.h"

namespace {

// "Level 0" stands for the busiest track, "Level 00" for the largest map file, both found
// at run time.
std::string screenName(const char* screen) {
    const std::string name = screen;
    if (name == "Level 0") return RaceScreen::name(bench::busiestTrack());
    if (name == "Level 00") return RaceScreen::name(bench::largestTrack());
    return name;
}

void prepare(engine::Engine& engine, const std::string& name) {
    if (!engine.hasScreen("Empty")) engine.registerScreen("Empty", [](engine::Screen&) {});
    if (name.rfind("Level ", 0) == 0)
        bench::prepareRace(std::stoi(name.substr(6)), bench::benchCar());
}

void BM_LoadScreen(benchmark::State& state, const char* screen) {
    const std::string name = screenName(screen);
    Game game(bench::headlessOptions());
    game.start();
    prepare(game.engine(), name);
    for (auto _ : state) {
        if (!game.engine().loadScreenNow(name)) {
            state.SkipWithError("the screen did not load");
            break;
        }
    }
    state.SetLabel(name);
}
BENCHMARK_CAPTURE(BM_LoadScreen, Empty, "Empty")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScreen, Home_Screen, "Home_Screen")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScreen, Level_Select, "Level_Select")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScreen, upgrade_car, "upgrade_car")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScreen, Level_1, "Level 1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScreen, busiest, "Level 0")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScreen, largest, "Level 00")->Unit(benchmark::kMicrosecond);

void BM_ParseTrack(benchmark::State& state, const char* screen) {
    const std::string name = screenName(screen);
    const int level = std::stoi(name.substr(6));
    Game game(bench::headlessOptions());
    for (auto _ : state)
        benchmark::DoNotOptimize(loadTrackMap(game.engine().files(), RaceScreen::trackFile(level)));
    state.SetLabel(name);
}
BENCHMARK_CAPTURE(BM_ParseTrack, Level_1, "Level 1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParseTrack, busiest, "Level 0")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParseTrack, largest, "Level 00")->Unit(benchmark::kMicrosecond);

// The load and the first frame drawn of the new screen, in the window.
void BM_LoadScreenDrawn(benchmark::State& state, const char* screen) {
    const char* error = nullptr;
    WindowSession* session = bench::renderStage(error);
    if (session == nullptr) {
        state.SkipWithError(error);
        return;
    }
    const std::string name = screenName(screen);
    engine::Engine& engine = session->game().engine();
    prepare(engine, name);
    for (auto _ : state) {
        if (!engine.loadScreenNow(name)) {
            state.SkipWithError("the screen did not load");
            break;
        }
        session->frame(1.0f / 60.0f);
    }
    state.SetLabel(name);
}
BENCHMARK_CAPTURE(BM_LoadScreenDrawn, Empty, "Empty")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScreenDrawn, Home_Screen, "Home_Screen")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScreenDrawn, Level_Select, "Level_Select")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScreenDrawn, upgrade_car, "upgrade_car")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScreenDrawn, Level_1, "Level 1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScreenDrawn, busiest, "Level 0")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScreenDrawn, largest, "Level 00")->Unit(benchmark::kMicrosecond);

}  // namespace
