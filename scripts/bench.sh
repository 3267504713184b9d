#!/usr/bin/env bash
# Builds the Release benchmarks and runs the whole suite, then prints the table of figures:
# each beside its reference from the same run, the ratio, the budget and pass or FAIL.
# Exits non-zero when a budget is missed. Extra arguments go to Google Benchmark, e.g.
#   scripts/bench.sh --benchmark_filter=RaceStep --benchmark_repetitions=5
# BENCH_BUILD_DIR chooses the build folder (default build/bench).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh bench
dir="${BENCH_BUILD_DIR:-build/bench}"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DSIDEWAYS_WERROR=ON -DSIDEWAYS_BUILD_BENCH=ON \
  -DSIDEWAYS_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)" --target sideways_bench sideways
# Windows of plain memory, SDL's software pixels and no sound card: the same on every machine.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_RENDER_DRIVER="${SDL_RENDER_DRIVER:-software}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The real-window rows start the game in a window of a display with SDL's own choice of
# drivers (Mesa's GL): a virtual one when there is no display here.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$dir/bench/sideways_bench" --benchmark_color=false "$@"
fi
exec "$dir/bench/sideways_bench" --benchmark_color=false "$@"
