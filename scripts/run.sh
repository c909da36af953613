#!/usr/bin/env bash
# Sets up the machine, builds the program and starts it. Arguments go to the program
# (for example: scripts/run.sh --data /path/to/data).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh release karuten karuten-cli
exec build/release/karuten "$@"
