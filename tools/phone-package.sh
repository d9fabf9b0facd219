#!/usr/bin/env bash
# Makes the phone's store package, harbour-com.quillmar.gridvale-2.0.1-150.aarch64.rpm,
# from this checkout on a Debian 12 machine (as root), with Debian's own arm64
# cross toolchain and arm64 libraries, and checks that the arm64 game runs.
#
# Everything happens in a Debian 12 chroot under the build folder
# (build/phone/chroot), made with debootstrap from the host's Debian mirror:
# the host's packages and apt architectures stay as they are (debootstrap
# itself is unpacked into build/phone/ when the host has none). A second run
# reuses the chroot, its compiler cache and its build folders.
#
#   tools/phone-package.sh [--package-only]
#
# Steps: the chroot; the package (rpmbuild of rpm/harbour-com.quillmar.gridvale.spec,
# cross-compiled, into build/phone/); the store's validator on it when its
# folder is beside the checkout's (../shared/tools/harbour-rpmvalidator or
# GRIDVALE_RPMVALIDATOR); then, unless --package-only, the arm64 game under
# qemu-user drawing 30 frames headless, compared pixel by pixel with the
# x86-64 build's, and the arm64 unit tests under qemu.
#
# GRIDVALE_PHONE_JOBS (default 6) sets the build's jobs, GRIDVALE_MIRROR the
# Debian mirror (default: the host's).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$ROOT/build/phone"
CHROOT="$OUT/chroot"
JOBS="${GRIDVALE_PHONE_JOBS:-6}"
SUITE=bookworm
APP=harbour-com.quillmar.gridvale
PACKAGE_ONLY=0
[ "${1:-}" = "--package-only" ] && PACKAGE_ONLY=1

say() { printf 'phone-package: %s\n' "$*"; }
die() { say "$*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || die "run as root (debootstrap and chroot need it)"
START=$(date +%s)
mkdir -p "$OUT"

# The host's Debian mirror: the first http(s) URI of its Debian sources.
host_mirror() {
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
    grep -oE 'https?://[^ ]+/debian/?( |$)' | head -n1 | tr -d ' ' || true
}
MIRROR="${GRIDVALE_MIRROR:-$(host_mirror)}"
MIRROR="${MIRROR%/}"
[ -n "$MIRROR" ] || MIRROR=http://deb.debian.org/debian

# --- Mounts of the chroot, taken down again however the script ends ----------
MOUNTED=()
unmount_all() {
  local i
  for ((i = ${#MOUNTED[@]} - 1; i >= 0; i--)); do umount -l "${MOUNTED[i]}" 2>/dev/null || true; done
  MOUNTED=()
}
trap unmount_all EXIT
mount_chroot() {
  local m
  for m in proc dev dev/pts sys; do
    mountpoint -q "$CHROOT/$m" && continue
    case $m in
      proc) mount -t proc proc "$CHROOT/proc" ;;
      sys) mount -t sysfs sys "$CHROOT/sys" ;;
      *) mount --bind "/$m" "$CHROOT/$m" ;;
    esac
    MOUNTED+=("$CHROOT/$m")
  done
}
# Runs a command inside the chroot, as root, with a plain environment.
in_chroot() {
  chroot "$CHROOT" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive CCACHE_DIR=/ccache CCACHE_NOHASHDIR=1 "$@"
}

# --- The chroot ---------------------------------------------------------------
# What the chroot holds: the cross toolchain and build tools for the build
# machine, rpm to pack, qemu-user to run arm64 programs, the arm64 libraries
# (with their static forms where the package links them so) and, for the
# x86-64 picture the arm64 one is compared with, the same libraries for the
# build machine.
TOOLS=(crossbuild-essential-arm64 build-essential cmake ninja-build pkg-config ccache rpm rpm2cpio file cpio
  binutils qemu-user-static dbus-daemon desktop-file-utils python3 python3-pil)
LIBS=(libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libstb-dev libpugixml-dev libpcre2-dev
  libcurl4-openssl-dev libssl-dev liblz4-dev libmimalloc-dev libgtest-dev libgmock-dev libdbus-1-dev
  libgl1-mesa-dri libegl-mesa0)
ARCH_ALL=(nlohmann-json3-dev googletest)

make_chroot() {
  if [ ! -x "$CHROOT/usr/bin/apt-get" ]; then
    local debootstrap
    debootstrap=$(command -v debootstrap || true)
    if [ -z "$debootstrap" ]; then
      # debootstrap is a shell script: unpacked beside the chroot, it runs
      # without being installed on the host.
      mkdir -p "$OUT/debootstrap"
      (cd "$OUT/debootstrap" && rm -f debootstrap_*.deb && apt-get download debootstrap >/dev/null 2>&1 &&
        dpkg-deb -x debootstrap_*.deb root) || die "could not fetch debootstrap (apt-get download debootstrap)"
      export DEBOOTSTRAP_DIR="$OUT/debootstrap/root/usr/share/debootstrap"
      debootstrap="$OUT/debootstrap/root/usr/sbin/debootstrap"
    fi
    say "debootstrap $SUITE from $MIRROR into $CHROOT"
    rm -rf "$CHROOT"
    "$debootstrap" --variant=minbase "$SUITE" "$CHROOT" "$MIRROR" >"$OUT/debootstrap.log" 2>&1 ||
      die "debootstrap failed: see $OUT/debootstrap.log"
  fi
  local stamp="$CHROOT/.gridvale-packages"
  local want="${TOOLS[*]} ${LIBS[*]} ${ARCH_ALL[*]}"
  if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$want" ]; then
    local security="${MIRROR%/debian}/debian-security"
    cat >"$CHROOT/etc/apt/sources.list" <<EOF
deb $MIRROR $SUITE main
deb $MIRROR $SUITE-updates main
deb $security $SUITE-security main
EOF
    mount_chroot
    say "installing the cross toolchain and the arm64 libraries in the chroot"
    local pkgs=("${TOOLS[@]}" "${ARCH_ALL[@]}") p
    for p in "${LIBS[@]}"; do pkgs+=("$p:arm64" "$p:amd64"); done
    in_chroot dpkg --add-architecture arm64
    in_chroot apt-get update -qq >"$OUT/apt.log" 2>&1 || die "apt-get update failed: see $OUT/apt.log"
    in_chroot apt-get install -y -qq --no-install-recommends "${pkgs[@]}" >>"$OUT/apt.log" 2>&1 ||
      die "apt-get install failed: see $OUT/apt.log"
    in_chroot apt-get clean
    echo "$want" >"$stamp"
  fi
  mount_chroot
}

# The checkout, seen in the chroot at /src (the package builds from it in
# place).
mount_source() {
  mkdir -p "$CHROOT/src"
  if ! mountpoint -q "$CHROOT/src"; then
    mount --bind "$ROOT" "$CHROOT/src"
    MOUNTED+=("$CHROOT/src")
  fi
}

make_chroot
mount_source
say "chroot ready after $(($(date +%s) - START)) s"

# --- The package ----------------------------------------------------------------
# Debian's cross compilers, the arm64 libraries' pkg-config files, and
# qemu-user for what the build runs of its own programs (the test listing).
mkdir -p "$CHROOT/phone" "$CHROOT/ccache"
cat >"$CHROOT/phone/aarch64-linux-gnu.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64-static)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
EOF
RPM_NAME="$APP-2.0.1-150.aarch64.rpm"
STEP=$(date +%s)
say "building $RPM_NAME (rpmbuild of rpm/$APP.spec, $JOBS jobs)"
in_chroot CCACHE_BASEDIR=/src bash -c "cd /src && rpmbuild -bb --build-in-place --nodeps --target aarch64-linux \
    --define '_topdir /phone/rpmbuild' --define '_smp_mflags -j$JOBS' \
    --define 'gridvale_build_dir /phone/build-aarch64' \
    --define 'gridvale_cmake_options -DCMAKE_TOOLCHAIN_FILE=/phone/aarch64-linux-gnu.cmake' \
    rpm/$APP.spec" >"$OUT/rpmbuild.log" 2>&1 || die "rpmbuild failed: see $OUT/rpmbuild.log"
cp "$CHROOT/phone/rpmbuild/RPMS/aarch64/$RPM_NAME" "$OUT/"
say "made $OUT/$RPM_NAME in $(($(date +%s) - STEP)) s"
# The same build's Debian package is labelled arm64.
in_chroot bash -c "cd /phone/build-aarch64 && rm -rf /phone/deb && cpack -G DEB -B /phone/deb" >"$OUT/cpack.log" 2>&1 ||
  die "cpack -G DEB failed: see $OUT/cpack.log"
say "its Debian package: $(in_chroot bash -c 'cd /phone/deb && ls *.deb && dpkg-deb -f *.deb Architecture' | tr '\n' ' ')"

# --- The store's validator --------------------------------------------------------
VALIDATOR="${GRIDVALE_RPMVALIDATOR:-}"
for v in "$ROOT/../shared/tools/harbour-rpmvalidator" "$ROOT/../../shared/tools/harbour-rpmvalidator"; do
  [ -z "$VALIDATOR" ] && [ -f "$v/rpmvalidation.sh" ] && VALIDATOR="$(cd "$v" && pwd)"
done
if [ -n "$VALIDATOR" ]; then
  mkdir -p "$CHROOT/validator"
  mountpoint -q "$CHROOT/validator" || { mount --bind "$VALIDATOR" "$CHROOT/validator" && MOUNTED+=("$CHROOT/validator"); }
  in_chroot bash -c "cd /validator && bash rpmvalidation.sh -c -s /phone/rpmbuild/RPMS/aarch64/$RPM_NAME" \
    >"$OUT/validation.log" 2>&1 || true
  errors=$(grep -c '^ERROR' "$OUT/validation.log" || true)
  warnings=$(grep -c '^WARNING' "$OUT/validation.log" || true)
  say "the store's validator: $errors errors, $warnings warnings (see $OUT/validation.log)"
  grep '^WARNING' "$OUT/validation.log" | sed 's/^/  /' || true
  [ "$errors" -eq 0 ] || die "the store's validator refuses the package"
else
  say "the store's validator is not beside the checkout (GRIDVALE_RPMVALIDATOR names its folder): not run"
fi
[ "$PACKAGE_ONLY" -eq 1 ] && { say "done in $(($(date +%s) - START)) s"; exit 0; }

# --- The arm64 game under qemu-user, against the x86-64 build ---------------------
# Both draw 30 frames headless on the virtual clock through Mesa's softpipe
# (the same arithmetic on both sides; llvmpipe's code differs between them).
# The arm64 one is the packaged program, unpacked.
STEP=$(date +%s)
say "building the x86-64 game for the picture to compare with"
in_chroot CCACHE_BASEDIR=/src bash -c "cmake -S /src -B /phone/build-x86_64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DGRIDVALE_STORE_PACKAGE=ON -DGRIDVALE_TESTS=OFF -DGRIDVALE_BENCH=OFF >/dev/null &&
  cmake --build /phone/build-x86_64 --target gridvale -j$JOBS" >"$OUT/build-x86_64.log" 2>&1 ||
  die "the x86-64 build failed: see $OUT/build-x86_64.log"
in_chroot bash -c "rm -rf /phone/unpacked && mkdir -p /phone/unpacked && cd /phone/unpacked &&
  rpm2cpio /phone/rpmbuild/RPMS/aarch64/$RPM_NAME | cpio --quiet -idm"
picture() {  # picture NAME COMMAND...: a fresh home, 30 frames, the screenshot in /phone/shots/NAME.png
  local name=$1
  shift
  in_chroot bash -c "rm -rf /phone/home-$name && mkdir -p /phone/home-$name /phone/shots"
  in_chroot HOME="/phone/home-$name" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy GALLIUM_DRIVER=softpipe \
    LD_LIBRARY_PATH="/phone/unpacked/usr/share/$APP/lib" "$@" --virtual-clock --frames 30 \
    --screenshot "/phone/shots/$name.png" >"$OUT/game-$name.log" 2>&1 ||
    die "the $name game failed: see $OUT/game-$name.log"
}
picture aarch64 /usr/bin/qemu-aarch64-static "/phone/unpacked/usr/bin/$APP"
picture x86_64 "/phone/build-x86_64/$APP"
mkdir -p "$OUT/shots"
cp "$CHROOT/phone/shots/"*.png "$OUT/shots/"
in_chroot python3 -c '
import sys
from PIL import Image, ImageChops
a = Image.open("/phone/shots/aarch64.png").convert("RGBA")
b = Image.open("/phone/shots/x86_64.png").convert("RGBA")
if a.size != b.size:
    sys.exit("the pictures differ in size: %s and %s" % (a.size, b.size))
diff = ImageChops.difference(a, b).getdata()
n = sum(1 for p in diff if any(p))
print("%d of %d pixels differ" % (n, a.size[0] * a.size[1]))
sys.exit(1 if n else 0)' >"$OUT/compare.log" 2>&1 || PICTURES_DIFFER=1
say "arm64 against x86-64, 30 frames: $(cat "$OUT/compare.log") ($OUT/shots/, $(($(date +%s) - STEP)) s)"

# --- The arm64 unit tests under qemu-user -----------------------------------------
# The tests that start the build's programs run where the system runs arm64
# programs (binfmt_misc); elsewhere their entries say why they are skipped.
STEP=$(date +%s)
if [ -e /proc/sys/fs/binfmt_misc/qemu-aarch64 ]; then
  say "this machine runs arm64 programs through binfmt_misc: the tests that start programs run"
else
  say "no binfmt_misc entry for arm64 programs here: the tests that start programs are skipped"
fi
# They test the game as every build has it, in a build folder of their own:
# the store package's keeps its saves in the sandbox's folder instead.
say "building the arm64 unit tests"
in_chroot CCACHE_BASEDIR=/src bash -c "cmake -S /src -B /phone/build-aarch64-tests -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=/phone/aarch64-linux-gnu.cmake -DGRIDVALE_BENCH=OFF >/dev/null &&
  cmake --build /phone/build-aarch64-tests --target gridvale_tests -j$JOBS" \
  >"$OUT/build-tests.log" 2>&1 || die "building the arm64 tests failed: see $OUT/build-tests.log"
say "running the arm64 unit tests under qemu-user ($JOBS at once)"
TESTS_FAILED=0
in_chroot ctest --test-dir /phone/build-aarch64-tests -LE e2e -j"$JOBS" -V >"$OUT/ctest.log" 2>&1 || TESTS_FAILED=1
# gtest's own count of each entry's tests: "[  PASSED  ] N tests.", "[  FAILED  ] N tests", "[  SKIPPED ] N tests".
count() { grep -E "^[0-9]+: \[  $1 *\] [0-9]+ tests?[.,]" "$OUT/ctest.log" | awk '{s += $5} END {print s + 0}'; }
left_out=$(grep -oE '"skipped: [^"]+ start the' "$OUT/ctest.log" | sed -E 's/^"skipped: //; s/ start the$//' | wc -w)
say "unit tests under qemu: $(count PASSED) passed, $(count FAILED) failed, $(count SKIPPED) skipped by the tests" \
  "themselves, $left_out left out (they start the build's programs); CTest:" \
  "$(grep -E '^[0-9]+% tests passed' "$OUT/ctest.log" || echo '?') ($(($(date +%s) - STEP)) s, see $OUT/ctest.log)"
grep -E '^ *[0-9]+ - .*\((Failed|Timeout|Not Run|Skipped)' "$OUT/ctest.log" | sed 's/^/  /' || true

say "done in $(($(date +%s) - START)) s"
[ "${PICTURES_DIFFER:-0}" -eq 0 ] || die "the arm64 picture differs from the x86-64 one"
[ "$TESTS_FAILED" -eq 0 ] || die "arm64 unit tests failed"
