#!/usr/bin/env bash
# Instructions per frame on the drawing thread for each side of the renderer
# benchmark (bench/DisplayRenderBench.cpp), counted by callgrind: only what
# runs inside the benchmark's countedFrame* functions on that thread counts,
# so the driver's own threads and the set-up are left out.
#
# Usage: tools/bench-instructions.sh [build folder [benchmark names...]]
# (default build/release, built with -DGRIDVALE_BENCH=ON; every side). Needs valgrind: tools/setup.sh --bench-tools.
# FRAMES (default 20) frames are counted per side.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build/release}"
shift || true
BENCH="$BUILD/bench/gridvale_bench"
FRAMES="${FRAMES:-20}"
[ -x "$BENCH" ] || { echo "no benchmark program at $BENCH" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is missing: tools/setup.sh --bench-tools" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy GRIDVALE_BENCH_FRAMES="$FRAMES"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
SIDES=("$@")
[ ${#SIDES[@]} -gt 0 ] || SIDES=("BM_RawGlFloor" "BM_Ours/changed:1" "BM_Ours/changed:0" "BM_OursPainterOnly/changed:1"
                                 "BM_OursPainterOnly/changed:0" "BM_Sdl/batching:1" "BM_Sdl/batching:0")
for side in "${SIDES[@]}"; do
  valgrind --tool=callgrind --callgrind-out-file="$out/cg" --collect-atstart=no --toggle-collect='*countedFrame*' \
    "$BENCH" --benchmark_filter="^$side(/|\$)" >"$out/log" 2>&1 || { cat "$out/log" >&2; exit 1; }
  total="$(callgrind_annotate "$out/cg" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')"
  printf '%-32s %12d instructions per frame\n' "$side" "$(( ${total:-0} / FRAMES ))"
done
