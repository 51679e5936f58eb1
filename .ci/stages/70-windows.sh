#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Windows: builds Qt for MinGW-w64 (or reuses the cached build), fetches FFmpeg for
# Windows for the tests (or reuses the cached one), cross-builds the application and
# its tests, runs the tests under Wine (with the real FFmpeg where they need it), makes
# the zip, then unpacks the zip into an empty folder and starts the program from it
# under Wine and Xvfb in a fresh Wine prefix with no WINEPATH, waits for its main
# window, closes it as a window manager would and expects exit code 0. Then, with
# ffmpeg.exe put beside tarnwhistle.exe and no FFmpeg on PATH, it converts a file
# through the window and checks the result.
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

step "FFmpeg for Windows, for the tests"
ffmpeg_windows=$(bash scripts/fetch-windows-ffmpeg.sh)

step "cross-build"
rm -rf "$build_dir"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_PREFIX_PATH="$qt" \
  -DTARNWHISTLE_WINDOWS_FFMPEG="$ffmpeg_windows"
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
# FFmpeg is the user's to add; the zip never carries the tests' copy.
if unzip -Z1 "$zip" | grep -i -e 'ffmpeg' -e 'ffprobe'; then
  fail "the zip holds FFmpeg"
fi

step "start the unpacked program under Wine"
start_xvfb "$work"
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
# Wine reads the command line's file names in the locale's encoding: UTF-8 here,
# whatever the machine's locale is.
export LC_ALL=C.UTF-8
unset WINEPATH WAYLAND_DISPLAY

show_app_log() { echo "--- program output:" >&2; cat "$work/app.log" >&2 || true; }
running() { ps -o stat= -p "$app_pid" 2>/dev/null | grep -qv Z; }
# close_and_expect_exit WINDOW: closes the window as a window manager would and
# expects the program to end with exit code 0.
close_and_expect_exit() {
  /usr/bin/python3 packaging/x11-window.py close "$1" || fail "could not ask the window to close"
  for _ in $(seq $((exit_timeout * 10))); do
    running || break
    sleep 0.1
  done
  running && { show_app_log; fail "the program still ran $exit_timeout s after its window was closed"; }
  local rc=0
  wait "$app_pid" || rc=$?
  app_pid=
  [ "$rc" -eq 0 ] || { show_app_log; fail "the program exited with code $rc after its window was closed"; }
}
# wait_for_window TITLE [ARGS...]: prints the id of the program's next window of that title.
wait_for_window() {
  local title=$1
  shift
  /usr/bin/python3 packaging/x11-window.py wait --title "$title" --pid "$app_pid" "$@" \
    || { show_app_log; fail "no window \"$title\" appeared"; }
}

(cd "$folder" && exec /usr/lib/wine/wine64 tarnwhistle.exe </dev/null >"$work/app.log" 2>&1) &
app_pid=$!
# Under Wine the splash screen is a normal window with the same title: it comes first,
# the main window is the next one.
splash=$(wait_for_window Tarnwhistle --timeout "$window_timeout")
window=$(wait_for_window Tarnwhistle --other-than "$splash" --timeout 60)
close_and_expect_exit "$window"
step "passed: the unpacked program started, showed its window and exited with code 0"

step "a conversion with ffmpeg.exe beside tarnwhistle.exe"
# The tests' plugin fills the file list and presses "Start Encoding" as a user would.
# WINEPATH is unset, so no FFmpeg is on the program's PATH: only the one beside it.
cp "$ffmpeg_windows/ffmpeg.exe" "$folder/ffmpeg.exe"
mkdir "$work/media"
input="$work/media/Grüße tone.wav"
ffmpeg -v error -f lavfi -i sine=frequency=440:duration=2 "$input"
output="$work/media/Grüße tone_encoded.mp3"
plugins=$build_dir/tests/robustness/plugins
[ -n "$(ls "$plugins/generic/"*.dll 2>/dev/null)" ] || fail "the batch starter plugin was not built"
windows_input="Z:${input//\//\\}"
(cd "$folder" && WINEQT_PLUGIN_PATH="Z:${plugins//\//\\}" \
   exec /usr/lib/wine/wine64 tarnwhistle.exe -plugin "tarnwhistle_batch_starter:$windows_input" \
   </dev/null >"$work/app.log" 2>&1) &
app_pid=$!
splash=$(wait_for_window Tarnwhistle --timeout "$window_timeout")
window=$(wait_for_window Tarnwhistle --other-than "$splash" --timeout 60)
# The "Complete" box ends the batch.
box=$(wait_for_window Complete --dialog --timeout 120)
[ -s "$output" ] || { show_app_log; fail "no output $output"; }
streams=$(ffprobe -v error -show_entries stream=codec_type,codec_name -of csv=p=0 "$output")
[ "$streams" = "mp3,audio" ] || fail "the output holds \"$streams\", expected one MP3 audio stream"
/usr/bin/python3 packaging/x11-window.py close "$box" || fail "could not close the Complete box"
close_and_expect_exit "$window"
step "passed: with ffmpeg.exe beside the program and none on PATH, the program converted a file"
