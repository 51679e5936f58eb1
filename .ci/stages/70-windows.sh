#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Windows: builds Qt for MinGW-w64 (or reuses the cached build), fetches FFmpeg for
# Windows for the tests (or reuses the cached one), cross-builds the application and
# its tests, runs the tests under Wine (with the real FFmpeg where they need it), makes
# the zip and the installer from the same folder. Then, under Wine and Xvfb in a fresh
# Wine prefix with no WINEPATH:
# - the zip, unpacked into an empty folder: the program starts, shows its main window
#   and exits with code 0 when the window is closed as a window manager would; with
#   ffmpeg.exe put beside tarnwhistle.exe and no FFmpeg on PATH it converts a file
#   through the window;
# - the installer shows its first page in English, German, French and Spanish as the
#   locale says; installed silently, the program's files, the Start-menu shortcut and
#   the "Installed apps" entry are there; the installed program shows every control's
#   text at start-up (a screenshot, see tests/app/window_probe_plugin.cpp) in English,
#   German, French and Spanish with the locale, and converts a file with ffmpeg.exe put
#   beside it; the uninstaller too shows itself in the locale's language; uninstalled
#   silently, nothing it installed is left: only the ffmpeg.exe put there by hand.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib/packages.sh
. .ci/lib/xvfb.sh
root=$PWD

build_dir=$root/build-windows
window_timeout=120   # Wine sets up a fresh prefix first; the splash alone holds 5.4 s
exit_timeout=30
jobs=$(nproc)

export DEBIAN_FRONTEND=noninteractive
bash scripts/install-deps.sh windows
install_packages python3-xlib unzip xvfb xauth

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

step "zip and installer"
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
for language in de fr es; do
  for file in "tarnwhistle_$language.qm" "qtbase_$language.qm"; do
    [ -f "$folder/translations/$file" ] || fail "the zip has no translations/$file"
  done
done
cmake --build "$build_dir" --target windows_installer
installer=${zip%.zip}-setup.exe
[ -f "$installer" ] || fail "no installer $installer"
echo "windows: $(basename "$installer"): $(($(stat -c %s "$installer") / 1024)) KiB"
# The installer carries exactly the files that packaging/windows-installer.cmake listed
# from the zip's folder (checked above to hold no FFmpeg).
if grep -i -e 'ffmpeg' -e 'ffprobe' "$build_dir/windows-installer/files.nsh"; then
  fail "the installer holds FFmpeg"
fi

step "a fresh Wine prefix"
start_xvfb "$work"
export WINEPREFIX=$work/prefix WINEDEBUG=-all
# No desktop entries of Wine's for the Start-menu shortcut on this machine.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
# Wine reads the command line's file names in the locale's encoding: UTF-8 here,
# whatever the machine's locale is. The language runs below set their own.
export LC_ALL=C.UTF-8
unset WINEPATH WAYLAND_DISPLAY
wine=/usr/lib/wine/wine64
"$wine" wineboot --init </dev/null >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; fail "wineboot failed"; }
# Windows' dialog font "MS Shell Dlg" is Tahoma, and so it is in Wine, whose own Tahoma
# Debian ships in fonts-wine; this Wine does not find it there by itself. Without it
# Wine draws the window with whatever face comes first (on a machine with
# fonts-dejavu-extra a math font whose lines are four times as tall), and the edit
# boxes centre their text out of sight.
fonts_dir=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts_dir"
for font in tahoma.ttf tahomabd.ttf; do
  [ -f "/usr/share/wine/fonts/$font" ] || fail "/usr/share/wine/fonts/$font is missing (package fonts-wine)"
  cp "/usr/share/wine/fonts/$font" "$fonts_dir/"
done

user_dir=$WINEPREFIX/drive_c/users/$(id -un)
windows_path() { local path=$1; echo "Z:${path//\//\\}"; }
app_plugins="$(windows_path "$build_dir/tests/robustness/plugins");$(windows_path "$build_dir/tests/app/plugins")"
[ -n "$(ls "$build_dir/tests/robustness/plugins/generic/"*.dll 2>/dev/null)" ] || fail "the batch starter plugin was not built"
[ -n "$(ls "$build_dir/tests/app/plugins/generic/"*.dll 2>/dev/null)" ] || fail "the window probe plugin was not built"

show_app_log() { echo "--- program output:" >&2; cat "$work/app.log" >&2 || true; }
running() { ps -o stat= -p "$app_pid" 2>/dev/null | grep -qv Z; }
# wait_for_exit WHAT [CODE]: waits for the program to end by itself and expects exit
# code CODE (0 unless given).
wait_for_exit() {
  for _ in $(seq $((exit_timeout * 10))); do
    running || break
    sleep 0.1
  done
  running && { show_app_log; fail "the program still ran $exit_timeout s after $1"; }
  local rc=0
  wait "$app_pid" || rc=$?
  app_pid=
  [ "$rc" -eq "${2:-0}" ] || { show_app_log; fail "the program exited with code $rc after $1"; }
}
# close_and_expect_exit WINDOW [CODE]: closes the window as a window manager would and
# expects the program to end with exit code CODE (0 unless given).
close_and_expect_exit() {
  /usr/bin/python3 packaging/x11-window.py close "$1" || fail "could not ask the window to close"
  wait_for_exit "its window was closed" "${2:-0}"
}
# wait_for_window TITLE [ARGS...]: prints the id of the program's next window of that title.
wait_for_window() {
  local title=$1
  shift
  /usr/bin/python3 packaging/x11-window.py wait --title "$title" --pid "$app_pid" "$@" \
    || { show_app_log; fail "no window \"$title\" appeared"; }
}
# start_in FOLDER [VARIABLE=VALUE...] -- [ARGS...]: starts FOLDER\<program> under Wine
# in the background with those variables and arguments; sets app_pid.
start_in() {
  local dir=$1 program=$2
  shift 2
  local vars=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
  [ "${1:-}" = -- ] && shift
  (cd "$dir" && exec env "${vars[@]}" WINEQT_PLUGIN_PATH="$app_plugins" "$wine" "$program" "$@" \
     </dev/null >"$work/app.log" 2>&1) &
  app_pid=$!
}

# convert_in FOLDER: with ffmpeg.exe put beside FOLDER's tarnwhistle.exe and no FFmpeg
# on PATH, the tests' plugin fills the file list and presses "Start Encoding" as a
# user would; the "Complete" box ends the batch, and the output is checked.
media=$work/media
mkdir "$media"
input="$media/Grüße tone.wav"
ffmpeg -v error -f lavfi -i sine=frequency=440:duration=2 "$input"
output="$media/Grüße tone_encoded.mp3"
convert_in() {
  local dir=$1
  cp "$ffmpeg_windows/ffmpeg.exe" "$dir/ffmpeg.exe"
  rm -f "$output"
  start_in "$dir" tarnwhistle.exe -- -plugin "tarnwhistle_batch_starter:$(windows_path "$input")"
  local splash window box streams
  splash=$(wait_for_window Tarnwhistle --timeout "$window_timeout")
  window=$(wait_for_window Tarnwhistle --other-than "$splash" --timeout 60)
  box=$(wait_for_window Complete --dialog --timeout 120)
  [ -s "$output" ] || { show_app_log; fail "no output $output"; }
  streams=$(ffprobe -v error -show_entries stream=codec_type,codec_name -of csv=p=0 "$output")
  [ "$streams" = "mp3,audio" ] || fail "the output holds \"$streams\", expected one MP3 audio stream"
  /usr/bin/python3 packaging/x11-window.py close "$box" || fail "could not close the Complete box"
  close_and_expect_exit "$window"
}

step "start the unpacked program under Wine"
start_in "$folder" tarnwhistle.exe
# Under Wine the splash screen is a normal window with the same title: it comes first,
# the main window is the next one.
splash=$(wait_for_window Tarnwhistle --timeout "$window_timeout")
window=$(wait_for_window Tarnwhistle --other-than "$splash" --timeout 60)
close_and_expect_exit "$window"
step "passed: the unpacked program started, showed its window and exited with code 0"

step "a conversion with ffmpeg.exe beside the unpacked tarnwhistle.exe"
convert_in "$folder"
rm "$folder/ffmpeg.exe"
step "passed: with ffmpeg.exe beside the program and none on PATH, the program converted a file"

step "the installer's language"
# locale|the first page's title
for run in "en_US|Tarnwhistle Setup" "de_DE|Installation von Tarnwhistle" \
           "fr_FR|Installation de Tarnwhistle" "es_ES|Instalación de Tarnwhistle"; do
  IFS='|' read -r locale title <<<"$run"
  start_in "$build_dir" "$(basename "$installer")" "LC_ALL=$locale.UTF-8"
  # Closed on its first page, it ends as cancelled: exit code 1.
  close_and_expect_exit "$(wait_for_window "$title" --timeout 60)" 1
done
step "passed: the installer speaks English, German, French and Spanish as the locale says"

step "install silently"
"$wine" "$installer" /S </dev/null >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "the silent install failed"; }
installed=$user_dir/AppData/Local/Programs/Tarnwhistle
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tarnwhistle.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnwhistle'
[ -d "$installed" ] || fail "nothing was installed in $installed"
diff <( (cd "$folder" && find . -type f; echo ./uninstall.exe) | sort) <(cd "$installed" && find . -type f | sort) \
  || fail "the installed files differ from the zip's (plus uninstall.exe), see above"
[ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
grep -q -a 'tarnwhistle.exe' "$shortcut" || fail "the shortcut does not point at tarnwhistle.exe"
"$wine" reg query "$uninstall_key" </dev/null 2>/dev/null | tr -d '\r' >"$work/key.txt" || fail "no Uninstall key $uninstall_key"
cat "$work/key.txt"
key_value() { awk -v name="$1" '$1 == name { sub(/^[ \t]*[^ \t]+[ \t]+[^ \t]+[ \t]+/, ""); print; exit }' "$work/key.txt"; }
windows_installed='C:\users\'"$(id -un)"'\AppData\Local\Programs\Tarnwhistle'
version=$(basename "$zip" .zip | sed 's/^Tarnwhistle-\([^-]*\)-.*/\1/')
publisher=$(sed -n 's/^Copyright: [0-9, -]* //p' packaging/copyright | head -n 1)
for expected in "DisplayName|Tarnwhistle" "DisplayVersion|$version" "Publisher|$publisher" \
                "DisplayIcon|$windows_installed\\tarnwhistle.exe,0" "InstallLocation|$windows_installed" \
                "UninstallString|\"$windows_installed\\uninstall.exe\"" \
                "QuietUninstallString|\"$windows_installed\\uninstall.exe\" /S"; do
  IFS='|' read -r name value <<<"$expected"
  [ "$(key_value "$name")" = "$value" ] || fail "the Uninstall key's $name is \"$(key_value "$name")\", expected \"$value\""
done
size_kib=$(( $(key_value EstimatedSize) ))
files_kib=$(find "$installed" -type f ! -name uninstall.exe -printf '%s\n' | awk '{ sum += $1 } END { print int(sum / 1024) }')
[ "$size_kib" -ge $((files_kib * 9 / 10)) ] && [ "$size_kib" -le $((files_kib * 11 / 10 + 64)) ] \
  || fail "the Uninstall key's EstimatedSize is $size_kib KiB, the files hold $files_kib KiB"
step "passed: installed silently: the files, the shortcut and the Uninstall key are there"

step "the installed program in each language, every control's text shown"
probes=$build_dir/window-probe
rm -rf "$probes"
mkdir -p "$probes"
# locale|language|Qt's "Cancel"
for run in "en_US|en|Cancel" "de_DE|de|Abbrechen" "fr_FR|fr|Annuler" "es_ES|es|Cancelar"; do
  IFS='|' read -r locale language cancel <<<"$run"
  report=$probes/$language.json
  start_in "$installed" tarnwhistle.exe "LC_ALL=$locale.UTF-8" -- \
    -plugin "tarnwhistle_window_probe:$(windows_path "$report")"
  # The probe closes the window once it has looked.
  for _ in $(seq $((window_timeout * 10))); do
    running || break
    sleep 0.1
  done
  wait_for_exit "its window was probed"
  checks=(--qt-cancel "$cancel")
  [ "$language" = en ] || checks+=(--ts "translations/tarnwhistle_$language.ts")
  /usr/bin/python3 tests/app/check_window_probe.py "$report" "${checks[@]}" \
    || { show_app_log; fail "the installed program in $locale: see above (the picture: $report.png)"; }
done
step "passed: the installed program shows every control's text, in English, German, French and Spanish"

step "a conversion with ffmpeg.exe beside the installed tarnwhistle.exe"
convert_in "$installed"
step "passed: the installed program converted a file"

step "the uninstaller's language"
# The uninstaller copies itself to a temporary folder and runs from there: its window is
# another process's. NSIS ends the uninstaller's title with a space.
for run in "en_US|Tarnwhistle Uninstall " "de_DE|Deinstallation von Tarnwhistle " \
           "fr_FR|Désinstallation de Tarnwhistle " "es_ES|Desinstalación de Tarnwhistle "; do
  IFS='|' read -r locale title <<<"$run"
  (env LC_ALL="$locale.UTF-8" "$wine" "$installed/uninstall.exe" </dev/null >"$work/app.log" 2>&1)
  window=$(/usr/bin/python3 packaging/x11-window.py wait --title "$title" --timeout 60) \
    || fail "the uninstaller showed no window \"$title\""
  /usr/bin/python3 packaging/x11-window.py close "$window" || fail "could not close the uninstaller"
done
/usr/lib/wine/wineserver -w
diff <( (cd "$folder" && find . -type f; echo ./uninstall.exe; echo ./ffmpeg.exe) | sort) <(cd "$installed" && find . -type f | sort) \
  || fail "the uninstallers closed on their first page changed the installed files, see above"
step "passed: the uninstaller speaks English, German, French and Spanish as the locale says"

step "uninstall silently"
"$wine" "$installed/uninstall.exe" /S </dev/null >"$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log" >&2; fail "the silent uninstall failed"; }
# It finishes from its copy in a temporary folder: wait until every Windows process has ended.
/usr/lib/wine/wineserver -w
left=$(cd "$installed" 2>/dev/null && find . -mindepth 1 | sort)
[ "$left" = "./ffmpeg.exe" ] || fail "after the uninstall the folder holds: ${left:-nothing}, expected only the ffmpeg.exe put there"
[ ! -e "$shortcut" ] || fail "the uninstall left the shortcut $shortcut"
if "$wine" reg query "$uninstall_key" </dev/null >/dev/null 2>&1; then
  fail "the uninstall left the key $uninstall_key"
fi
step "passed: uninstalled silently; of what was installed nothing is left (the user's ffmpeg.exe stays)"
