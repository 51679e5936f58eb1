#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows test program under Wine for ctest (the build's
# CMAKE_CROSSCOMPILING_EMULATOR, see cmake/Windows.cmake), and prepares and ends the
# Wine prefix the tests share:
#
#   run-test.sh --setup              make the prefix; start a wineserver that stays
#   run-test.sh --cleanup            end the wineserver and every Windows process left
#   run-test.sh PROGRAM.exe [ARGS]   run one Qt Test program; its report on stdout
#
# Set by the emulator: WINEPREFIX, TARNWHISTLE_WINE64, TARNWHISTLE_WINESERVER,
# TARNWHISTLE_WINE_DLL_DIRS (the folders of Qt's and MinGW's DLLs, ":"-separated) and
# TARNWHISTLE_WINE_FFMPEG_DIR (a folder holding the stand-in as ffmpeg.exe). A test
# that needs the real FFmpeg has TARNWHISTLE_WINE_REAL_FFMPEG_DIR (a folder holding
# ffmpeg.exe and ffprobe.exe for Windows) in its environment: that folder takes the
# stand-in's place.
#
# Wine's facts that shape this script:
# - Qt Test writes to the debugger output when the program has no console: the report
#   goes to a file (-o FILE,txt) that is printed afterwards.
# - Wine hands a Unix variable QT_... to Windows programs only as WINEQT_...
# - Qt's offscreen platform on Windows finds no fonts but those in QT_QPA_FONTDIR.
# - Background processes Wine starts (wineserver, services) inherit the standard
#   streams of the program that started them and would keep ctest waiting on them:
#   Wine never writes into ctest's streams here, only into files.
set -uo pipefail

: "${WINEPREFIX:?}" "${TARNWHISTLE_WINE64:?}" "${TARNWHISTLE_WINESERVER:?}"
export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# One locale whatever the machine's: Wine takes its code pages and the encoding of
# Unix names from it.
export LC_ALL=C.UTF-8
# No X display: Wine's programs never open a window, and tests draw offscreen.
unset DISPLAY WAYLAND_DISPLAY

# Qt's offscreen platform on Windows matches fonts by family name alone, with no
# fallback to a fixed-width face for "Courier" as fontconfig gives on Linux and GDI
# ("Courier New") on Windows: it gets only fixed-width DejaVu, which Linux's tests see too.
fonts=$WINEPREFIX/offscreen-fonts

case "${1:-}" in
  --setup)
    mkdir -p "$WINEPREFIX" "$fonts"
    for font in DejaVuSansMono.ttf DejaVuSansMono-Bold.ttf; do
      [ -f "/usr/share/fonts/truetype/dejavu/$font" ] \
        || { echo "run-test.sh: /usr/share/fonts/truetype/dejavu/$font is missing (package fonts-dejavu-core)" >&2; exit 1; }
      ln -sf "/usr/share/fonts/truetype/dejavu/$font" "$fonts/$font"
    done
    "$TARNWHISTLE_WINESERVER" -p </dev/null >/dev/null 2>&1
    log=$WINEPREFIX/wineboot.log
    if ! "$TARNWHISTLE_WINE64" wineboot --init </dev/null >"$log" 2>&1; then
      cat "$log"
      echo "run-test.sh: wineboot failed in $WINEPREFIX" >&2
      exit 1
    fi
    # Windows without a display: Wine's null graphics driver, so that tests can make
    # real top-level windows (the taskbar button's) with no X server.
    if ! "$TARNWHISTLE_WINE64" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f \
           </dev/null >>"$log" 2>&1; then
      cat "$log"
      echo "run-test.sh: could not set Wine's graphics driver in $WINEPREFIX" >&2
      exit 1
    fi
    # Wine's processes started by wineboot keep the driver they began with: start again.
    "$TARNWHISTLE_WINESERVER" -k </dev/null >/dev/null 2>&1
    "$TARNWHISTLE_WINESERVER" -w </dev/null >/dev/null 2>&1
    "$TARNWHISTLE_WINESERVER" -p </dev/null >/dev/null 2>&1
    echo "Wine prefix ready: $WINEPREFIX ($("$TARNWHISTLE_WINE64" --version 2>/dev/null))"
    exit 0
    ;;
  --cleanup)
    "$TARNWHISTLE_WINESERVER" -k </dev/null >/dev/null 2>&1
    echo "Wine processes ended"
    exit 0
    ;;
  "")
    echo "usage: $0 --setup | --cleanup | PROGRAM [ARGS...]" >&2
    exit 2
    ;;
esac

program=$1
shift

# The DLLs' folders, and ffmpeg.exe (the real one or the stand-in) where a machine
# would have FFmpeg.
winepath=
IFS=: read -r -a dll_dirs <<<"${TARNWHISTLE_WINE_DLL_DIRS:-}"
ffmpeg_dir=${TARNWHISTLE_WINE_REAL_FFMPEG_DIR:-${TARNWHISTLE_WINE_FFMPEG_DIR:-}}
for dir in "${dll_dirs[@]}" "$ffmpeg_dir"; do
  [ -n "$dir" ] && winepath+="${winepath:+;}Z:${dir//\//\\}"
done
export WINEPATH=$winepath

# The offscreen platform draws with the fonts of one folder (--setup fills it).
export QT_QPA_FONTDIR="Z:${fonts//\//\\}"

while IFS='=' read -r name _; do
  case "$name" in
    QT_*) export "WINE$name=${!name}" ;;
  esac
done < <(env)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
report=$work/report.txt
"$TARNWHISTLE_WINE64" "$program" "$@" -o "Z:${report//\//\\},txt" </dev/null >"$work/out" 2>"$work/err"
status=$?
cat "$work/out" "$report" 2>/dev/null
grep -v -e '^[0-9a-f]\{4\}:fixme:' -e '^[0-9a-f]\{4\}:err:' "$work/err" >&2 || true
[ -s "$report" ] || echo "run-test.sh: $program wrote no test report (exit status $status)" >&2
exit $status
