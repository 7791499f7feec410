#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need, only those missing.
# On a machine that has them all it changes nothing.
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ clang libclang-rt-dev pkg-config
  qt6-base-dev libqt6printsupport6
  libsqlite3-dev unixodbc-dev tdsodbc libsqliteodbc zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core poppler-utils python3-openpyxl locales
  xvfb xdotool openbox x11-utils sqlite3
  btrfs-progs xfsprogs e2fsprogs
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "These packages are missing and this user cannot install them: ${missing[*]}" >&2
    echo "Run this script as root, or install them with apt-get." >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
