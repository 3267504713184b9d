// A menu frame headless: the strip step, load_stats and, on the track select,
// Check_Buttons_For_Stars with its lookups by name, against an engine frame of an empty
// screen.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "engine/Engine.h"

namespace {

void BM_MenuFrame(benchmark::State& state, const char* screen) {
    Game game(bench::headlessOptions());
    game.start();
    if (!game.engine().loadScreenNow(screen)) {
        state.SkipWithError("the screen did not load");
        return;
    }
    for (int i = 0; i < 120; ++i) game.engine().frame(1.0f / 60.0f);  // the strip comes to rest
    for (auto _ : state) game.engine().frame(1.0f / 60.0f);
}
BENCHMARK_CAPTURE(BM_MenuFrame, Home_Screen, "Home_Screen");
BENCHMARK_CAPTURE(BM_MenuFrame, Level_Select, "Level_Select");
BENCHMARK_CAPTURE(BM_MenuFrame, upgrade_car, "upgrade_car");

}  // namespace
