#!/usr/bin/env bash
# scripts/run.sh on a data folder whose demo database is a symbolic link that
# leads nowhere (a share not mounted yet): the demo-database tool (the real
# one, the argument) stops with its message naming the link, and run.sh stops
# with it, the message shown, instead of starting the program on nothing.
# Once the link leads to a file, run.sh starts the program. The installation,
# the build and the program are stood in for.
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }

tree=$work/tree
mkdir -p "$tree/scripts" "$tree/build/tools/demo" "$tree/build/src" "$work/bin" "$work/data"
cp "$source_dir/scripts/run.sh" "$tree/scripts/run.sh"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/deps.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
printf '#!/bin/sh\ntouch "%s/started"\n' "$work" >"$tree/build/src/rive-ro-zudov"
chmod +x "$work/bin/cmake" "$tree/build/src/rive-ro-zudov"
ln -s "$tool" "$tree/build/tools/demo/rive-demo-db"
link=$work/data/RIVEDEMO.sqlite
ln -s "$work/share/RIVEDEMO.sqlite" "$link"

run() {
  (cd "$tree" && env -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" QT_QPA_PLATFORM=offscreen \
     RIVE_BUILD_DIR="$tree/build" RIVE_DATA_DIR="$work/data" timeout 60 bash scripts/run.sh 2>&1)
}

out=$(run)
rc=$?
[ $rc -ne 0 ] || fail "run.sh ended with 0 on a link that leads nowhere: $out"
[ ! -e "$work/started" ] || fail "run.sh started the program on a link that leads nowhere: $out"
grep -qF "rive-demo-db: La base de datos $link es un enlace a $work/share/RIVEDEMO.sqlite," <<<"$out" ||
  fail "no message naming the link and its target: $out"
[ "$(readlink "$link")" = "$work/share/RIVEDEMO.sqlite" ] || fail "the link was replaced"
[ "$(ls -A "$work/data")" = "RIVEDEMO.sqlite" ] || fail "something was made in the data folder: $(ls -A "$work/data")"
[ ! -e "$work/share" ] || fail "something was made where the link leads"

# The share is back: the database is there, and the program starts.
mkdir "$work/share" && : >"$work/share/RIVEDEMO.sqlite"
out=$(run)
rc=$?
[ $rc -eq 0 ] || fail "run.sh ended with $rc once the link led to a file: $out"
[ -e "$work/started" ] || fail "run.sh did not start the program once the link led to a file: $out"
echo ok
