#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tindrel need.
# Only missing packages are installed, so running it again is cheap.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config lld
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-image-formats-plugins qt6-qpa-plugins
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  libgl-dev libxkbcommon-dev libxcb1-dev
  nlohmann-json3-dev libsodium-dev libqrencode-dev libcups2-dev libqpdf-dev
  cups cups-client printer-driver-cups-pdf
  libbenchmark-dev
  fonts-noto-core fonts-noto-ui-core
  poppler-utils zbar-tools xvfb xauth
  # the window test (tests/app) runs the program under a window manager, reads its window and types into it
  openbox x11-utils xdotool
)

# Only `make screenshots` needs these: a way to type into and photograph a virtual display.
if [ "${1:-}" = --screenshots ]; then
  packages=(xvfb xauth xdotool imagemagick)
fi

# Only `make fuzz` needs these: clang with libFuzzer and the sanitizers' runtime,
# and llvm-symbolizer for readable reports.
if [ "${1:-}" = --fuzz ]; then
  packages=(clang libclang-rt-dev llvm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi

echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
