#!/usr/bin/env bash
# The full resume sweep (tests/gridvale/play/ResumeSweepTest.cpp): every level
# that stores an unfinished-level record, resumed at three points with several
# seeds, each resumed game compared with the uninterrupted one turn by turn.
# Prints the cases that part and the totals: levels, resume points, turns
# compared, differences.
#
# Usage: tools/resume-sweep.sh [build folder] (default build/release, a
# Release build with gridvale_tests built). SEEDS (default 3) seeds a point,
# JOBS (default 4) test processes side by side.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build/release}"
TESTS="$BUILD/tests/gridvale_tests"
SEEDS="${SEEDS:-3}"
JOBS="${JOBS:-4}"
[ -x "$TESTS" ] || { echo "no test program at $TESTS (cmake --build $BUILD --target gridvale_tests)" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 GRIDVALE_RESUME_SWEEP="3,$SEEDS"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
start=$(date +%s)
pids=()
for ((i = 0; i < JOBS; ++i)); do
  GTEST_TOTAL_SHARDS="$JOBS" GTEST_SHARD_INDEX="$i" \
    "$TESTS" --gtest_filter='Levels/ResumeSweep.*' >"$out/shard$i.log" 2>&1 &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
cat "$out"/shard*.log | grep -A4 "parts" | grep -v "^--$" || true
cat "$out"/shard*.log | awk -v secs=$(($(date +%s) - start)) '
  /^resume sweep:/ { levels[$4] = 1; points[$4 " " $6] = 1; cases++; turns += $11; diffs += $13 }
  END {
    n = 0; for (l in levels) n++
    p = 0; for (k in points) p++
    printf "levels %d, resume points %d, cases %d (points x seeds), turns compared %d, differences: %d (%d s)\n",
      n, p, cases, turns, diffs, secs
  }'
skipped=$(cat "$out"/shard*.log | grep -c "^\[  SKIPPED \] Levels/" || true)
[ "$skipped" -eq 0 ] || echo "cases skipped (the level ended before its resume point): $skipped"
exit $failed
