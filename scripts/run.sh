#!/usr/bin/env bash
# Checks that a display is there, installs what is missing, builds the program,
# creates the demo database when it is missing and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."

# Whether a display server answers where the environment says (a platform
# without one, such as offscreen, counts as chosen). The program checks again
# itself; this only spares a build that could not be shown.
display_ready() {
  case "${QT_QPA_PLATFORM:-}" in
    "" | xcb* | wayland*) ;;
    *) return 0 ;;
  esac
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    local sock=$WAYLAND_DISPLAY
    [ "${sock#/}" = "$sock" ] && sock="${XDG_RUNTIME_DIR:-/nonexistent}/$sock"
    [ -S "$sock" ] && return 0
  fi
  if [ -n "${DISPLAY:-}" ] && [ "${DISPLAY#*:}" != "$DISPLAY" ]; then
    local host=${DISPLAY%:*} num=${DISPLAY##*:}
    num=${num%%.*}
    case "$num" in "" | *[!0-9]*) return 1 ;; esac
    if [ -z "$host" ] || [ "$host" = unix ]; then
      [ -S "/tmp/.X11-unix/X$num" ] && return 0
      grep -q "@/tmp/.X11-unix/X$num\$" /proc/net/unix 2>/dev/null && return 0
    else
      timeout 3 bash -c "exec 3<>/dev/tcp/$host/$((6000 + num))" 2>/dev/null && return 0
    fi
  fi
  return 1
}

if ! display_ready; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display is available, so the program's window cannot open." >&2
  else
    echo "Cannot open the display \"${DISPLAY:-${WAYLAND_DISPLAY:-}}\": no display server answers there." >&2
  fi
  echo "Run this command from a desktop session, or give it a virtual display:" >&2
  if ! command -v xvfb-run >/dev/null 2>&1; then
    if [ "$(id -u)" -eq 0 ]; then
      echo "  apt-get install -y xvfb" >&2
    elif command -v sudo >/dev/null 2>&1; then
      echo "  sudo apt-get install -y xvfb" >&2
    else
      echo "  (as root) apt-get install -y xvfb" >&2
    fi
  fi
  echo "  xvfb-run -a bash scripts/run.sh" >&2
  exit 1
fi

bash scripts/deps.sh </dev/null

build=${RIVE_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIVE_TESTS=OFF -DRIVE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

export RIVE_DATA_DIR=${RIVE_DATA_DIR:-$HOME/.local/share/rive-ro-zudov}
mkdir -p "$RIVE_DATA_DIR"
if [ -x "$build/tools/demo/rive-demo-db" ]; then
  "$build/tools/demo/rive-demo-db" --if-missing
fi

exec "$build/src/rive-ro-zudov" "${@:-@Server=(embedded);@DbName=RIVEDEMO;@Usuario=DESPACHO;@Password=;@UsuarioLogeado=DESPACHO;@Caja=2;}"
