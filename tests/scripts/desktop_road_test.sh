#!/usr/bin/env bash
# The dispatcher's short road on the real program under a real X server, with
# real key and mouse events: NUEVO (F3), Enter on the proposed run number, the
# vehicle chosen through its lookup (a click into the field, F5, a click on a
# plate, Enter), the driver typed, a zone's double-click, Space on one
# voucher (left out of the run), GRABAR (F2), the load guide printed to the
# "Archivo PDF" entry, the message that says where the file went (the desktop's
# opener, a stand-in here, finds no program for it). Then the saved run opened
# again (F3, its number, Enter), one voucher clicked and "Mover a Pendiente",
# the guide printed again (REPORTE, F7), the run annulled (BORRAR, F8, "Sí"),
# and CERRAR (F10). On the way, under a window manager (openbox), a voucher of
# the run's list opened with a double-click and its page closed with Alt+F4
# before the keys go on in the run form, and the guide shown in the preview.
#
# Afterwards: the database held the run with its vehicle, driver and vouchers
# (the unticked one still pending), the list followed the move (no row left
# for the moved voucher), the guide printed after the move gives "Totales del
# viaje" equal to the sums of the vouchers it lists, the zones list after the
# annulment counts what the database holds pending, the frames the window
# manager drew round the voucher's page and the preview lie whole on the
# screen, the program ended with
# exit code 0, its own access-log row has its exit, and both PDFs are load
# guides.
#
# Everything starts from an empty data folder in the temporary folder (TMPDIR),
# as a new user's first run: the demo database made there by the demo tool
# (`rive-demo-db --if-missing`), then the program started on it. CTest runs the
# road once more with the temporary folder on a btrfs subvolume
# (on_filesystem.sh), where a home folder lies on several desktops.
#
# Arguments: the program, the demo-database tool. When Xvfb, xdotool,
# openbox, xprop and xwininfo, sqlite3 or pdftotext is missing or the X
# server or the window manager does not start, the test
# is skipped (exit code 77) and says why, also in the file RIVE_SKIPPED_LOG
# names; where the CI variable is set
# (as .ci/run sets it) everything is installed, so that is a failure instead.
# The window positions come from the program's widget map (RIVE_WIDGET_MAP).
set -uo pipefail
program=$1
demo_tool=$2
SKIP=77
deadline=$((SECONDS + 210))  # the whole road, start to end

# The test cannot be made here, for the reason given.
skip() {
  if [ -n "${CI:-}" ]; then
    echo "FAIL: $* (where CI is set nothing may be skipped)" >&2
    exit 1
  fi
  echo "SKIP: $*"
  [ -n "${RIVE_SKIPPED_LOG:-}" ] && echo "desktop_road: $*" >>"$RIVE_SKIPPED_LOG"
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
    xwd -root -silent >"${TMPDIR:-/tmp}/rive-desktop-road.xwd" 2>/dev/null &&
      echo "screen saved in ${TMPDIR:-/tmp}/rive-desktop-road.xwd" >&2
  fi
  [ -s "$work/program.err" ] && { echo "--- program's standard error:" >&2; tail -n 40 "$work/program.err" >&2; }
  exit 1
}

# ---- the X server, on a display number nobody uses
display=""
tries=0
for n in $(seq 57 120); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  [ $((tries += 1)) -le 3 ] || break  # a server that fails three times will not start
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -S "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -S "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    display=":$n"
    break
  fi
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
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

# 1. The run form shows, with the zones listed.
window "Rive ro Zudov"
main=$WINDOW
focus "$main"
map_line frmReparto LstZonaPendiente#row 1

# 2. NUEVO (F3): the header opens on the proposed number; Enter lists every
#    pending voucher, ticked.
keys F3
keys Return
map_line frmReparto ListView1#row 1

# 3. The vehicle through its lookup: a click into the field, F5, the second
#    plate clicked (not the driver's own vehicle), Enter.
point frmReparto txtFields 7
click
keys F5
window "Consulta"
focus "$WINDOW"
near_left Lib_FrmCons3 ListView1#row 2 AC456EF
click
keys Return
focus "$main"

# 4. The driver: typed into his field, Enter.
point frmReparto txtFields 6
click
type_text "1"
keys Return

# 5. A zone's double-click loads its vouchers, ticked.
map_line frmReparto LstZonaPendiente#row 1
zone_text=$(cut -d'|' -f8 <<<"$LINE")
zone=$(sed 's/ *([0-9]*) *$//' <<<"$zone_text")
zone_count=$(sed -n 's/.*(\([0-9]*\)) *$/\1/p' <<<"$zone_text")
[ -n "$zone" ] && [ -n "$zone_count" ] || fail "no zone in the list: $LINE"
near_left frmReparto LstZonaPendiente#row 1
double_click
rows=0
while [ "$rows" != "$zone_count" ]; do
  check_time "loading the $zone_count vouchers of $zone (the list shows $rows)"
  sleep 0.25
  rows=$(grep -c -F "frmReparto|ListView1#row|" "$map" 2>/dev/null)
done

# to_pdf: the print options accepted (F2), the printer dialog's "Archivo PDF"
# entry, the message saying where the file went.
to_pdf() {
  keys F2
  window "^Imprimir"
  focus "$WINDOW"
  point FrmImpresora LstImpresoras -1
  click
  keys End Return
  window "^Atenci"
  focus "$WINDOW"
  keys Return
  sleep 0.5
}

# 6. The second voucher's page: a double-click opens it, its frame on the
#    screen; Alt+F4 closes it, and the run form goes on with its keys. Then
#    Space on the first row unticks it: that voucher stays out of the run.
point frmReparto ListView1#row 2
double_click
window "^Detalle del Comprobante"
page=$WINDOW
frame_on_screen "$page" "the voucher's page"
focus "$page"
keys alt+F4
gone "^Detalle del Comprobante"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended as the voucher's page closed"
focus "$main"
point frmReparto ListView1#row 1
left_out=$(cut -d'|' -f8 <<<"$LINE")
click
keys space
kill -0 "$program_pid" 2>/dev/null || fail "the program ended at Space in the run's list after the page closed"

# 7. GRABAR (F2): the print options; the load guide to the printer, the
#    "Archivo PDF" entry, the message saying where the file went.
keys F2
window "Opciones de Impresion"
focus "$WINDOW"
near_left FrmImpresion ChkTipo 0
click
near_left FrmImpresion OptDestino 1
click
to_pdf

# ---- what the database holds after the save
run=$(sql "SELECT trim(IDCOMPROBANTE) FROM MV_VIAJES WHERE trim(TC) = 'VJ' AND ID > $last_run ORDER BY ID DESC LIMIT 1")
[ -n "$run" ] || fail "no run was saved"
row=$(sql "SELECT trim(VEHICULO) || '|' || trim(CHOFER) || '|' || ANULADO FROM MV_VIAJES
          WHERE trim(TC) = 'VJ' AND trim(IDCOMPROBANTE) = '$run'")
[ "$row" = "AC456EF|1|0" ] || fail "the run $run in MV_VIAJES: '$row'"
links() { sql "SELECT COUNT(*) FROM MV_APLICACION WHERE trim(TC) = 'VJ' AND trim(SUCURSAL) || trim(NUMERO) || trim(LETRA) = '$run'"; }
linked=$(links)
[ "$linked" = "$((zone_count - 1))" ] || fail "the run links $linked vouchers, not $((zone_count - 1))"
pending=$(sql "SELECT COUNT(*) FROM V_MV_CPTE WHERE IDREPARTO = -1 AND ANULADA = 0 AND trim(IDPALM) = '$zone' AND
               trim(TC) IN ('RM', 'FC', 'ND', 'FP', 'TK', 'TKFC', 'NC', 'NCFP')")
[ "$pending" = "1" ] || fail "$pending vouchers of $zone still pending, not the one unticked ($left_out)"
pdf="$RIVE_DATA_DIR/_$run.pdf"
[ -s "$pdf" ] || fail "no PDF at $pdf"
mv "$pdf" "$work/first.pdf"

# rows_shown: ROWS, the rows the run's list shows now.
rows_shown() { ROWS=$(grep -c -F "frmReparto|ListView1#row|" "$map" 2>/dev/null); }
# wait_rows N WHAT: waits until the run's list shows N rows.
wait_rows() {
  rows_shown
  while [ "$ROWS" != "$1" ]; do
    check_time "$2 (the list shows $ROWS rows, not $1)"
    sleep 0.25
    rows_shown
  done
}
# print_guide: REPORTE (F7), the options as last accepted (the load guide to
# the printer), then as to_pdf.
print_guide() {
  focus "$main"
  keys F7
  window "Opciones de Impresion"
  focus "$WINDOW"
  to_pdf
}

# 8. The saved run opened again: NUEVO (F3), its number typed over the
#    proposed one, Enter: its vouchers are listed.
focus "$main"
keys F3
type_text "${run:4:8}"
keys Return
wait_rows "$linked" "opening run $run again"

# 9. The first voucher clicked, "Mover a Pendiente": it leaves the run, and
#    the list shows the vouchers left, with no row kept for it.
point frmReparto ListView1#row 1
moved=$(cut -d'|' -f8 <<<"$LINE" | grep -o '[0-9]\{12\}[A-Za-z]' | head -n 1)
[ -n "$moved" ] || fail "no voucher in the list's first row: $LINE"
click
point frmReparto CmdPendiente -1
click
wait_rows "$((linked - 1))" "the list after Mover a Pendiente"
[ "$(links)" = "$((linked - 1))" ] || fail "after Mover a Pendiente the run links $(links) vouchers, not $((linked - 1))"
[ "$(sql "SELECT IDREPARTO FROM V_MV_CPTE WHERE trim(IDCOMPROBANTE) = '$moved'")" = "-1" ] ||
  fail "the voucher moved to pending ($moved) is not pending"
grep -F "frmReparto|ListView1#row|" "$map" | cut -d'|' -f8 | grep -q -v '[^ ]' &&
  fail "the list keeps a blank row after Mover a Pendiente"

# 10. The guide printed again: its run totals are the sums of the vouchers it lists.
print_guide
[ -s "$pdf" ] || fail "no PDF at $pdf after the move"
guide=$(pdftotext -layout "$pdf" - 2>/dev/null)
# A figure as printed ("1.234,50" or "1,234.50"): the last mark is the decimal one.
sums=$(awk '
  function num(t,   d, i, c, last, ip) {
    d = t; gsub(/[^0-9.,-]/, "", d)
    last = 0
    for (i = length(d); i > 0 && !last; i--) { c = substr(d, i, 1); if (c == "." || c == ",") last = i }
    if (last) { ip = substr(d, 1, last - 1); gsub(/[.,]/, "", ip); d = ip "." substr(d, last + 1) }
    return d + 0
  }
  /^ *(RM|FC|ND|FP|TK|TKFC|NC|NCFP) +[0-9][0-9][0-9][0-9]-[0-9]+-[A-Za-z]/ {
    n = 0
    for (f = NF; f >= 1 && n < 4; f--) if ($f ~ /^-?[0-9][0-9.,]*$/) v[++n] = $f
    if (n == 4) { kg += num(v[4]); bl += num(v[3]); m3 += num(v[2]); lines++ }
  }
  /Totales del viaje:/ {
    for (f = 1; f <= NF; f++) {
      if ($(f + 1) == "kg") tkg = num($f)
      if ($(f + 1) == "bultos") tbl = num($f)
      if ($(f + 1) == "m3") tm3 = num($f)
    }
    found = 1
  }
  END { printf "%d|%d|%.2f|%.2f|%.3f|%.2f|%.2f|%.3f\n", found, lines, kg, bl, m3, tkg, tbl, tm3 }' <<<"$guide")
IFS='|' read -r found lines kg bl m3 tkg tbl tm3 <<<"$sums"
[ "$found" = "1" ] || fail "the guide after the move prints no \"Totales del viaje\""
[ "$lines" = "$((linked - 1))" ] || fail "the guide after the move lists $lines vouchers, not $((linked - 1))"
[ "$kg|$bl|$m3" = "$tkg|$tbl|$tm3" ] ||
  fail "\"Totales del viaje\" $tkg kg $tbl bultos $tm3 m3, the vouchers listed sum $kg kg $bl bultos $m3 m3"

# 10b. The guide in the preview (REPORTE, F7, "Pantalla"): its frame on the
#     screen; Alt+F4 closes it.
focus "$main"
keys F7
window "Opciones de Impresion"
focus "$WINDOW"
near_left FrmImpresion OptDestino 0
click
keys F2
window "^Guia de Carga"
frame_on_screen "$WINDOW" "the preview"
focus "$WINDOW"
keys alt+F4
kill -0 "$program_pid" 2>/dev/null || fail "the program ended as the preview closed"

# 11. BORRAR (F8), "Sí": the run is annulled; the zones list counts what the
#     database holds pending, zone by zone.
focus "$main"
keys F8
window "^Atenci"
focus "$WINDOW"
keys Left Return
for _ in $(seq 100); do
  [ "$(sql "SELECT ANULADO FROM MV_VIAJES WHERE trim(TC) = 'VJ' AND trim(IDCOMPROBANTE) = '$run'")" = "1" ] && break
  check_time "waiting for the annulment of $run"
  sleep 0.2
done
[ "$(links)" = "0" ] || fail "the annulled run still links $(links) vouchers"
expected=$(sql "SELECT trim(IDPALM) || '  (' || COUNT(*) || ')' FROM V_MV_CPTE WHERE IDREPARTO = -1 AND ANULADA = 0 AND
                trim(IDPALM) <> '' AND trim(TC) IN ('RM', 'FC', 'ND', 'FP', 'TK', 'TKFC', 'NC', 'NCFP')
                GROUP BY trim(IDPALM) ORDER BY 1")
shown=""
for _ in $(seq 20); do
  sleep 0.3
  shown=$(grep -F "frmReparto|LstZonaPendiente#row|" "$map" 2>/dev/null | cut -d'|' -f8 | sed 's/ *$//' | sort)
  [ "$shown" = "$(sort <<<"$expected")" ] && break
done
[ "$shown" = "$(sort <<<"$expected")" ] ||
  fail "after the annulment the zones list shows [$(tr '\n' ';' <<<"$shown")], the database holds [$(tr '\n' ';' <<<"$expected")]"

# 12. CERRAR (F10) ends the program.
focus "$main"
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

# ---- what the database holds at the end
stamped=$(sql "SELECT group_concat(EGRESO IS NOT NULL, '') FROM (SELECT EGRESO FROM CONTROL_ACCESO
               WHERE ID > $last_access ORDER BY ID)")
# The program's own row first, its exit stamped; the voucher's page wrote one
# of its own as it opened.
[ "$stamped" = "10" ] || fail "the access-log rows of this run (exit stamped or not, in order): '$stamped'"

# ---- the PDFs: the guide printed at the save and the one after the move
for f in "$work/first.pdf" "$pdf"; do
  head -c 5 "$f" | grep -q '%PDF-' || fail "$f is no PDF"
  text=$(pdftotext "$f" - 2>/dev/null)
  grep -q "Guia de Carga" <<<"$text" || fail "$f holds no load guide"
  grep -q "AC456EF" <<<"$text" || fail "$f names no vehicle"
done
echo "ok: run $run saved with $linked vouchers of $zone, one moved to pending (guide totals $tkg kg" \
  "$tbl bultos $tm3 m3), annulled, in $SECONDS s"
