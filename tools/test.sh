#!/usr/bin/env bash
# Builds everything in the Debug build (AddressSanitizer and UBSan) and runs
# every test headless. Waits while another build of this checkout runs.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/tools/build-lock.sh"
build_lock
"$ROOT/tools/setup.sh"
# A fresh clone compiles what another checkout of this machine compiled before
# from the compiler cache: paths under the checkout are hashed relative to it,
# and the build folder's own path is left out. Line tables (-g1) are all the
# sanitizers' reports need, and they compile in far less time than full
# debugging information.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
cmake -S "$ROOT" -B "$ROOT/build/debug" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGRIDVALE_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 >/dev/null
cmake --build "$ROOT/build/debug"
build_unlock
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$ROOT/build/debug" --output-on-failure -j "$(nproc)"

# --- Fuzzing ---------------------------------------------------------------
# Every reader of outside data (the unfinished-level record, the profile file,
# the donor service's answer, the settings file and the addresses in it) runs
# for a bounded time from its committed corpus, after the suite. Its clang build lives in build/fuzz and is kept
# from run to run (and shares the compiler cache), so a run rebuilds only
# what changed. GRIDVALE_FUZZ_SECONDS sets the time per target (default 60;
# 0 skips the stage).
if [ "${GRIDVALE_FUZZ_SECONDS:-60}" != 0 ]; then
  GRIDVALE_BUILD_JOBS="${GRIDVALE_BUILD_JOBS:-$(nproc)}" GRIDVALE_FUZZ_PARALLEL=1 "$ROOT/tools/fuzz.sh"
fi
