#!/usr/bin/env bash
# Without a display that answers: scripts/run.sh stops at once, before it
# installs or builds anything, with advice; the program itself (the argument)
# ends with its message and a non-zero exit code instead of aborting.
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }

for display in "" ":987" "unix:987.0"; do
  out=$(cd "$source_dir" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" \
        RIVE_BUILD_DIR="$work/build" RIVE_DATA_DIR="$work/data" timeout 20 bash scripts/run.sh 2>&1)
  rc=$?
  [ $rc -eq 1 ] || fail "run.sh with DISPLAY='$display' ended with $rc: $out"
  [ ! -e "$work/build" ] && [ ! -e "$work/data" ] || fail "run.sh built or wrote before checking the display"
  grep -q "xvfb-run -a bash scripts/run.sh" <<<"$out" || fail "run.sh gave no advice: $out"
  if [ "$(id -u)" -eq 0 ]; then
    ! grep -q "sudo" <<<"$out" || fail "run.sh advised sudo to root: $out"
  fi

  out=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" RIVE_DATA_DIR="$work/data" \
        timeout 20 "$program" "@Server=(embedded);@DbName=RIVEDEMO;@Usuario=DESPACHO;" 2>&1)
  rc=$?
  [ $rc -eq 1 ] || fail "the program with DISPLAY='$display' ended with $rc: $out"
  if [ -n "$display" ]; then
    grep -q "cannot open the display \"$display\"" <<<"$out" || fail "no message naming the display: $out"
  else
    grep -q "no display is available" <<<"$out" || fail "no message: $out"
  fi
done

# A platform that does not exist: the same kind of message and exit code, no abort.
out=$(env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=nosuchplatform DISPLAY=:987 RIVE_DATA_DIR="$work/data" \
      timeout 20 "$program" "@Server=(embedded);@DbName=RIVEDEMO;@Usuario=DESPACHO;" 2>&1)
rc=$?
[ $rc -eq 1 ] || fail "the program with QT_QPA_PLATFORM=nosuchplatform ended with $rc: $out"
grep -q 'the display platform "nosuchplatform" (QT_QPA_PLATFORM) does not exist' <<<"$out" ||
  fail "no message naming the platform: $out"
echo ok
