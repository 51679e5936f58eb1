#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt for 64-bit Windows with Debian's MinGW-w64 cross compiler, from Debian's
# own qt6-base source package (the same Qt version as the installed qt6-base-dev, whose
# moc, rcc and uic the cross build uses). Only what Tarnwhistle and its tests need:
# Core, Gui, Widgets and Test, with the Windows and offscreen platform plugins and the
# Windows style plugin.
#
#   scripts/build-qt-mingw.sh                 build when needed; print the Qt prefix
#   scripts/build-qt-mingw.sh --print-prefix  print where the build is or would be
#   scripts/build-qt-mingw.sh --fetch         only fetch the source (with apt), so that a
#                                             build started later needs no apt at all
#
# Two runs for the same build at once are safe: the second waits for the first and then
# uses its result.
#
# The build goes to $TARNWHISTLE_QT_MINGW_CACHE/<key>/qt (by default under
# ${XDG_CACHE_HOME:-$HOME/.cache}/tarnwhistle/qt-mingw), where <key> names the
# qt6-base version, the compiler's package version and a digest of the build options.
# A finished build with the same key is used as it is. The prefix can be moved.
# Only the prefix goes to standard output; progress goes to standard error.
#
# Variables: TARNWHISTLE_QT_MINGW_CACHE (cache folder), JOBS (parallel compile jobs,
# default: the number of processors), TARNWHISTLE_QT_MINGW_KEEP_BUILD=1 keeps the
# build tree.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
toolchain=$root/cmake/mingw-w64-x86_64.cmake

print_only=0
fetch_only=0
case "${1:-}" in
  --print-prefix) print_only=1 ;;
  --fetch) fetch_only=1 ;;
  "") ;;
  *) echo "usage: $0 [--print-prefix | --fetch]" >&2; exit 2 ;;
esac

say() { echo "build-qt-mingw: $*" >&2; }

[ "$print_only" -eq 1 ] || bash "$here/install-deps.sh" windows >&2

package_version() {
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null \
    || { say "the package $1 is not installed (scripts/install-deps.sh windows installs it)"; exit 1; }
}
qt_version=$(package_version qt6-base-dev)
compiler_version=$(package_version g++-mingw-w64-x86-64-posix)

# The options of the cross build. Changing any of them gives a new cache key.
options=(
  # Optimised for size (-Os): smaller DLLs for the zip and a shorter build than -O2;
  # the work that takes time in Tarnwhistle is FFmpeg's, not Qt's.
  -DCMAKE_BUILD_TYPE=Release
  -DFEATURE_optimize_size=ON
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF
  # moc, rcc, uic and the rest come from the build machine's Qt.
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  # No OpenGL at all: with it off alone, the Windows platform plugin still asks for it.
  -DINPUT_opengl=no
  -DFEATURE_opengl=OFF
  -DFEATURE_dynamicgl=OFF
  -DFEATURE_vulkan=OFF
  # Debian's repacked source has no wintab.h.
  -DFEATURE_tabletevent=OFF
  # Modules Tarnwhistle does not use.
  -DFEATURE_dbus=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  # Plugins Tarnwhistle does not load: the Direct2D platform (a second Windows platform
  # plugin, as costly to build as the first) and the image formats besides PNG, which
  # is built into QtGui. (direct2d itself stays: without it Qt 6.4 leaves out the
  # DirectWrite font database that the Windows platform plugin links.)
  -DFEATURE_direct2d1_1=OFF
  -DFEATURE_jpeg=OFF
  -DFEATURE_gif=OFF
  -DFEATURE_ico=OFF
  # Third-party libraries from Qt's own source, never from the build machine.
  -DFEATURE_pkg_config=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF
  # Widgets, dialogs and text formats that no window of Tarnwhistle shows or writes.
  -DFEATURE_graphicsview=OFF
  -DFEATURE_calendarwidget=OFF
  -DFEATURE_datetimeedit=OFF
  -DFEATURE_dial=OFF
  -DFEATURE_lcdnumber=OFF
  -DFEATURE_mdiarea=OFF
  -DFEATURE_undocommand=OFF
  -DFEATURE_undostack=OFF
  -DFEATURE_undogroup=OFF
  -DFEATURE_undoview=OFF
  -DFEATURE_colordialog=OFF
  -DFEATURE_fontdialog=OFF
  -DFEATURE_wizard=OFF
  -DFEATURE_textbrowser=OFF
  -DFEATURE_syntaxhighlighter=OFF
  -DFEATURE_textodfwriter=OFF
  -DFEATURE_textmarkdownreader=OFF
  -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_movie=OFF
  -DFEATURE_pdf=OFF
  -DFEATURE_whatsthis=OFF
  -DFEATURE_fontcombobox=OFF
  -DFEATURE_toolbox=OFF
  # Nor these: the window is one QMainWindow without status or dock bars, table or
  # tree widgets, style sheets, progress dialogs or error messages. The file dialog (a
  # list and a tree view over the file system model) stays, and so do the tool bar,
  # the tab bar and widget, the table view and the input dialog, which Qt's own sources
  # for the widgets and the Windows style need.
  -DFEATURE_dockwidget=OFF
  -DFEATURE_statusbar=OFF
  -DFEATURE_sizegrip=OFF
  -DFEATURE_tablewidget=OFF
  -DFEATURE_treewidget=OFF
  -DFEATURE_columnview=OFF
  -DFEATURE_style_stylesheet=OFF
  -DFEATURE_progressdialog=OFF
  -DFEATURE_errormessage=OFF
  -DFEATURE_keysequenceedit=OFF
  -DFEATURE_commandlinkbutton=OFF
  -DFEATURE_formlayout=OFF
  # QPicture, shared memory and system semaphores, and Qt Test's model tester, which
  # nothing of Tarnwhistle or its tests uses (session management stays: the window asks
  # whether the session is ending).
  -DFEATURE_picture=OFF
  -DFEATURE_sharedmemory=OFF
  -DFEATURE_systemsemaphore=OFF
  -DFEATURE_itemmodeltester=OFF
)
# Parts of the source that nothing here uses and no option leaves out, cut from the
# source's build files: HarfBuzz's font subsetter (Qt only shapes text with HarfBuzz),
# the minimal platform plugin and the framebuffer and device-discovery support that only
# the embedded platforms use. Each is "file|text to remove" (a sed pattern); every one
# must match, or the source is not the one this was written for.
source_cuts=(
  'src/3rdparty/harfbuzz-ng/CMakeLists.txt|^ *src/hb-subset[a-z0-9-]*\.cc.*$'
  'src/plugins/platforms/CMakeLists.txt|^ *add_subdirectory(minimal)$'
  'src/CMakeLists.txt|^ *add_subdirectory(platformsupport)$'
)
if [ -n "${TARNWHISTLE_QT_MINGW_EXTRA_OPTIONS:-}" ]; then
  # Word splitting is wanted: a list of -D options.
  # shellcheck disable=SC2206
  options+=(${TARNWHISTLE_QT_MINGW_EXTRA_OPTIONS})
fi

digest=$( { printf '%s\n' "${options[@]}" "${source_cuts[@]}"; cat "$toolchain"; } | sha256sum | cut -c1-12)
key="qtbase-${qt_version}_mingw-${compiler_version}_${digest}"
key=${key//[^A-Za-z0-9._-]/_}
cache=${TARNWHISTLE_QT_MINGW_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarnwhistle/qt-mingw}
slot=$cache/$key
prefix=$slot/qt
stamp=$prefix/.tarnwhistle-build

upstream=${qt_version#*:}
upstream=${upstream%-*}
# The source with the cuts above, once per version and set of cuts.
cuts_digest=$(printf '%s\n' "${source_cuts[@]}" | sha256sum | cut -c1-8)
source_dir=$cache/source/qt6-base-${qt_version}_$cuts_digest

if [ "$print_only" -eq 1 ]; then
  echo "$prefix"
  exit 0
fi

# The licence texts of Qt and of the libraries it bundles, for the zip.
copy_licences() {
  [ -d "$prefix/licenses" ] && return 0
  [ -d "$source_dir/qt6-base-$upstream/LICENSES" ] || return 0
  cp -r "$source_dir/qt6-base-$upstream/LICENSES" "$prefix/licenses"
}

have_build() { [ -f "$stamp" ] && [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; }
use_build() {
  copy_licences
  say "using the build in $prefix"
  echo "$prefix"
  exit 0
}
if [ "$fetch_only" -eq 1 ]; then
  have_build && exit 0
else
  have_build && use_build
  # One build of a key at a time: a second run waits here, then finds the first's result.
  mkdir -p "$cache"
  exec 9>"$slot.lock"
  if ! flock -n 9; then
    say "waiting for the build of $key that is running already"
    flock 9
  fi
  have_build && use_build
fi

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# The source package, once per version and set of cuts, shared by builds with other options.
if [ ! -f "$source_dir/.complete" ]; then
  if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q "^Version: $qt_version\$"; then
    say "adding Debian's bookworm source packages to apt's sources"
    "${as_root[@]}" tee /etc/apt/sources.list.d/tarnwhistle-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    "${as_root[@]}" apt-get update >&2
  fi
  say "fetching the qt6-base $qt_version source"
  rm -rf "$source_dir"
  mkdir -p "$source_dir"
  (cd "$source_dir" && apt-get source --only-source "qt6-base=$qt_version" >&2)
  [ -f "$source_dir/qt6-base-$upstream/CMakeLists.txt" ] \
    || { say "apt-get source gave no qt6-base-$upstream folder"; exit 1; }
  for cut in "${source_cuts[@]}"; do
    file=$source_dir/qt6-base-$upstream/${cut%%|*}
    pattern=${cut#*|}
    grep -q -- "$pattern" "$file" || { say "nothing matches ${pattern} in ${cut%%|*}"; exit 1; }
    sed -i -e "/${pattern//\//\\/}/d" "$file"
  done
  touch "$source_dir/.complete"
fi
[ "$fetch_only" -eq 0 ] || exit 0

build=$slot/build
rm -rf "$build" "$prefix"
mkdir -p "$build"
start=$SECONDS
say "configuring in $build"
cmake -S "$source_dir/qt6-base-$upstream" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${options[@]}" >"$slot/configure.log" 2>&1 \
  || { tail -n 60 "$slot/configure.log" >&2; say "configuring failed (log: $slot/configure.log)"; exit 1; }
say "building with ${JOBS:=$(nproc)} jobs"
cmake --build "$build" --parallel "$JOBS" >"$slot/build.log" 2>&1 \
  || { grep -A12 -m3 -e '^FAILED:' -e ' error: ' "$slot/build.log" >&2 || tail -n 60 "$slot/build.log" >&2
       say "building failed (log: $slot/build.log)"; exit 1; }
cmake --install "$build" >"$slot/install.log" 2>&1 \
  || { tail -n 30 "$slot/install.log" >&2; say "installing failed (log: $slot/install.log)"; exit 1; }
[ "${TARNWHISTLE_QT_MINGW_KEEP_BUILD:-0}" = 1 ] || rm -rf "$build"
copy_licences
{
  echo "qt6-base $qt_version"
  echo "g++-mingw-w64-x86-64-posix $compiler_version"
  printf '%s\n' "${options[@]}"
} >"$stamp"
say "built in $((SECONDS - start)) s: $prefix ($(du -sh "$prefix" | cut -f1))"
echo "$prefix"
