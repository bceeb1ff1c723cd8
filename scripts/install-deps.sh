#!/usr/bin/env bash
# Installs the Debian packages Pennaro needs to build, test and run.
# Idempotent and non-interactive: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  g++ make cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-liberation fonts-symbola
  clang libclang-rt-14-dev
  libbenchmark-dev
  poppler-utils
  cups printer-driver-cups-pdf
  xvfb xauth
  imagemagick netpbm python3-pil
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
