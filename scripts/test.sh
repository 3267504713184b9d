#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything (warnings are errors) and runs the
# whole test suite. Window tests run in a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
cmake --preset dev >/dev/null
cmake --build build/dev -j"$(nproc)"
cd build/dev
xvfb-run -a -s "-screen 0 1280x720x24" ctest -j"$(nproc)" --output-on-failure "$@"
