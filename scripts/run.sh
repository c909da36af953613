#!/usr/bin/env bash
# Sets up the machine, builds the program and starts it. Arguments go to the program
# (for example: scripts/run.sh --data /path/to/data).
#   scripts/run.sh --sample [ARGS]   starts it on a fresh sample school year in a new
#                                    trial folder; the real data is never touched.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh release karuten karuten-cli
if [[ "${1:-}" == "--sample" ]]; then
  shift
  trial=$(mktemp -d "${TMPDIR:-/tmp}/karuten-sample.XXXXXX")
  build/release/karuten-cli sample --data "$trial"
  echo "Trial folder: $trial  (log in with the guest password: kyaku)"
  exec build/release/karuten --data "$trial" "$@"
fi
exec build/release/karuten "$@"
