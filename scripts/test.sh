#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, checks the sources' format (scripts/check-format.sh),
# builds everything (warnings are errors; the layer rule is held by each layer's include
# root, and the Layers.* tests show it) and runs the whole test suite; builds the Debian
# package, checks it and plays the installed game (scripts/package.sh and
# scripts/package-test.sh, about a minute; SIDEWAYS_SKIP_PACKAGE=1 leaves that out); then builds and runs the suite again under the address and
# undefined-behaviour sanitizers (about 5 more minutes; SIDEWAYS_SKIP_SANITIZE=1 leaves that
# out). Window tests run in a virtual display. Arguments go to both ctest runs (e.g. -R Store).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh test
scripts/check-format.sh
display=(xvfb-run -a -s "-screen 0 1280x720x24")

cmake --preset dev >/dev/null
cmake --build build/dev -j"$(nproc)"
(cd build/dev && "${display[@]}" ctest -j"$(nproc)" --output-on-failure "$@")

if [ "${SIDEWAYS_SKIP_PACKAGE:-0}" != 1 ]; then
  scripts/package.sh
  scripts/package-test.sh
fi

if [ "${SIDEWAYS_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake --preset sanitize >/dev/null
  cmake --build build/sanitize -j"$(nproc)"
  "${display[@]}" ctest --preset sanitize -j"$(nproc)" "$@"
fi
