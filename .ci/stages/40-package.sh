#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Packaging: builds the Debian package, installs it, checks the desktop entry and the
# metainfo as installed, the translations, the copyright file, the version, and that
# neither the package's fields nor its files name a made-up address; starts the installed
# program in German under Xvfb, waits for its main window (after the splash screen),
# closes it as a window manager would and expects exit code 0. The package is removed again at the end, also when a
# step fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib/packages.sh
. .ci/lib/xvfb.sh
root=$PWD

app_id=org.brackenmoor.Tarnwhistle
version=$(sed -nE 's/^project\(Tarnwhistle VERSION ([0-9][0-9.]*)[ )].*/\1/p' CMakeLists.txt)
build_dir=$root/build
window_timeout=60   # the splash alone holds 5.4 s
exit_timeout=20

install_packages cmake make g++ qt6-base-dev qt6-tools-dev qt6-l10n-tools dpkg-dev file desktop-file-utils appstream xvfb xauth python3-xlib strace

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  local rc=$?
  # timeout(1) leads its own process group: this ends the tracer and the program too.
  [ -n "$app_pid" ] && { kill -KILL -- "-$app_pid" 2>/dev/null || kill -KILL "$app_pid" 2>/dev/null; } || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  if dpkg-query -W -f='${Status}' tarnwhistle 2>/dev/null | grep -q "install ok installed"; then
    apt-get remove -y tarnwhistle >/dev/null || rc=1
  fi
  rm -rf "$work"
  exit "$rc"
}
trap cleanup EXIT

fail() {
  echo "package: FAILED: $*" >&2
  exit 1
}
[ -n "$version" ] || fail "no project(Tarnwhistle VERSION ...) in CMakeLists.txt"

echo "package: -- build the package"
# From the test command's build (build/, made there first in CI, so nothing is compiled
# again): cpack installs the program, stripped, with the data files. Without that build
# it is made here, all of it, as cpack's install step wants.
rm -f "$build_dir"/tarnwhistle_*.deb
cmake -S "$root" -B "$build_dir" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
(cd "$build_dir" && cpack -G DEB)

debs=("$build_dir"/tarnwhistle_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one tarnwhistle_*.deb, found: ${debs[*]}"
deb=${debs[0]}
dpkg-deb --info "$deb"
depends=$(dpkg-deb --field "$deb" Depends)
for dep in ffmpeg libqt6core6 libqt6dbus6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
  grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
recommends=$(dpkg-deb --field "$deb" Recommends)
grep -Eq "(^|, )qt6-translations-l10n( |,|$)" <<<"$recommends" \
  || fail "Recommends lacks qt6-translations-l10n (Qt's own dialogs in the user's language): $recommends"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] \
  || fail "package version $(dpkg-deb --field "$deb" Version), CMakeLists.txt has $version"
[ -n "$(dpkg-deb --field "$deb" Maintainer)" ] || fail "the package names no maintainer"
# The control files (the package's fields) go through the address check with the
# installed files below.
dpkg-deb --control "$deb" "$work/control"

echo "package: -- install it"
if dpkg-query -W -f='${Status}' tarnwhistle 2>/dev/null | grep -q "install ok installed"; then
  apt-get remove -y tarnwhistle
fi
(cd "$build_dir" && apt-get install -y "./$(basename "$deb")")

echo "package: -- installed files"
dpkg -L tarnwhistle | sort
# Only the program in bin/, nothing from the build's libraries or headers.
[ "$(dpkg -L tarnwhistle | grep '^/usr/bin/.')" = /usr/bin/tarnwhistle ] \
  || fail "/usr/bin holds more than the program"
! dpkg -L tarnwhistle | grep -E '\.(a|so[.0-9]*|h)$' || fail "the package ships libraries or headers"
[ -f /usr/share/tarnwhistle/splash.png ] || fail "no /usr/share/tarnwhistle/splash.png"
for language in de fr es; do
  [ -s /usr/share/tarnwhistle/translations/tarnwhistle_$language.qm ] \
    || fail "no /usr/share/tarnwhistle/translations/tarnwhistle_$language.qm"
done
file --brief /usr/bin/tarnwhistle | grep -q ELF || fail "/usr/bin/tarnwhistle is not a program"

echo "package: -- validate the desktop entry and the metainfo"
desktop-file-validate "/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml"
for icon in /usr/share/icons/hicolor/scalable/apps/$app_id.svg \
            /usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256,512x512}/apps/$app_id.png; do
  [ -f "$icon" ] || fail "missing icon $icon"
done

echo "package: -- licence, version and addresses"
{ dpkg -L tarnwhistle; find "$work/control" -type f; } >"$work/files"
cmake -D FILE_LIST="$work/files" -D DATA_DIR=/usr/share -D APP_ID="$app_id" \
  -D VERSION="$version" -P packaging/check-metadata.cmake

echo "package: -- start the installed program under Xvfb"
start_xvfb "$work"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
# No session bus: otherwise Qt asks dbus-launch (there with python3-dbusmock's
# dbus-x11) to start one for the display, and the bus daemon it forks outlives the
# program, which keeps strace -f, and so this check, waiting.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null/no-bus
# In German, to see that it finds its translation where the package put it.
export LANGUAGE=de

# strace records which files the program opens, to see that it took its splash picture
# from the installed data folder. Where tracing is not allowed the program runs untraced.
tracer=()
if strace -qq -o /dev/null true 2>/dev/null; then
  tracer=(strace -f -qq -e trace=open,openat -o "$work/trace")
else
  echo "package: warning: strace cannot trace here; the splash picture's path goes unchecked" >&2
fi

(cd "$work" && exec timeout -k 5 $((window_timeout + exit_timeout + 30)) \
  "${tracer[@]}" /usr/bin/tarnwhistle >"$work/app.log" 2>&1) &
app_pid=$!

show_app_log() { echo "--- program output:" >&2; cat "$work/app.log" >&2 || true; }

if ! window=$(/usr/bin/python3 packaging/x11-window.py wait --title Tarnwhistle \
                --pid "$app_pid" --timeout "$window_timeout" --require-splash); then
  show_app_log
  fail "the main window did not appear"
fi

echo "package: -- close it"
/usr/bin/python3 packaging/x11-window.py close "$window" || fail "could not ask the window to close"
for _ in $(seq $((exit_timeout * 10))); do
  kill -0 "$app_pid" 2>/dev/null || break
  # A reaped-but-not-waited child still answers kill -0: look at its state instead.
  [ "$(ps -o stat= -p "$app_pid" 2>/dev/null | cut -c1)" = Z ] && break
  sleep 0.1
done
app_rc=0
if ps -p "$app_pid" -o stat= 2>/dev/null | grep -qv Z; then
  show_app_log
  fail "the program was still running $exit_timeout s after its window was closed"
fi
wait "$app_pid" || app_rc=$?
app_pid=
show_app_log
[ "$app_rc" -eq 0 ] || fail "the program exited with code $app_rc after its window was closed"
echo "package: the program exited with code 0"

if [ ${#tracer[@]} -gt 0 ]; then
  grep -Eq '"/usr/share/tarnwhistle/splash.png", O_RDONLY[^)]*\) = [0-9]+' "$work/trace" \
    || { grep splash "$work/trace" >&2 || true; fail "the program did not open /usr/share/tarnwhistle/splash.png"; }
  echo "package: the splash picture came from /usr/share/tarnwhistle/splash.png"
  grep -Eq '"/usr/share/tarnwhistle/translations/tarnwhistle_de.qm", O_RDONLY[^)]*\) = [0-9]+' "$work/trace" \
    || { grep '\.qm"' "$work/trace" >&2 || true; fail "the program did not open its German translation"; }
  echo "package: the German translation came from /usr/share/tarnwhistle/translations"
fi

echo "package: -- remove the package"
apt-get remove -y tarnwhistle
! dpkg-query -W -f='${Status}' tarnwhistle 2>/dev/null | grep -q "install ok installed" \
  || fail "tarnwhistle is still installed"
[ ! -e /usr/bin/tarnwhistle ] || fail "/usr/bin/tarnwhistle is still there"
echo "package: passed"
