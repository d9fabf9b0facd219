#!/usr/bin/env bash
# The long soak: a random-move bot plays 10,000 levels across the modes (or
# as many as the first argument says), headless. By default in the sanitizer
# build (slow: a few levels a second); with --release in an optimised build
# (build/release), which plays the same levels with the same seeds much
# faster and still checks the free tiles after every turn.
# The build runs GRIDVALE_JOBS jobs at once (4 by default), so a soak
# started beside other work leaves the machine usable.
# Usage: tools/soak.sh [levels] [--release]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/tools/build-lock.sh"
levels="${1:-10000}"
mode="${2:-}"
build_lock
if [ "$mode" = "--release" ]; then
  BUILD="$ROOT/build/release"
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
else
  BUILD="$ROOT/build/debug"
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGRIDVALE_SANITIZE=ON >/dev/null
fi
cmake --build "$BUILD" -j "${GRIDVALE_JOBS:-4}" --target gridvale_tests
build_unlock
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
start=$(date +%s)
GRIDVALE_SOAK_LEVELS="$levels" "$BUILD/tests/gridvale_tests" --gtest_filter='PlaySoak.*'
echo "soak: $levels levels in $(( $(date +%s) - start )) s ($(basename "$BUILD"))"
