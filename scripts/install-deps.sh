#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent: does nothing
# when everything is already there. This is the only list of system packages.
set -euo pipefail

PACKAGES=(
  # toolchain and tests
  build-essential cmake ninja-build pkg-config lld ccache
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # user interface and printing
  qt6-base-dev libqt6printsupport6 libqt6svg6 libgl-dev qt6-image-formats-plugins
  qt6-translations-l10n
  xvfb xauth x11-utils fonts-liberation fonts-dejavu-core
  # databases
  firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev
  libsqlite3-dev sqlite3
  # compression and pictures
  zlib1g-dev libjpeg-dev
  # independent checkers used by tests
  dynamite zbar-tools poppler-utils
  # FAT disk images, as sticks are, for the tests of what a kill leaves there
  dosfstools fusefat
  # a public implode compressor, the oracle of our compressor's output
  libstorm-dev
  # clang and its libFuzzer, for the fuzz target of the packing library
  clang libclang-rt-14-dev
  # the outside-in tests: a window manager, real key events, a display's
  # session bus, the accessibility bus through which they read the windows
  # from outside (its protocol spoken through libdbus); and the tools to
  # drive and look at a program by hand
  openbox libx11-dev libxtst-dev dbus dbus-x11 libdbus-1-dev at-spi2-core
  xdotool imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
