#!/usr/bin/env bash
# Installs what is missing, builds the program, creates the demo database when it
# is missing and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh </dev/null

build=${RIVE_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIVE_TESTS=OFF -DRIVE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

export RIVE_DATA_DIR=${RIVE_DATA_DIR:-$HOME/.local/share/rive-ro-zudov}
mkdir -p "$RIVE_DATA_DIR"
if [ -x "$build/tools/demo/rive-demo-db" ]; then
  "$build/tools/demo/rive-demo-db" --if-missing
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'MSG'
No display is available, so the program's window cannot open.
Run this command from a desktop session, or give it a virtual display:
  sudo apt-get install xvfb && xvfb-run -a bash scripts/run.sh
MSG
  exit 1
fi
exec "$build/src/rive-ro-zudov" "${@:-@Server=(embedded);@DbName=RIVEDEMO;@Usuario=DESPACHO;@Password=;@UsuarioLogeado=DESPACHO;@Caja=2;}"
