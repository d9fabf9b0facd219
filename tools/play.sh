#!/usr/bin/env bash
# Builds the game (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target gridvale
exec build/release/gridvale "$@"
