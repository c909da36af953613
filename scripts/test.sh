#!/usr/bin/env bash
# Sets up the machine, builds everything with warnings as errors under AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh ci

# A real spooler for the printing tests: CUPS with the cups-pdf virtual printer, whose
# jobs land as PDF files. Best effort: without it those tests skip and say why.
as_root() { if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo -n "$@"; fi; }
if command -v cupsd >/dev/null 2>&1; then
  if ! lpstat -r 2>/dev/null | grep -q "scheduler is running"; then
    as_root cupsd >/dev/null 2>&1 || true
    sleep 2
  fi
  if ! lpstat -v 2>/dev/null | grep -q "cups-pdf:/"; then
    as_root lpadmin -p PDF -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -E \
      >/dev/null 2>&1 || true
  fi
fi
ctest --preset ci -j "$(nproc 2>/dev/null || echo 2)"

# A short fuzz run of every reader when clang is there to build the targets; a machine
# without clang skips it and says so.
if command -v clang++ >/dev/null 2>&1; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)"
  ctest --preset fuzz -j "$(nproc 2>/dev/null || echo 2)"
else
  echo "clang++ is not installed: the fuzz runs are skipped."
fi
