#!/usr/bin/env bash
# The Windows test set, run by scripts/windows.sh --test: the Windows programs under Wine
# against the Linux build's, the core tests built for Windows, the desktop program's
# start and the installer.
#   usage: scripts/windows/wine-tests.sh OUT_FOLDER
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$1
build=$out/build
program=$out/stage/karuten
results=$out/test-results
rm -rf "$results"
mkdir -p "$results"

export WINEPREFIX=${KARUTEN_WINEPREFIX:-$HOME/.cache/karuten-wine}
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v wine || command -v wine-stable || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || command -v wineserver-stable || echo /usr/lib/wine/wineserver)
# Ends every program of the prefix, so the next one starts with the display it is given.
stop_wine() { "$wineserver" -k 2>/dev/null; "$wineserver" -w 2>/dev/null; }
unset DISPLAY

passed=0
failed=0
pass() { echo "  ok    $*"; passed=$((passed + 1)); }
fail() { echo "  FAIL  $*"; failed=$((failed + 1)); }
# A Linux path as the Windows programs see it: Wine maps the root to drive Z:.
win() { local path=$1; echo "Z:${path//\//\\}"; }

prepare_wine() {
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    echo "Making the Wine prefix $WINEPREFIX"
    "$wine" wineboot -i >/dev/null 2>&1
  fi
  # Wine has no ＭＳ 明朝: the IPA fonts go where Windows keeps its fonts, and the
  # program's own substitution has to find them there, as on Linux.
  local fonts=$WINEPREFIX/drive_c/windows/Fonts font
  mkdir -p "$fonts"
  for font in /usr/share/fonts/opentype/ipafont-gothic/*.ttf \
    /usr/share/fonts/opentype/ipafont-mincho/*.ttf; do
    [[ -e $font ]] && cp -u "$(readlink -f "$font")" "$fonts/$(basename "$font")"
  done
  "$wineserver" -w
}

linux_cli() {
  if [[ ! -x $root/build/release/karuten-cli ]]; then
    bash "$root/scripts/setup.sh" release karuten-cli >/dev/null
  fi
  "$root/build/release/karuten-cli" "$@"
}
windows_cli() { "$wine" "$program/karuten-cli.exe" "$@"; }

# The same year, written by both programs with the same seed.
compare_samples() {
  echo "== karuten-cli on both systems"
  linux_data=$results/linux-data
  windows_data=$results/windows-data
  linux_cli sample --data "$linux_data" --year 2026 --seed 7 >/dev/null
  windows_cli sample --data "$(win "$windows_data")" --year 2026 --seed 7 >/dev/null
  local files
  files=$(cd "$linux_data" && find . -type f | wc -l)
  if [[ $files -gt 0 ]] && diff -r "$linux_data" "$windows_data" >"$results/sample.diff"; then
    pass "sample: $files files byte-identical (score files, class.dat, sheet.dat, print.dat)"
  else
    fail "sample: the years differ (see $results/sample.diff)"
  fi
  local grade test
  for grade in 1 2 3; do
    compare_output "dump grade $grade" dump --year 2026 --grade "$grade" --password kyaku
    for test in 1 2 3; do
      compare_output "stats grade $grade test $test" stats --year 2026 --grade "$grade" \
        --test "$test" --password kyaku --deviation
    done
  done
}

compare_output() {
  local name=$1
  shift
  local a=$results/linux.out b=$results/windows.out
  # The data folder's own name, which a dump names, is the only difference allowed.
  linux_cli "$1" --data "$linux_data" "${@:2}" | sed "s|\"path\":\"[^\"]*\",||" >"$a"
  windows_cli "$1" --data "$(win "$windows_data")" "${@:2}" | sed "s|\"path\":\"[^\"]*\",||" >"$b"
  if [[ -s $a ]] && cmp -s "$a" "$b"; then
    pass "$name: the same $(wc -c <"$a") bytes"
  else
    fail "$name: outputs differ ($a, $b)"
    cp "$a" "$results/${name// /-}.linux"
    cp "$b" "$results/${name// /-}.windows"
  fi
}

# Every report from the same data: the same pages, the same words at the same places.
compare_prints() {
  echo "== prints on both systems (text positions within 0.1 mm)"
  local report args
  while read -r report args; do
    local a=$results/print-$report-linux.pdf b=$results/print-$report-windows.pdf
    # shellcheck disable=SC2086 # the argument lists are meant to split
    linux_cli print --data "$linux_data" --year 2026 --grade 1 --password kyaku \
      --report "$report" $args --pdf "$a" >/dev/null
    # shellcheck disable=SC2086
    windows_cli print --data "$(win "$windows_data")" --year 2026 --grade 1 --password kyaku \
      --report "$report" $args --pdf "$(win "$b")" >/dev/null
    local verdict
    if verdict=$(python3 "$root/scripts/windows/compare_pdf_text.py" "$a" "$b"); then
      pass "print $report: $verdict"
    else
      fail "print $report: $verdict"
    fi
  done <<'EOF'
grade-list --test 1
deviation-list --test 1
level-list --test 1
rank-table --test 1
distribution --test 1
cover --test 1
student-sheets --test 1 --classes 1
confirmation --test 1 --classes 1
raw-score-slips --test 1
progress --classes 1
roster
EOF
}

# The core tests, built for Windows, run as Windows programs. Left out: the tests that
# make a disk full with a POSIX file-size limit, which Windows does not have.
run_unit_tests() {
  echo "== tests built for Windows"
  local filter="-FullDisk.*:AtomicFile.AWriterOrDeviceThatFailsKeepsTheOldFile"
  filter+=":AtomicFile.FullAndReadOnlyDisksKeepTheOldFileAndSaySo"
  filter+=":TextExport.AnExportThatMeetsAFullDiskKeepsTheOldFileAndSaysWhy"
  filter+=":ChangePassword.AScoreFileThatCannotBeRewrittenIsNamedInTheCount"
  filter+=":ScoreFile.FailedWriteKeepsTheOldFileWhole"
  filter+=":BackupTest.RotationThatCannotCopyTheYearKeepsEveryGeneration"
  filter+=":Surface.APdfThatMeetsAFullDiskAtItsEndFailsAndKeepsTheOldFile"
  local exe name log summary
  for exe in "$build"/tests_*.exe; do
    name=$(basename "$exe" .exe)
    log=$results/$name.log
    if [[ $name == *_ui ]]; then
      # Forms on a virtual display through the Windows platform, as a teacher sees them.
      stop_wine
      QT_QPA_PLATFORM=windows GTEST_FILTER=$filter \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$wine" "$exe" >"$log" 2>&1
    else
      GTEST_FILTER=$filter "$wine" "$exe" >"$log" 2>&1
    fi
    local status=$?
    summary=$(grep -E '^\[  (PASSED|SKIPPED|FAILED) *\] [0-9]+ tests?(,|\.)' "$log" |
      sed -E 's/^\[  ([A-Z]+) *\] ([0-9]+) tests?.*/\2 \1/' | tr 'A-Z\n' 'a-z ')
    if [[ $status -eq 0 ]]; then
      pass "$name: $summary"
    else
      fail "$name (status $status): $summary (see $log)"
    fi
  done
}

# The desktop program from a copy of the program folder, on a virtual display: its login
# window (a screenshot for a person to look at), the program folder as the data folder,
# and a second copy that only wakes the first.
start_desktop_program() {
  echo "== the desktop program under Wine"
  local folder=$results/program
  cp -r "$program" "$folder"
  stop_wine
  KARUTEN_FOLDER=$folder KARUTEN_RESULTS=$results WINE=$wine WINESERVER=$wineserver \
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$root/scripts/windows/wine-desktop.sh"
  local status=$?
  if [[ $status -eq 0 ]]; then
    pass "desktop program: $(cat "$results/desktop.txt")"
  else
    fail "desktop program: $(cat "$results/desktop.txt" 2>/dev/null)"
  fi
}

# The installer, silently: the program folder and its uninstaller; uninstalling leaves
# the school's data that was kept in that folder.
install_and_uninstall() {
  echo "== installer"
  local setup
  setup=$(ls "$out"/karuten-*-setup.exe | head -n1)
  local target=$WINEPREFIX/drive_c/karuten-test
  rm -rf "$target"
  stop_wine
  "$wine" "$setup" /S '/D=C:\karuten-test' >/dev/null 2>&1
  "$wineserver" -w
  if [[ -f $target/karuten.exe && -f $target/platforms/qwindows.dll && -f $target/uninstall.exe ]]
  then
    pass "installer: $(find "$target" -type f | wc -l) files in C:\\karuten-test"
  else
    fail "installer: the program folder is incomplete"
    return
  fi
  mkdir -p "$target/2026年"
  echo data >"$target/2026年/class.dat"
  # The uninstaller copies itself away and waits for nothing: wait for Wine to finish.
  "$wine" "$target/uninstall.exe" /S >/dev/null 2>&1
  "$wineserver" -w
  sleep 2
  if [[ ! -e $target/karuten.exe && -f $target/2026年/class.dat ]]; then
    pass "uninstaller: the programs are gone, the data stays"
  else
    fail "uninstaller: $(find "$target" -type f | head -n5 | tr '\n' ' ')"
  fi
}

main() {
  prepare_wine
  compare_samples
  compare_prints
  run_unit_tests
  start_desktop_program
  install_and_uninstall
  stop_wine
  echo "== $passed passed, $failed failed"
  ((failed == 0))
}
main
