#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (60 s by default):
#   fuzz/run.sh                  every target for a minute
#   fuzz/run.sh 300 store_file   one target for five minutes
# New inputs that reach new code are merged into fuzz/corpus/<target>/ (commit them); an
# input that finds a fault is written to build/fuzz/findings/ and the script fails. Copy it
# into the corpus as regress-<what> once the fault is fixed: the test suite replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(time_string save_encoding runner_commands store_file track_map)

scripts/setup-debian.sh test fuzz
cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DSIDEWAYS_BUILD_FUZZ=ON -DSIDEWAYS_BUILD_SDL=OFF \
  -DSIDEWAYS_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j4 --target fuzzers

mkdir -p build/fuzz/findings
failed=0
for target in "${targets[@]}"; do
  binary="build/fuzz/fuzz/fuzz_${target}"
  [ -x "$binary" ] || { echo "no fuzz target ${target}"; failed=1; continue; }
  work="build/fuzz/work/${target}"
  mkdir -p "$work"
  echo "== ${target}: ${seconds} s"
  if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/findings/${target}-" "$work" "fuzz/corpus/${target}" \
      >"build/fuzz/${target}.log" 2>&1; then
    echo "   FAULT: see build/fuzz/${target}.log and build/fuzz/findings/"
    failed=1
  fi
  grep -E "^(stat::number_of_executed_units|Done)" "build/fuzz/${target}.log" || true
  # Keep the corpus small: only inputs that add coverage go back into the committed folder.
  "$binary" -merge=1 "fuzz/corpus/${target}" "$work" >/dev/null 2>&1 || true
done
exit "$failed"
