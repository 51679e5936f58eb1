# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the CI stages that start a program on a display of its own.
# start_xvfb DIR: starts Xvfb on a free display, logging to DIR/xvfb.log, sets
# xvfb_pid and exports DISPLAY. Needs the caller's fail function.
start_xvfb() {
  local dir=$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$dir/xvfb.log" >&2; fail "Xvfb did not start"; }
    sleep 0.1
  done
  [ -s "$dir/display" ] || fail "Xvfb gave no display within 10 s"
  export DISPLAY=:$(tr -dc '0-9' <"$dir/display")
}
