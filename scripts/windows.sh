#!/usr/bin/env bash
# Builds karuten for 64-bit Windows on this Debian 12 machine, with Debian's own parts:
# the MinGW-w64 compilers, Qt built from Debian's qt6-base source (once per machine, kept
# in a cache folder outside the repository), NSIS for the installer and Wine for tests.
#
#   usage: scripts/windows.sh [--test]
#
# Leaves build/windows/karuten-<version>-windows-x64.zip and
# build/windows/karuten-<version>-setup.exe; with --test it then runs the Windows test set
# under Wine and compares the Windows programs' output with the Linux build's.
# Not part of the test command: the first Qt build alone takes 15-20 minutes on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

run_tests=0
for arg in "$@"; do
  case "$arg" in
    --test) run_tests=1 ;;
    -h | --help) sed -n 2,11p "$0"; exit 0 ;;
    *) echo "unknown option: $arg (see --help)" >&2; exit 2 ;;
  esac
done

qt_version=6.4.2
triplet=x86_64-w64-mingw32
cache=${KARUTEN_WINDOWS_CACHE:-$HOME/.cache}
qt_prefix=$cache/karuten-windows-qt-$qt_version
gtest_prefix=$cache/karuten-windows-gtest
xlsx_prefix=$cache/karuten-windows-xlsxwriter
toolchain=$root/cmake/windows/mingw-w64-x86_64.cmake
out=$root/build/windows
jobs=$(nproc 2>/dev/null || echo 2)

timings=()
current_step=""
step_start=0
step() { # step NAME COMMAND...: runs one step and remembers how long it took
  current_step=$1
  step_start=$SECONDS
  shift
  echo "== $current_step"
  "$@"
  timings+=("$(printf '%-34s %5d s' "$current_step" $((SECONDS - step_start)))")
  current_step=""
}
report_timings() {
  if [[ -n $current_step ]]; then
    timings+=("$(printf '%-34s %5d s  (failed)' "$current_step" $((SECONDS - step_start)))")
  fi
  echo "== time per step"
  printf '  %s\n' "${timings[@]}"
}
trap report_timings EXIT

as_root() { if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi; }

install_packages() {
  local packages=(
    build-essential cmake ninja-build pkg-config dpkg-dev xz-utils
    qt6-base-dev qt6-base-dev-tools libgtest-dev googletest
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    libz-mingw-w64-dev qt6-translations-l10n
    wine wine64 nsis zip unzip
    fonts-ipafont-gothic fonts-ipafont-mincho poppler-utils xvfb xauth x11-utils imagemagick python3
  )
  local missing=() p status
  for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -q
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q --no-install-recommends \
      "${missing[@]}"
  fi
}

# Unpacks Debian's source of PACKAGE (VERSION, a prefix of the Debian version, or any)
# into DEST, fetched with apt-get source from the archive the machine already uses (a
# deb-src entry is added for it when there is none). The download is kept.
debian_source() {
  local package=$1 version=$2 dest=$3 sources=$cache/karuten-windows-src dsc
  mkdir -p "$sources"
  if ! ls "$sources/${package}_$version"*.dsc >/dev/null 2>&1; then
    apt-get source --print-uris "$package" >/dev/null 2>&1 || add_source_entry
    (cd "$sources" && apt-get source -q --download-only "$package")
  fi
  if ! dsc=$(ls "$sources/${package}_$version"*.dsc 2>/dev/null | head -n1) || [[ -z $dsc ]]; then
    echo "Debian's $package source is not $version:" >&2
    ls "$sources" >&2
    exit 1
  fi
  if [[ ! -f $dest/CMakeLists.txt ]]; then
    rm -rf "$dest"
    dpkg-source -x "$dsc" "$dest" >/dev/null
  fi
}

add_source_entry() {
  local list=/etc/apt/sources.list.d/karuten-deb-src.sources
  echo "Adding a deb-src entry for Debian's archive: $list"
  as_root tee "$list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  as_root apt-get update -q
}

# Core, Gui, Widgets, PrintSupport, Network and Test with Qt's bundled zlib, libpng,
# libjpeg, FreeType, HarfBuzz and PCRE2. Debian's source leaves out wintab.h (tablet
# events off); the 6.4 Windows platform plugin does not build without OpenGL.
build_qt() {
  if [[ -f $qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake ]]; then
    echo "Reusing Qt for Windows in $qt_prefix"
    return
  fi
  # The same Qt version as the Linux build's.
  qt_source=$cache/karuten-windows-src/qtbase-$qt_version
  debian_source qt6-base "$qt_version" "$qt_source"
  local build=$cache/karuten-windows-qt-build
  rm -rf "$build"
  cmake -S "$qt_source" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_zstd=OFF -DFEATURE_openssl=OFF -DFEATURE_brotli=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON \
    >"$cache/karuten-windows-qt-configure.log"
  local log=$cache/karuten-windows-qt-build.log
  echo "Building Qt (15-20 minutes on two cores; progress in $log)"
  if ! cmake --build "$build" -j "$jobs" >"$log" 2>&1; then
    grep -E 'error|FAILED' "$log" | tail -n 20
    exit 1
  fi
  cmake --install "$build" >/dev/null
  rm -rf "$build"
}

# A CMake project built for Windows in a scratch folder and installed into a prefix:
# install_for_windows SOURCE BUILD PREFIX [CMAKE OPTION...]
install_for_windows() {
  local source=$1 build=$2 prefix=$3
  shift 3
  rm -rf "$build"
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  cmake --install "$build" >/dev/null
  rm -rf "$build"
}

# GoogleTest for the Windows test programs, from Debian's googletest source.
build_gtest() {
  if [[ -f $gtest_prefix/lib/cmake/GTest/GTestConfig.cmake ]]; then
    echo "Reusing GoogleTest for Windows in $gtest_prefix"
    return
  fi
  install_for_windows /usr/src/googletest "$cache/karuten-windows-gtest-build" "$gtest_prefix" \
    -DBUILD_GMOCK=ON
}

# libxlsxwriter for the Excel export, from Debian's source, linked statically; it writes
# through zlib1.dll of Debian's libz-mingw-w64.
build_xlsxwriter() {
  if [[ -f $xlsx_prefix/lib/pkgconfig/xlsxwriter.pc ]]; then
    echo "Reusing libxlsxwriter for Windows in $xlsx_prefix"
    return
  fi
  local source=$cache/karuten-windows-src/libxlsxwriter
  debian_source libxlsxwriter "" "$source"
  install_for_windows "$source" "$cache/karuten-windows-xlsxwriter-build" "$xlsx_prefix" \
    -DBUILD_SHARED_LIBS=OFF
}

build_programs() {
  # pkg-config looks at the Windows prefixes only: the Linux libraries must not be
  # taken for Windows ones.
  PKG_CONFIG_LIBDIR=$xlsx_prefix/lib/pkgconfig:/usr/$triplet/lib/pkgconfig \
    cmake -S "$root" -B "$out/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DKARUTEN_BENCHMARKS=OFF \
    -DCMAKE_FIND_ROOT_PATH="$qt_prefix;$gtest_prefix;$xlsx_prefix" \
    -DCMAKE_PREFIX_PATH="$qt_prefix;$gtest_prefix;$xlsx_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
  cmake --build "$out/build" -j "$jobs"
}

# The program folder as it is installed, the zip of it, and the installer.
package() {
  version=$(sed -n 's/^project(karuten VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
  local stage=$out/stage/karuten
  rm -rf "$out/stage"
  cmake --install "$out/build" --prefix "$stage" >/dev/null
  find "$stage" -name '*.exe' -o -name '*.dll' | xargs "$triplet-strip" --strip-unneeded
  zip_file=$out/karuten-$version-windows-x64.zip
  rm -f "$zip_file"
  (cd "$out/stage" && zip -qr -X "$zip_file" karuten)
  write_installer_file_list "$stage" >"$out/stage/files.nsh"
  setup_file=$out/karuten-$version-setup.exe
  makensis -V2 -DVERSION="$version" -DFILES="$out/stage/files.nsh" -DOUTFILE="$setup_file" \
    "$root/packaging/windows/karuten.nsi"
  echo "$(du -h "$zip_file" | cut -f1) $zip_file"
  echo "$(du -h "$setup_file" | cut -f1) $setup_file"
}

# File lines for installing, Delete lines for uninstalling: one per file of the folder.
write_installer_file_list() {
  local stage=$1 dir file
  echo '!ifndef UNINSTALLING'
  while IFS= read -r dir; do
    echo "  SetOutPath \"\$INSTDIR${dir:+\\${dir//\//\\}}\""
    find "$stage/$dir" -maxdepth 1 -type f | sort | while IFS= read -r file; do
      echo "  File \"$file\""
    done
  done < <(cd "$stage" && find . -type d | sed 's|^\./\?||' | sort)
  echo '  SetOutPath "$INSTDIR"'
  echo '!else'
  (cd "$stage" && find . -type f | sed 's|^\./||' | sort) | while IFS= read -r file; do
    echo "  Delete \"\$INSTDIR\\${file//\//\\}\""
  done
  (cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r) | while IFS= read -r dir; do
    echo "  RMDir \"\$INSTDIR\\${dir//\//\\}\""
  done
  echo '!endif'
}

main() {
  step "packages" install_packages
  step "Qt $qt_version for Windows" build_qt
  step "GoogleTest for Windows" build_gtest
  step "libxlsxwriter for Windows" build_xlsxwriter
  step "karuten for Windows" build_programs
  step "zip and installer" package
  if ((run_tests)); then
    step "tests under Wine" bash "$root/scripts/windows/wine-tests.sh" "$out" "$triplet"
  fi
}
main
