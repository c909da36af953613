#!/usr/bin/env bash
# Builds the Debian package from a build folder's install (nothing is compiled) and
# checks what it holds: both programs, a valid menu entry, the icon, the README, the
# declared dependencies, and a program that runs from the unpacked tree.
#   usage: check_package.sh BUILD_DIR        exit 77 (skipped) when a tool is missing
set -euo pipefail
build=$1

for tool in cpack dpkg-deb desktop-file-validate; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (desktop-file-utils, dpkg, cmake)"
    exit 77
  fi
done
for program in karuten karuten-cli; do
  if [[ ! -x "$build/$program" ]]; then
    echo "$program is not built in $build: build both programs before packaging" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package check: $*" >&2; exit 1; }

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack failed"
fi
debs=("$work"/out/karuten_*.deb)
[[ -f "${debs[0]}" ]] || fail "no karuten_*.deb in the cpack output"
deb=${debs[0]}

contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/karuten ./usr/bin/karuten-cli \
            ./usr/share/applications/karuten.desktop \
            ./usr/share/icons/hicolor/scalable/apps/karuten.svg \
            ./usr/share/doc/karuten/README.md \
            ./usr/share/karuten/guide/index.md; do
  grep -q " $file\$" <<<"$contents" || fail "$file is missing from the package"
done
grep -E '^-rwxr-xr-x .* \./usr/bin/karuten$' <<<"$contents" >/dev/null ||
  fail "usr/bin/karuten is not executable"

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins fonts-ipafont-gothic \
               fonts-ipafont-mincho cups-client; do
  grep -q "\b$package\b" <<<"$depends" || fail "Depends lacks $package: $depends"
done
# A build with the Excel export needs its library on the teacher's machine too.
if grep -q '^XLSXWRITER_FOUND:INTERNAL=1' "$build/CMakeCache.txt" 2>/dev/null; then
  grep -q '\blibxlsxwriter4\b' <<<"$depends" || fail "Depends lacks libxlsxwriter4: $depends"
fi
[[ $(dpkg-deb -f "$deb" Package) == karuten ]] || fail "the package is not named karuten"

dpkg-deb -x "$deb" "$work/root"
desktop=$work/root/usr/share/applications/karuten.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate refused the menu entry"
grep -qx 'Name\[ja\]=成績処理『カルテン』' "$desktop" || fail "no Japanese name in the menu entry"
grep -qx 'Exec=karuten' "$desktop" || fail "the menu entry does not start karuten"
grep -q '<svg' "$work/root/usr/share/icons/hicolor/scalable/apps/karuten.svg" ||
  fail "the icon is not an SVG picture"

# The unpacked command-line program starts and knows its commands.
usage=$("$work/root/usr/bin/karuten-cli" 2>&1 || true)
grep -q 'sample --data DIR' <<<"$usage" || fail "the packaged karuten-cli does not run: $usage"
echo "package check passed: $(basename "$deb")"
