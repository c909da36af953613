#!/usr/bin/env bash
# Writes pictures of the forms, dialogs and messages into a folder for a person to look
# at: the *Screenshots programs of the GUI tests (not part of the test command) and the
# pictures a few form tests leave on the way, drawn on a virtual X display.
#   usage: scripts/screenshots.sh DIR
set -euo pipefail
if (($# != 1)); then
  echo "usage: scripts/screenshots.sh DIR" >&2
  exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
programs=(tests_app_ui tests_roster_ui tests_scores_ui)
bash scripts/setup.sh ci "${programs[@]}"

pictures='*Screenshots.*:SampleScoreEntry.*'
pictures+=':ScoreEntryWindow.GradeHeldByAnotherProgramOpensReadOnlyAndWritesNothing'
# The test programs are built with AddressSanitizer; the X libraries keep memory to the
# end on purpose, which is no concern of a picture run.
for program in "${programs[@]}"; do
  KARUTEN_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "build/ci/tests/$program" --gtest_filter="$pictures"
done
echo "Pictures in $out:"
ls "$out"
