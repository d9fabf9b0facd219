#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) in
# build/fuzz and runs the unfinished-level reader for a bounded time
# (GRIDVALE_FUZZ_SECONDS, default 60) on a copy of its seed corpus: valid
# records of every mode. A crash, leak or hang fails the run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_TO_RUN="${GRIDVALE_FUZZ_SECONDS:-60}"
source "$ROOT/tools/build-lock.sh"
build_lock
cmake -S "$ROOT" -B "$ROOT/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DGRIDVALE_FUZZ=ON -DGRIDVALE_TESTS=OFF -DGRIDVALE_BENCH=OFF >/dev/null
cmake --build "$ROOT/build/fuzz" --target fuzz_unfinished_level
build_unlock
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cp "$ROOT"/fuzz/corpus/unfinished_level/* "$WORK/"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$ROOT/build/fuzz/fuzz/fuzz_unfinished_level" -max_total_time="$SECONDS_TO_RUN" -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 "$WORK"
