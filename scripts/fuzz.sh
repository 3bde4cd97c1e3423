#!/usr/bin/env bash
# Builds the fuzz harnesses with clang (address and undefined-behaviour checks) and runs
# each on its kept corpus for a given time; any finding fails the run.
# Usage: scripts/fuzz.sh SECONDS [HARNESS...]      (harnesses: fuzz/CMakeLists.txt)
#   New inputs that widen the coverage go to build-fuzz/corpus/<harness>/ (not kept);
#   a finding is written to build-fuzz/findings/; copied into fuzz/corpus/<harness>/
#   it becomes a regression input that every later run replays first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(dirname "$here")"
seconds="${1:?usage: scripts/fuzz.sh SECONDS [HARNESS...]}"; shift
bdir="${VELMIRA_FUZZ_BUILD_DIR:-$top/build-fuzz}"
jobs="${VELMIRA_JOBS:-$(nproc)}"
mkdir -p "$bdir"
# The build's output goes to a log that is shown when it fails.
if ! { CC=clang CXX=clang++ cmake -S "$top" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMIRA_FUZZ=ON \
         -DVELMIRA_BUILD_TESTS=OFF -DVELMIRA_BUILD_BENCH=OFF &&
       cmake --build "$bdir" --target fuzzers -j "$jobs"; } >"$bdir/fuzz-build.log" 2>&1; then
  echo "fuzz: the harnesses do not build:"
  grep -E "error|Error" "$bdir/fuzz-build.log" | head -n 20
  tail -n 20 "$bdir/fuzz-build.log"
  exit 1
fi
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  harnesses=($(sed -n 's/^set(harnesses \(.*\))$/\1/p' "$top/fuzz/CMakeLists.txt"))
fi
mkdir -p "$bdir/findings"
failed=0
for h in "${harnesses[@]}"; do
  work="$bdir/corpus/$h"
  mkdir -p "$work" "$top/fuzz/corpus/$h"
  log="$bdir/fuzz-$h.log"
  if UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions="$top/fuzz/ubsan.supp" ASAN_OPTIONS=detect_leaks=1 \
     "$bdir/fuzz/fuzz_$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$bdir/findings/$h-" "$work" "$top/fuzz/corpus/$h" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "fuzz $h: ${runs:-?} runs, no finding"
  else
    echo "fuzz $h: FINDING (see $log and $bdir/findings/)"
    tail -n 30 "$log"
    failed=1
  fi
done
exit $failed
