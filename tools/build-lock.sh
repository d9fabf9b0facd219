# Sourced by the build scripts: `build_lock` waits until no other build of
# this checkout runs (play.sh, test.sh, in any terminal), then holds the lock
# on file descriptor 9 until `build_unlock` or the script's end.
build_lock() {
  mkdir -p "$ROOT/build"
  exec 9>"$ROOT/build/.build.lock"
  if ! flock -n 9; then
    echo "$(basename "$0"): waiting for another build of this checkout to finish" >&2
    flock 9
  fi
}
build_unlock() {
  exec 9>&-
}
