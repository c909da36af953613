#!/usr/bin/env bash
# Run by wine-tests.sh on a virtual display: starts karuten.exe from KARUTEN_FOLDER,
# waits for its login window, takes a screenshot, starts a second copy (which must only
# wake the first) and ends both. Writes one line of findings to KARUTEN_RESULTS/desktop.txt.
set -uo pipefail
folder=$KARUTEN_FOLDER
results=$KARUTEN_RESULTS
say() { echo "$*" >"$results/desktop.txt"; }

"$WINE" "$folder/karuten.exe" >"$results/desktop-first.log" 2>&1 &
found=0
for _ in $(seq 1 60); do
  sleep 1
  if xwininfo -root -tree 2>/dev/null | grep -q 'Password入力'; then
    found=1
    break
  fi
done
sleep 2
import -window root "$results/login-window.png" 2>/dev/null
if ((!found)); then
  say "no login window (Password入力) within 60 s; see $results/login-window.png"
  "$WINESERVER" -k
  exit 1
fi
colours=$(convert "$results/login-window.png" -format '%k' info: 2>/dev/null || echo 0)

"$WINE" "$folder/karuten.exe" >"$results/desktop-second.log" 2>&1
second=$?
windows=$(xwininfo -root -tree 2>/dev/null | grep -c 'Password入力')
"$WINESERVER" -k
sleep 1

problems=()
((colours > 16)) || problems+=("the screenshot has only $colours colours")
grep -q 'another copy is already running' "$results/desktop-second.log" ||
  problems+=("the second copy did not say it woke the first")
((second == 0)) || problems+=("the second copy ended with status $second")
((windows == 1)) || problems+=("$windows login windows after the second start")
if ((${#problems[@]})); then
  say "${problems[*]}"
  exit 1
fi
say "login window shown ($results/login-window.png)," \
  "a second copy only woke the first"
