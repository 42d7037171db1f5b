#!/usr/bin/env bash
# Installs the Debian packages Tolvane needs to build, test and run.
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-declarative-dev qt6-svg-dev qt6-tools-dev
  qml6-module-qtqml qml6-module-qtquick qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts
  qml6-module-qtquick-window
  qml6-module-qtquick-shapes qml6-module-qtqml-workerscript
  qml6-module-qttest
  libsqlite3-dev libssl-dev libcrypt-dev libzxing-dev
  libbenchmark-dev
  qt6-qpa-plugins xvfb xauth fonts-noto-cjk fonts-noto-color-emoji fonts-inter
  libx11-dev libxext-dev
  zbar-tools qrencode sqlite3
  python3 python3-cryptography
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
