#!/usr/bin/env bash
# The long soak: a random-move bot plays 10,000 levels across the modes (or
# as many as the first argument says) in the sanitizer build, headless.
# Usage: tools/soak.sh [levels]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/tools/build-lock.sh"
levels="${1:-10000}"
build_lock
cmake -S "$ROOT" -B "$ROOT/build/debug" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGRIDVALE_SANITIZE=ON >/dev/null
cmake --build "$ROOT/build/debug" --target gridvale_tests
build_unlock
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
GRIDVALE_SOAK_LEVELS="$levels" "$ROOT/build/debug/tests/gridvale_tests" --gtest_filter='PlaySoak.*'
