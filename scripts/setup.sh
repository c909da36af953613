#!/usr/bin/env bash
# Installs the system packages the program needs (Debian 12 and its relatives),
# then configures and builds one preset. Safe to run again: it installs only what
# is missing and rebuilds only what changed.
#   usage: scripts/setup.sh PRESET [TARGET...]   (no target: build everything)
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-release}
shift || true
targets=()
for t in "$@"; do targets+=(--target "$t"); done

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev libxlsxwriter-dev python3-openpyxl
  fonts-ipafont fonts-ipafont-gothic fonts-ipafont-mincho
  poppler-utils xvfb xauth
  cups cups-client printer-driver-cups-pdf
  desktop-file-utils
)

missing=()
if command -v dpkg-query >/dev/null 2>&1; then
  for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
  done
fi

if ((${#missing[@]})); then
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "This set-up installs its packages with apt-get, which this system lacks." >&2
    echo "Install these packages (or your system's equivalents) by hand, then run again:" >&2
    echo "  ${missing[*]}" >&2
    exit 1
  fi
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "Installing packages needs root: run this as root or install sudo." >&2
      exit 1
    fi
  fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
elif ! command -v dpkg-query >/dev/null 2>&1; then
  echo "No dpkg on this system: make sure Qt 6, CMake, Ninja, GoogleTest and Google Benchmark are installed." >&2
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs" "${targets[@]}"
