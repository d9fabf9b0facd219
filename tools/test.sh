#!/usr/bin/env bash
# Builds everything in the Debug build (AddressSanitizer and UBSan) and runs
# every test headless. Waits while another build of this checkout runs.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/tools/build-lock.sh"
build_lock
"$ROOT/tools/setup.sh"
cmake -S "$ROOT" -B "$ROOT/build/debug" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGRIDVALE_SANITIZE=ON >/dev/null
cmake --build "$ROOT/build/debug"
build_unlock
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$ROOT/build/debug" --output-on-failure -j "$(nproc)"
