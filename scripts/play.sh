#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine with only what building and playing need, builds the
# game (no tests, no benchmarks) and starts it. Arguments go to the game (e.g. --fullscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
cmake --preset release -DSIDEWAYS_BUILD_TESTS=OFF -DSIDEWAYS_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target sideways
exec build/release/sideways "$@"
