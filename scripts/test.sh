#!/usr/bin/env bash
# Sets up the machine, builds everything with warnings as errors under AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh ci
ctest --preset ci -j "$(nproc 2>/dev/null || echo 2)"
