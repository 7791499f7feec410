#!/usr/bin/env bash
# The lookup key (F5) of the run form's header on the real program under a
# real X server, with real keys: after F3 and Enter on the proposed number,
# a seal typed into "Precinto" and Enter put the focus in "Vehiculo", where
# the first F5 opens the vehicles' lookup (a plate is then picked with a
# click and Enter); Enter in the letter puts it in "Fecha Reparto", where the
# first F5 opens the date picker. Then CANCELAR (F4) and CERRAR (F10) end the
# program.
#
# Arguments: the program, the demo-database tool. Skipped (exit code 77),
# saying why, where the X server or the window manager cannot start or a
# tool is missing; where the CI variable is set that is a failure instead.
deadline=$((SECONDS + 150))  # the whole test, start to end
session_name=desktop_lookup_key
# shellcheck source=desktop_session.sh
source "$(dirname "$0")/desktop_session.sh" "$@"

# opens_once TITLE-PATTERN WHAT: WINDOW, the window the one F5 just pressed
# opened. A lookup opens within moments of its key; one that has not shown
# after 20 seconds never will (a second F5 would be needed).
opens_once() {
  local until=$((SECONDS + 20))
  WINDOW=""
  while [ -z "$WINDOW" ]; do
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended after F5 in $2"
    [ "$SECONDS" -lt "$until" ] || fail "the first F5 in $2 opened no \"$1\" window"
    WINDOW=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$WINDOW" ] || sleep 0.2
  done
}

# 1. The run form shows, with the zones listed; F3 and Enter open a new run.
starts_new_run

# 2. A seal typed into "Precinto", Enter: the focus moves to "Vehiculo", and
#    the first F5 opens the vehicles' lookup. A plate picked there.
point frmReparto txtFields 15
click
type_text "S-1"
keys Return
keys F5
opens_once "Consulta" "the vehicle after Enter from the seal"
focus "$WINDOW"
near_left Lib_FrmCons3 ListView1#row 2 AC456EF
click
keys Return
gone "Consulta"
focus "$main"

# 3. Enter in the letter: the focus moves to "Fecha Reparto", and the first F5
#    opens the date picker, closed with its cancel button.
point frmReparto txtFields 29
click
keys Return
keys F5
opens_once "Seleccione la fecha" "the run's date after Enter from the letter"
focus "$WINDOW"
point FrmFecha CmdCancelar -1
click
gone "Seleccione la fecha"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended as the date picker closed"

# 4. CANCELAR (F4) drops the new run, and CERRAR (F10) ends the program.
focus "$main"
keys F4
closes_with_f10
echo "ok: the first F5 opened the vehicles' lookup after Enter from the seal and the date picker after Enter from the letter, in $SECONDS s"
