#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) in
# build/fuzz and runs each for a bounded time from a copy of its committed
# seed corpus (fuzz/corpus/<target>) with its dictionary (fuzz/<target>.dict):
#
#   tools/fuzz.sh [TARGET...]      (default: every target, one after another)
#
# Targets: unfinished_level (the unfinished-level record), profile (the whole
# profile file as the store reads it at start-up), donor_list (the donor
# service's answer), settings (settings.conf through the settings reader, and
# the addresses in it through the page opener's decision and the donor
# request's address, against libcurl's reading of them).
#
#   GRIDVALE_FUZZ_SECONDS   seconds per target (default 60)
#   GRIDVALE_FUZZ_PARALLEL  1: run the targets at once, one process each
#   GRIDVALE_BUILD_JOBS     parallel compile jobs (default: processors, at most 4)
#
# The build is optimised a little (-O1) with line tables only: the fuzzer runs
# faster, the build is cheaper, and a finding's stack still names its lines.
#
# A crash, a leak, an input slower than 10 s or a run that outlives its time
# fails the run. A finding is kept in build/fuzz/findings/<target>/, the
# corpus grown by the run in build/fuzz/corpus/<target>/ and the output in
# build/fuzz/logs/<target>.log. Each target's executions, coverage and new
# inputs are printed at the end.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_TO_RUN="${GRIDVALE_FUZZ_SECONDS:-60}"
ALL_TARGETS=(unfinished_level profile donor_list settings)
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=("${ALL_TARGETS[@]}")
for t in "${TARGETS[@]}"; do
  if [ ! -d "$ROOT/fuzz/corpus/$t" ]; then
    echo "fuzz.sh: no target $t (targets: ${ALL_TARGETS[*]})" >&2
    exit 2
  fi
done
JOBS="${GRIDVALE_BUILD_JOBS:-$(nproc)}"
[ -z "${GRIDVALE_BUILD_JOBS:-}" ] && [ "$JOBS" -gt 4 ] && JOBS=4
OUT="$ROOT/build/fuzz"

"$ROOT/tools/setup.sh" --fuzz-tools
source "$ROOT/tools/build-lock.sh"
build_lock
cmake -S "$ROOT" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" \
  "-DCMAKE_C_FLAGS_DEBUG=-O1 -gline-tables-only" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DGRIDVALE_FUZZ=ON -DGRIDVALE_TESTS=OFF -DGRIDVALE_BENCH=OFF >/dev/null
cmake --build "$OUT" -j "$JOBS" --target "${TARGETS[@]/#/fuzz_}"
build_unlock

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$OUT/logs"

# Runs one target; its exit status is the run's.
run_target() {
  local t="$1" corpus="$OUT/corpus/$1" findings="$OUT/findings/$1/"
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings"
  cp "$ROOT/fuzz/corpus/$t"/* "$corpus/"
  # The outer bound catches a run that hangs outside any one input.
  timeout --kill-after=30 "$((SECONDS_TO_RUN + 120))" \
    "$OUT/fuzz/fuzz_$t" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -dict="$ROOT/fuzz/$t.dict" -artifact_prefix="$findings" -print_final_stats=1 "$corpus" \
    >"$OUT/logs/$t.log" 2>&1
}

# One line per target: executions, coverage, inputs added, the outcome.
report() {
  local t="$1" status="$2" log="$OUT/logs/$1.log"
  local execs cov added
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  cov="$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)"
  added="$(sed -n 's/^stat::new_units_added: *//p' "$log" | tail -1)"
  if [ "$status" -eq 0 ]; then
    echo "fuzz $t: ${execs:-?} executions, ${cov:-no coverage line}, ${added:-0} new inputs, no finding"
  else
    echo "fuzz $t: FAILED (status $status) after ${execs:-?} executions; finding in $OUT/findings/$t/" >&2
    tail -40 "$log" >&2
  fi
}

declare -A STATUS
if [ "${GRIDVALE_FUZZ_PARALLEL:-0}" = 1 ]; then
  declare -A PIDS
  for t in "${TARGETS[@]}"; do
    run_target "$t" &
    PIDS[$t]=$!
  done
  for t in "${TARGETS[@]}"; do
    if wait "${PIDS[$t]}"; then STATUS[$t]=0; else STATUS[$t]=$?; fi
  done
else
  for t in "${TARGETS[@]}"; do
    if run_target "$t"; then STATUS[$t]=0; else STATUS[$t]=$?; fi
  done
fi

failed=0
for t in "${TARGETS[@]}"; do
  report "$t" "${STATUS[$t]}"
  [ "${STATUS[$t]}" -eq 0 ] || failed=1
done
exit "$failed"
