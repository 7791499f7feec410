# The program on a real X server under a window manager, for the tests that
# drive it with real key and mouse events: the X server (Xvfb) on a free
# display, openbox, a fresh demo database made by the demo tool in an empty
# data folder under TMPDIR, the program started on it with its widget map,
# and the helpers that find its windows and controls and send keys and clicks.
# Sourced, with the program and the demo-database tool as its arguments, by a
# test script that has set:
#   session_name        the test's name (for the skipped-tests log and the
#                       screen saved on a failure)
#   deadline            the SECONDS by which the whole test must be done
# Everything it starts is stopped, and its folder removed, on every way out.
# A test that cannot be made here ends with SKIP (77), or fails where CI is set.
set -uo pipefail
program=$1
demo_tool=$2
SKIP=77

# The test cannot be made here, for the reason given.
skip() {
  if [ -n "${CI:-}" ]; then
    echo "FAIL: $* (where CI is set nothing may be skipped)" >&2
    exit 1
  fi
  echo "SKIP: $*"
  [ -n "${RIVE_SKIPPED_LOG:-}" ] && echo "$session_name: $*" >>"$RIVE_SKIPPED_LOG"
  exit $SKIP
}
command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (Debian package xvfb)"
command -v xdotool >/dev/null 2>&1 || skip "xdotool is not installed (Debian package xdotool)"
command -v openbox >/dev/null 2>&1 || skip "openbox is not installed (Debian package openbox)"
command -v xprop >/dev/null 2>&1 || skip "xprop is not installed (Debian package x11-utils)"
command -v xwininfo >/dev/null 2>&1 || skip "xwininfo is not installed (Debian package x11-utils)"
command -v sqlite3 >/dev/null 2>&1 || skip "sqlite3 is not installed (Debian package sqlite3)"
command -v pdftotext >/dev/null 2>&1 || skip "pdftotext is not installed (Debian package poppler-utils)"

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$xvfb_pid" ] && command -v xwd >/dev/null 2>&1; then
    xwd -root -silent >"${TMPDIR:-/tmp}/rive-$session_name.xwd" 2>/dev/null &&
      echo "screen saved in ${TMPDIR:-/tmp}/rive-$session_name.xwd" >&2
  fi
  [ -s "$work/program.err" ] && { echo "--- program's standard error:" >&2; tail -n 40 "$work/program.err" >&2; }
  exit 1
}

# ---- the X server, on a display number it picks itself (one free as it takes
#      it: two tests started at once never share a display, nor their keys)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
while [ -z "$display" ] && [ "$SECONDS" -lt "$deadline" ]; do
  n=$(head -n 1 "$work/display" 2>/dev/null)
  if [ -n "$n" ]; then
    display=":$n"
  else
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  fi
done
[ -n "$display" ] || skip "Xvfb could not start: $(tail -n 3 "$work/xvfb.log" 2>/dev/null)"
export DISPLAY=$display
unset WAYLAND_DISPLAY
screen_w=1280
screen_h=1024

# ---- the window manager, with its own settings (Alt+F4 closes a window)
HOME_WM="$work/wm"
mkdir -p "$HOME_WM"
XDG_CONFIG_HOME="$HOME_WM" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm_pid" 2>/dev/null || break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  skip "openbox could not start: $(tail -n 3 "$work/openbox.log" 2>/dev/null)"
export QT_QPA_PLATFORM=xcb
# Under the memory checks, the desktop's own libraries read strings in ways the
# strict string check takes for overflows: that check is for the program's code.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}"

# ---- a fresh demo database, made by a new user's first command in an empty
#      data folder
export RIVE_DATA_DIR="$work/data"
mkdir -p "$RIVE_DATA_DIR"
"$demo_tool" --if-missing >"$work/demo.log" 2>&1 || fail "the demo database was not made: $(cat "$work/demo.log")"
db="$RIVE_DATA_DIR/RIVEDEMO.sqlite"
[ -f "$db" ] || fail "no demo database at $db"
# Columns that compare without regard to case use a collation of the program's
# own: the statements compare trimmed copies instead.
sql() { sqlite3 -batch -noheader -separator '|' "$db" "$1"; }
last_run=$(sql "SELECT COALESCE(MAX(ID), 0) FROM MV_VIAJES")
last_access=$(sql "SELECT COALESCE(MAX(ID), 0) FROM CONTROL_ACCESO")

# ---- the program, with a desktop opener that finds no program for any file
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "xdg-open: no method available for opening $1" >&2\nexit 3\n' >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
map="$work/widgets.map"
export RIVE_WIDGET_MAP="$map"
"$program" "@Server=(embedded);@DbName=RIVEDEMO;@Usuario=DESPACHO;@Password=;@UsuarioLogeado=DESPACHO;@Caja=2;" \
  >"$work/program.out" 2>"$work/program.err" &
program_pid=$!

left() { echo $((deadline - SECONDS)); }
check_time() { [ "$(left)" -gt 0 ] || fail "the road took too long ($1)"; }

# These helpers set a variable instead of printing, so a failure ends the test.
# window TITLE-PATTERN: WINDOW, the shown window of that title (waits for it).
window() {
  WINDOW=""
  while [ -z "$WINDOW" ]; do
    check_time "waiting for the window \"$1\""
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended while waiting for the window \"$1\""
    WINDOW=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$WINDOW" ] || sleep 0.2
  done
}
# Gives the keyboard to a window, as the window manager does on a click.
focus() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; sleep 0.2; }
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 60 "$1"; sleep 0.2; }

# map_line FORM CONTROL INDEX [TEXT]: LINE, the map's line of that control or
# list row ("form|control|index|x|y|w|h[|text]"), waited for.
map_line() {
  LINE=""
  while [ -z "$LINE" ]; do
    check_time "waiting for $1 $2 $3 in the widget map"
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended while waiting for $1 $2 $3"
    LINE=$(grep -F "$1|$2|$3|" "$map" 2>/dev/null | grep -F -- "${4:-}" | head -n 1)
    [ -n "$LINE" ] || sleep 0.2
  done
}
# point FORM CONTROL INDEX [TEXT]: POINT, the centre of the control or row;
# near_left: a point near its left edge (a row's first cell, a box's tick).
point() {
  local x y w h
  map_line "$@"
  IFS='|' read -r _ _ _ x y w h _ <<<"$LINE"
  POINT="$((x + w / 2)) $((y + h / 2))"
}
near_left() {
  local x y w h
  map_line "$@"
  IFS='|' read -r _ _ _ x y w h _ <<<"$LINE"
  POINT="$((x + 8)) $((y + h / 2))"
}
click() { xdotool mousemove --sync $POINT click 1; sleep 0.3; }
# frame_on_screen WINDOW WHAT: the frame the window manager drew round the
# window (its client area and the frame's extents) lies whole on the screen.
frame_on_screen() {
  local extents="" x y w h l r t b
  while [ -z "$extents" ]; do
    check_time "waiting for the frame of $2"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p')
    [ -n "$extents" ] || sleep 0.2
  done
  sleep 0.3  # placed by the program once shown
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p')
  IFS=', ' read -r l r t b <<<"$extents"
  x=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
  w=$(xwininfo -id "$1" | sed -n 's/.*Width: *//p')
  h=$(xwininfo -id "$1" | sed -n 's/.*Height: *//p')
  [ "${t:-0}" -gt 0 ] || fail "$2 has no title bar (frame extents '$extents')"
  local fx=$((x - l)) fy=$((y - t)) fw=$((w + l + r)) fh=$((h + t + b))
  [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le "$screen_w" ] && [ $((fy + fh)) -le "$screen_h" ] ||
    fail "the frame of $2 at $fx,$fy ${fw}x$fh is not whole on the ${screen_w}x$screen_h screen"
}
# gone TITLE-PATTERN: waits until no shown window has that title.
gone() {
  while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
    check_time "waiting for \"$1\" to close"
    sleep 0.2
  done
}
double_click() { xdotool mousemove --sync $POINT click --repeat 2 --delay 120 1; sleep 0.5; }
# closes_with_f10: CERRAR (F10), pressed where the keyboard is, ends the
# program with exit code 0.
closes_with_f10() {
  local rc
  keys F10
  for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    check_time "waiting for the program to end"
    sleep 0.2
  done
  kill -0 "$program_pid" 2>/dev/null && fail "the program did not end after F10"
  wait "$program_pid"
  rc=$?
  program_pid=""
  [ "$rc" -eq 0 ] || fail "the program ended with exit code $rc"
}

# starts_new_run: the run form shown with the zones listed (main, its window,
# given the keyboard), then NUEVO (F3), and Enter on the number it proposes,
# which lists every pending voucher, ticked.
starts_new_run() {
  window "Rive ro Zudov"
  main=$WINDOW
  focus "$main"
  map_line frmReparto LstZonaPendiente#row 1
  keys F3
  keys Return
  map_line frmReparto ListView1#row 1
}
