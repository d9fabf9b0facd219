#!/usr/bin/env bash
# Instructions per placement of the headless turn engine
# (bench/TurnPlacementBench.cpp), counted by callgrind on the main thread.
# The benchmark runs twice, with N1 and N2 placements; the difference over
# N2 - N1 is the cost of one more placement, so the one-time set-up (the
# atlas page, the wave data, the sounds decoded at their first use) drops out.
# Instruction counts do not depend on the machine's speed or load, so they
# compare builds where timings on a shared machine cannot.
#
# Usage: tools/bench-turns.sh [build folder [variant [N1 N2]]]
# (default build/release, built with -DGRIDVALE_BENCH=ON; variant 1, the
# engine alone; 0 saves the unfinished-level record after every turn, the
# store's writes handed to its writer thread at the end of each step; 2 as 0
# with every write waiting for the disk;
# N1 = 1000, N2 = 3000). Needs valgrind: tools/setup.sh --bench-tools.
# KEEP=folder keeps the two callgrind files there.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build/release}"
VARIANT="${2:-1}"
N1="${3:-1000}"
N2="${4:-3000}"
BENCH="$BUILD/bench/gridvale_bench"
[ -x "$BENCH" ] || { echo "no benchmark program at $BENCH" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is missing: tools/setup.sh --bench-tools" >&2; exit 1; }
[ "$N2" -gt "$N1" ] || { echo "N2 must be above N1" >&2; exit 2; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
out="${KEEP:-$(mktemp -d)}"
mkdir -p "$out"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$out"' EXIT
count() {
  GRIDVALE_BENCH_PLACEMENTS="$1" valgrind --tool=callgrind --separate-threads=yes \
    --callgrind-out-file="$out/turns.$1" --collect-atstart=no --toggle-collect='*BM_Placements*' \
    "$BENCH" --benchmark_filter="^BM_Placements/$VARIANT/" >"$out/log.$1" 2>&1 || { cat "$out/log.$1" >&2; exit 1; }
  # Thread 1 is the main thread, where the game runs.
  callgrind_annotate "$out/turns.$1-01" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}
a="$(count "$N1")"
b="$(count "$N2")"
printf 'variant %s: %d instructions for %d placements, %d for %d: %d a placement\n' \
  "$VARIANT" "$a" "$N1" "$b" "$N2" "$(( (b - a) / (N2 - N1) ))"
