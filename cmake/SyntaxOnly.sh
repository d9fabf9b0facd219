#!/bin/sh
# Compiler launcher of the header-alone checks: runs the compile for its
# diagnostics only (-fsyntax-only: parsed and checked, no code made), then
# leaves the empty object the build expects, so the check reruns only when
# the header or what it includes changes (the dependency file is still
# written).
out=""
prev=""
for arg in "$@"; do
  [ "$prev" = "-o" ] && out="$arg"
  prev="$arg"
done
"$@" -fsyntax-only || exit $?
[ -n "$out" ] && : >"$out"
