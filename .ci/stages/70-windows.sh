#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Windows: builds Qt for MinGW-w64 (or reuses the cached build), cross-builds the
# application and its tests, runs the tests under Wine, makes the zip, then unpacks
# the zip into an empty folder and starts the program from it under Wine and Xvfb in
# a fresh Wine prefix with no WINEPATH, waits for its main window, closes it as a
# window manager would and expects exit code 0.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib/xvfb.sh
root=$PWD

build_dir=$root/build-windows
window_timeout=120   # Wine sets up a fresh prefix first; the splash alone holds 5.4 s
exit_timeout=30
jobs=$(nproc)

export DEBIAN_FRONTEND=noninteractive
apt-get update
bash scripts/install-deps.sh windows
apt-get install -y --no-install-recommends python3-xlib unzip xvfb xauth

step() { echo "windows: -- $* ($((SECONDS / 60)) min $((SECONDS % 60)) s)"; }
fail() {
  echo "windows: FAILED: $*" >&2
  exit 1
}

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  local rc=$?
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null || true
  [ -d "$work/prefix" ] && WINEPREFIX=$work/prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
  exit "$rc"
}
trap cleanup EXIT

step "Qt for MinGW-w64"
qt=$(bash scripts/build-qt-mingw.sh)

step "cross-build"
rm -rf "$build_dir"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_PREFIX_PATH="$qt"
cmake --build "$build_dir" -j"$jobs"

step "tests under Wine"
ctest --test-dir "$build_dir" --output-on-failure -j"$jobs"

step "zip"
cmake --build "$build_dir" --target windows_zip
zips=("$build_dir"/Tarnwhistle-*-windows-x86_64.zip)
[ ${#zips[@]} -eq 1 ] && [ -f "${zips[0]}" ] || fail "expected one Tarnwhistle-*-windows-x86_64.zip, found: ${zips[*]}"
zip=${zips[0]}
unzip -l "$zip"
echo "windows: $(basename "$zip"): $(($(stat -c %s "$zip") / 1024)) KiB"
mkdir "$work/unpacked"
(cd "$work/unpacked" && unzip -q "$zip")
folder=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d)
for file in tarnwhistle.exe splash.png Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll \
            libgcc_s_seh-1.dll libwinpthread-1.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
  [ -f "$folder/$file" ] || fail "the zip has no $file"
done

step "start the unpacked program under Wine"
start_xvfb "$work"
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
unset WINEPATH WAYLAND_DISPLAY

(cd "$folder" && exec /usr/lib/wine/wine64 tarnwhistle.exe </dev/null >"$work/app.log" 2>&1) &
app_pid=$!
show_app_log() { echo "--- program output:" >&2; cat "$work/app.log" >&2 || true; }
# Under Wine the splash screen is a normal window with the same title: it comes first,
# the main window is the next one.
if ! splash=$(/usr/bin/python3 packaging/x11-window.py wait --title Tarnwhistle \
                --pid "$app_pid" --timeout "$window_timeout"); then
  show_app_log
  fail "no window appeared"
fi
if ! window=$(/usr/bin/python3 packaging/x11-window.py wait --title Tarnwhistle --other-than "$splash" \
                --pid "$app_pid" --timeout 60); then
  show_app_log
  fail "only one window appeared: the splash screen or the main window is missing"
fi
/usr/bin/python3 packaging/x11-window.py close "$window" || fail "could not ask the window to close"
running() { ps -o stat= -p "$app_pid" 2>/dev/null | grep -qv Z; }
for _ in $(seq $((exit_timeout * 10))); do
  running || break
  sleep 0.1
done
running && { show_app_log; fail "the program still ran $exit_timeout s after its window was closed"; }
app_rc=0
wait "$app_pid" || app_rc=$?
app_pid=
[ "$app_rc" -eq 0 ] || { show_app_log; fail "the program exited with code $app_rc after its window was closed"; }
step "passed: the unpacked program started, showed its window and exited with code 0"
