// Figures of whole processes: the real executable's start-up to its first drawn frame,
// the peak resident memory of a session menu -> race -> menu, and the game in a real
// window (a display, Mesa's GL, SDL's default renderer) through a purchase and a race.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "BenchSupport.h"
#include "ChildProcess.h"
#include "RenderStage.h"

namespace {

std::filesystem::path benchDataDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir);
    return dir;
}

// `sideways --first-frame`: SDL, the window, the store, the first screen built and drawn,
// then exit. Timed from before the process is started until it has gone.
void BM_Startup(benchmark::State& state, const char* option) {
    bench::prepareSdlEnvironment();
    const std::string data = benchDataDir("sideways-bench-startup").string();
    for (auto _ : state) {
        const bench::ChildRun run = bench::runChild({SIDEWAYS_BINARY, option, "--data", data});
        if (run.exitCode != 0) {
            state.SkipWithError("sideways did not start or did not exit cleanly");
            break;
        }
        state.SetIterationTime(run.seconds);
    }
}
// The reference: the same executable started only to print its usage.
BENCHMARK_CAPTURE(BM_Startup, help, "--help")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Startup, first_frame, "--first-frame")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// Peak resident memory of the game in a window through menu -> track select -> a whole race
// on the busiest track -> menu, measured in a child process of its own.
void BM_SessionMemory(benchmark::State& state) {
    const std::string level = std::to_string(bench::busiestTrack());
    const std::filesystem::path data = benchDataDir("sideways-bench-session");
    double base = 0, peak = 0, childPeak = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);  // a fresh install each time
        const bench::ChildRun run =
            bench::runChild({bench::selfPath(), "--session-probe", level, data.string()});
        nlohmann::json answer = nlohmann::json::parse(run.output, nullptr, false);
        if (run.exitCode != 0 || !answer.is_object() || !answer.contains("peak")) {
            state.SkipWithError(("the session did not run through: " + run.output).c_str());
            break;
        }
        base = answer["base"].get<double>();
        peak = answer["peak"].get<double>();
        childPeak = double(run.peakKb) * 1024.0;
        state.SetIterationTime(run.seconds);
    }
    state.counters["base_bytes"] = base;
    state.counters["peak_bytes"] = peak;
    state.counters["rusage_peak_bytes"] = childPeak;
    state.counters["level"] = std::stod(level);
}
BENCHMARK(BM_SessionMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The real window: SDL's choice of video and render driver, not the table's dummy ones.
const std::vector<std::string> kRealWindow = {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"};

bool haveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) return true;
    state.SkipWithError("no display: run under xvfb-run (scripts/bench.sh does)");
    return false;
}

// `sideways --first-frame` (and `--help`) in a real window.
void BM_StartupWindow(benchmark::State& state, const char* option) {
    if (!haveDisplay(state)) return;
    const std::string data = benchDataDir("sideways-bench-startup-window").string();
    for (auto _ : state) {
        const bench::ChildRun run =
            bench::runChild({SIDEWAYS_BINARY, option, "--data", data}, kRealWindow);
        if (run.exitCode != 0) {
            state.SkipWithError("sideways did not start or did not exit cleanly in a real window");
            break;
        }
        state.SetIterationTime(run.seconds);
    }
}
BENCHMARK_CAPTURE(BM_StartupWindow, help, "--help")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupWindow, first_frame, "--first-frame")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// The game in a real window (a child process of its own, fresh data each time): the garage,
// the first car bought, 20 s of the busiest track with a lap saved in it; or, as the
// reference, the same window showing an empty screen as long. The figures come from the
// child's frame log.
void BM_WindowRace(benchmark::State& state, const char* mode) {
    if (!haveDisplay(state)) return;
    const std::string level = std::to_string(bench::busiestTrack());
    const std::filesystem::path data = benchDataDir("sideways-bench-window-race");
    const std::string log =
        (std::filesystem::temp_directory_path() / "sideways-bench-frames.tsv").string();
    nlohmann::json answer;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        const bench::ChildRun run = bench::runChild(
            {bench::selfPath(), "--window-race", level, data.string(), log, mode}, kRealWindow);
        answer = nlohmann::json::parse(run.output, nullptr, false);
        if (run.exitCode != 0 || !answer.is_object() || !answer.contains("p99")) {
            state.SkipWithError(("the window race did not run through: " + run.output).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
    }
    for (const char* figure :
         {"p50", "p99", "max", "cpu", "peak", "private", "saves", "laps", "frames", "purchase_work",
          "purchase_cpu", "load_work", "countdown_work", "countdown_cpu"})
        state.counters[figure] = answer[figure].get<double>();
}
BENCHMARK_CAPTURE(BM_WindowRace, empty, "empty")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowRace, race, "race")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
