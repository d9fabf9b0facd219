#!/usr/bin/env bash
# Installs every Debian package the build, the game, the tests and the asset
# generator need. Does nothing when all of them are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config python3
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev
  libstb-dev libpugixml-dev nlohmann-json3-dev libpcre2-dev libcurl4-openssl-dev libssl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libmimalloc-dev liblz4-dev ccache
  libgl1-mesa-dri libegl-mesa0 xvfb xdotool x11-apps python3-numpy weston
  libdbus-1-dev dbus-daemon
  dpkg-dev desktop-file-utils appstream
  rpm rpm2cpio cpio
  python3-pil fonts-dejavu-core fonts-dejavu-extra fonts-dotgothic16 fonts-misaki
)
# The sound generator (tools/sfxgen) is needed only to remake the committed
# music and effects: `tools/setup.sh --sound-tools` adds its packages.
if [ "${1:-}" = "--sound-tools" ]; then
  PACKAGES+=(python3-numpy vorbis-tools)
fi
# Counting the renderer benchmark's instructions (tools/bench-instructions.sh)
# needs valgrind: `tools/setup.sh --bench-tools`.
if [ "${1:-}" = "--bench-tools" ]; then
  PACKAGES+=(valgrind)
fi
# The fuzz targets (tools/fuzz.sh, run by tools/test.sh) build with clang and
# its libFuzzer; llvm brings the symbolizer of their stack traces:
# `tools/setup.sh --fuzz-tools`.
if [ "${1:-}" = "--fuzz-tools" ]; then
  PACKAGES+=(clang libclang-rt-14-dev llvm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
