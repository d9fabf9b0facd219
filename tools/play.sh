#!/usr/bin/env bash
# Builds the game (Release) and starts it with the given arguments, in the
# caller's folder, so relative paths (--screenshot shot.png) mean what they
# say there. Waits while another build of this checkout runs.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/tools/build-lock.sh"
build_lock
"$ROOT/tools/setup.sh"
cmake -S "$ROOT" -B "$ROOT/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$ROOT/build/release" --target gridvale
build_unlock
exec "$ROOT/build/release/harbour-com.quillmar.gridvale" "$@"
