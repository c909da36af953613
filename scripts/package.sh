#!/usr/bin/env bash
# Builds the two programs (release preset) and their Debian package in build/package/.
# Install it with:  sudo apt install ./build/package/karuten_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh release karuten karuten-cli
# Installing never builds: only the two programs above are needed, not the tests.
cpack --config build/release/CPackConfig.cmake -G DEB -B build/package
ls -1 build/package/karuten_*.deb
