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
deadline=$((SECONDS + 210))  # the whole road, start to end
session_name=desktop_road
# shellcheck source=desktop_session.sh
source "$(dirname "$0")/desktop_session.sh" "$@"

# 1. The run form shows, with the zones listed.
# 2. NUEVO (F3): the header opens on the proposed number; Enter lists every
#    pending voucher, ticked.
starts_new_run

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
closes_with_f10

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
