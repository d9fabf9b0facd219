#!/usr/bin/env bash
# The long soak: a random-move bot plays 10,000 levels across the modes (or
# as many as the first argument says), headless. By default in the sanitizer
# build (slow: a few levels a second); with --release in an optimised build
# (build/release), which plays the same levels with the same seeds much
# faster and still checks the free tiles after every turn.
#
# --shards N splits the run into N ranges of the same level sequence, played
# at once (each under nice -n 10), with the seeds the single run gives them:
# a failure names a level index that replays alone with
#   GRIDVALE_SOAK_FROM=<index> GRIDVALE_SOAK_LEVELS=1 gridvale_tests --gtest_filter='Shards/PlaySoakShard.*/0'
# Each shard writes build/<kind>/soak/shard-K.log; their progress is printed
# every minute (GRIDVALE_SOAK_POLL seconds), then a summary. The exit status
# is non-zero when any shard failed.
# The build runs GRIDVALE_JOBS jobs at once (4 by default), so a soak
# started beside other work leaves the machine usable.
# Usage: tools/soak.sh [levels] [--release] [--shards N] [--from INDEX]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/tools/build-lock.sh"

usage() { sed -n 's/^# Usage: //p' "${BASH_SOURCE[0]}" >&2; exit 2; }
whole() { [[ "$1" =~ ^[0-9]+$ ]] && [ "$1" -ge "${2:-0}" ] 2>/dev/null; }

levels=10000 release=0 shards=1 from=0
positional=0
while [ $# -gt 0 ]; do
  case "$1" in
    --release) release=1 ;;
    --shards) shift; [ $# -gt 0 ] && whole "$1" 1 || usage; shards="$1" ;;
    --shards=*) shards="${1#*=}"; whole "$shards" 1 || usage ;;
    --from) shift; [ $# -gt 0 ] && whole "$1" || usage; from="$1" ;;
    --from=*) from="${1#*=}"; whole "$from" || usage ;;
    -h|--help) usage ;;
    *) [ "$positional" = 0 ] && whole "$1" 1 || usage; levels="$1"; positional=1 ;;
  esac
  shift
done
[ "$shards" -le "$levels" ] || shards="$levels"

build_lock
if [ "$release" = 1 ]; then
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
TESTS="$BUILD/tests/gridvale_tests"
start=$(date +%s)

if [ "$shards" = 1 ]; then
  GRIDVALE_SOAK_FROM="$from" GRIDVALE_SOAK_LEVELS="$levels" "$TESTS" --gtest_filter='Shards/PlaySoakShard.*/0'
  echo "soak: $levels levels from #$from in $(( $(date +%s) - start )) s ($(basename "$BUILD"))"
  exit 0
fi

LOGS="$BUILD/soak"
mkdir -p "$LOGS"
pids=() firsts=() counts=()
for ((k = 0; k < shards; k++)); do
  first=$(( from + k * levels / shards ))
  count=$(( from + (k + 1) * levels / shards - first ))
  firsts+=("$first") counts+=("$count")
  GRIDVALE_SOAK_FROM="$first" GRIDVALE_SOAK_LEVELS="$count" nice -n 10 "$TESTS" --gtest_filter='Shards/PlaySoakShard.*/0' \
    >"$LOGS/shard-$k.log" 2>&1 &
  pids+=("$!")
  echo "soak: shard $k plays #$first to #$(( first + count - 1 )) (pid ${pids[k]}, log $LOGS/shard-$k.log)"
done
# Ctrl-C or a kill of this script ends the shards it started.
trap 'kill "${pids[@]}" 2>/dev/null || true' INT TERM

progress() {
  local line=""
  for ((k = 0; k < shards; k++)); do
    local last
    last=$(grep -o 'soak: [0-9]* of [0-9]* levels[^,]*, [0-9]* ended, [0-9]* turns' "$LOGS/shard-$k.log" | tail -1 || true)
    line+=" [$k] ${last#soak: }"
    [ -n "$last" ] || line+="starting"
  done
  echo "soak: $(( $(date +%s) - start )) s:$line"
}

statuses=()
while :; do
  running=0
  for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && running=1; done
  [ "$running" = 1 ] || break
  sleep "${GRIDVALE_SOAK_POLL:-60}" &
  wait $! || true
  progress
done
for ((k = 0; k < shards; k++)); do
  status=0
  wait "${pids[k]}" || status=$?
  statuses+=("$status")
done

failed=0 played=0 ended=0 turns=0
echo "soak: summary after $(( $(date +%s) - start )) s ($(basename "$BUILD"), $shards shards)"
for ((k = 0; k < shards; k++)); do
  log="$LOGS/shard-$k.log"
  done_line=$(grep -o 'soak: [0-9]* levels (#[0-9]* to #[0-9]*), [0-9]* ended, [0-9]* turns' "$log" | tail -1 || true)
  if [ "${statuses[k]}" = 0 ] && [ -n "$done_line" ]; then
    read -r l e t < <(sed -E 's/soak: ([0-9]+) levels .*\), ([0-9]+) ended, ([0-9]+) turns/\1 \2 \3/' <<<"$done_line")
    played=$(( played + l )) ended=$(( ended + e )) turns=$(( turns + t ))
    echo "  shard $k: ${done_line#soak: }"
  else
    failed=1
    echo "  shard $k (#${firsts[k]} to #$(( firsts[k] + counts[k] - 1 ))) FAILED with status ${statuses[k]}:"
    grep -E 'Failure|level [0-9]+ \(#[0-9]+\)|ERROR|Sanitizer|terminate' "$log" | head -8 | sed 's/^/    /' || true
    index=$(grep -oE '\(#[0-9]+\)' "$log" | head -1 | tr -dc 0-9 || true)
    [ -n "$index" ] && echo "    replay: GRIDVALE_SOAK_FROM=$index GRIDVALE_SOAK_LEVELS=1 $TESTS --gtest_filter='Shards/PlaySoakShard.*/0'"
    echo "    log: $log"
  fi
done
echo "soak: $played of $levels levels played cleanly, $ended ended, $turns turns, in $(( $(date +%s) - start )) s"
exit "$failed"
