#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Watches and closes the application's windows on an X display (the packaging check).

  x11-window.py wait --title Tarnwhistle [--pid PID] [--timeout 60] [--require-splash]
                    [--other-than WINDOW_ID] [--dialog]
      Waits until a normal top-level window with exactly that title is mapped and
      prints its id; with --dialog a dialog window (a message box) counts too. With --require-splash, a splash-screen window of the same
      title must have been seen first. --other-than leaves that window out (under
      Wine, whose splash screen is a normal window too: wait for the first, then
      for another). Fails when the time runs out or the process PID ends first.

  x11-window.py close WINDOW_ID
      Asks the window to close the way a window manager does: a WM_DELETE_WINDOW
      client message, so the application gets an ordinary close event.

Needs python3-xlib. Works without a window manager (as under a bare Xvfb).
"""

import argparse
import os
import sys
import time

from Xlib import X, Xatom, display, error
from Xlib.protocol import event


def atom(dpy, name):
    return dpy.intern_atom(name)


def window_title(dpy, window):
    prop = window.get_full_property(atom(dpy, "_NET_WM_NAME"), atom(dpy, "UTF8_STRING"))
    if prop is not None:
        value = prop.value
        return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)
    name = window.get_wm_name()
    if isinstance(name, bytes):
        name = name.decode("latin-1")
    return name


def window_types(dpy, window):
    prop = window.get_full_property(atom(dpy, "_NET_WM_WINDOW_TYPE"), Xatom.ATOM)
    return set(prop.value) if prop is not None else set()


def process_alive(pid):
    if pid is None:
        return True
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    # A child that has ended but was not yet reaped is a zombie: it has ended.
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii", errors="replace") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def mapped_windows(dpy, title):
    """(window, types) of every mapped top-level window titled exactly title."""
    found = []
    for window in dpy.screen().root.query_tree().children:
        try:
            if window.get_attributes().map_state != X.IsViewable:
                continue
            if window_title(dpy, window) != title:
                continue
            found.append((window, window_types(dpy, window)))
        except (error.BadWindow, error.BadDrawable, error.BadValue):
            continue  # it went away while we looked
    return found


def wait(args):
    dpy = display.Display()
    normal = atom(dpy, "_NET_WM_WINDOW_TYPE_NORMAL")
    splash = atom(dpy, "_NET_WM_WINDOW_TYPE_SPLASH")
    wanted = {normal}
    if args.dialog:
        wanted.add(atom(dpy, "_NET_WM_WINDOW_TYPE_DIALOG"))
    start = time.monotonic()
    splash_seen_at = None
    while time.monotonic() - start < args.timeout:
        for window, types in mapped_windows(dpy, args.title):
            if args.other_than is not None and window.id == int(args.other_than, 0):
                continue
            now = time.monotonic() - start
            if splash in types:
                if splash_seen_at is None:
                    splash_seen_at = now
                    print(f"splash window 0x{window.id:x} seen after {now:.1f} s", file=sys.stderr)
            elif wanted & types:
                if args.require_splash and splash_seen_at is None:
                    print(f"main window 0x{window.id:x} appeared without a splash screen before it",
                          file=sys.stderr)
                    return 1
                print(f"main window 0x{window.id:x} seen after {now:.1f} s", file=sys.stderr)
                print(f"0x{window.id:x}")
                return 0
        if not process_alive(args.pid):
            print(f"process {args.pid} ended before its window appeared", file=sys.stderr)
            return 1
        time.sleep(0.1)
    print(f"no window titled {args.title!r} within {args.timeout} s", file=sys.stderr)
    return 1


def close(args):
    dpy = display.Display()
    window = dpy.create_resource_object("window", int(args.window, 0))
    protocols = atom(dpy, "WM_PROTOCOLS")
    delete = atom(dpy, "WM_DELETE_WINDOW")
    supported = window.get_wm_protocols() or []
    if delete not in supported:
        print(f"window {args.window} does not take WM_DELETE_WINDOW", file=sys.stderr)
        return 1
    message = event.ClientMessage(
        window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    dpy.sync()
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="command", required=True)
    waiting = commands.add_parser("wait")
    waiting.add_argument("--title", required=True)
    waiting.add_argument("--pid", type=int)
    waiting.add_argument("--timeout", type=float, default=60.0)
    waiting.add_argument("--require-splash", action="store_true")
    waiting.add_argument("--other-than")
    waiting.add_argument("--dialog", action="store_true")
    closing = commands.add_parser("close")
    closing.add_argument("window")
    args = parser.parse_args()
    return wait(args) if args.command == "wait" else close(args)


if __name__ == "__main__":
    sys.exit(main())
