#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads an application's accessibility tree over AT-SPI, as a screen reader does.

  atspi_reader.py --app NAME

Waits until the application NAME is on the accessibility bus and prints "ready". Then,
for each line "tree" on standard input, prints one line of JSON: every object of the
application that is showing, each with its role, name, description, the names of the
objects it is labelled by, whether it is focused, focusable and enabled, and where it
is on the screen (x, y, width, height). For "listen", starts to follow the changes of
descriptions (AT-SPI's object:property-change:accessible-description, what a screen
reader hears of an object it is not on) and prints "listening"; for "events", prints
one line of JSON: the changes heard since the last "events", each with its object's
role, name and description and whether it has the focus, after letting them arrive for
half a second. Ends at the end of its input.
"""

import argparse
import json
import sys
import time

import pyatspi
from gi.repository import GLib


def find_application(name, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def labels_of(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() != pyatspi.RELATION_LABELLED_BY:
            continue
        for k in range(relation.getNTargets()):
            target = relation.getTarget(k)
            names.append({"role": target.getRoleName(), "name": target.name})
    return names


def walk(node, out):
    # Each object's own cache too: a label's name is its text, which changes.
    node.clearCache()
    states = node.getState()
    if not states.contains(pyatspi.STATE_SHOWING):
        return
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        extents = [box.x, box.y, box.width, box.height]
    except NotImplementedError:
        extents = None
    out.append({
        "role": node.getRoleName(),
        "name": node.name,
        "description": node.description,
        "labels": labels_of(node),
        "focused": states.contains(pyatspi.STATE_FOCUSED),
        "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
        "enabled": states.contains(pyatspi.STATE_ENABLED) and states.contains(pyatspi.STATE_SENSITIVE),
        "extents": extents,
    })
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, out)


def describe_event(event):
    source = event.source
    try:
        source.clearCache()
        return {
            "type": event.type,
            "role": source.getRoleName(),
            "name": source.name,
            "description": source.description,
            "focused": source.getState().contains(pyatspi.STATE_FOCUSED),
        }
    except Exception as error:  # the object may be gone already
        return {"type": event.type, "error": str(error)}


def let_events_arrive(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--timeout", type=float, default=60)
    args = parser.parse_args()

    app = find_application(args.app, args.timeout)
    if app is None:
        print(f"no application {args.app!r} on the accessibility bus", flush=True)
        return 1
    print("ready", flush=True)
    heard = []
    for line in sys.stdin:
        command = line.strip()
        if command == "listen":
            pyatspi.Registry.registerEventListener(
                lambda event: heard.append(describe_event(event)),
                "object:property-change:accessible-description")
            let_events_arrive(0.5)
            print("listening", flush=True)
            continue
        if command == "events":
            let_events_arrive(0.5)
            print(json.dumps(heard), flush=True)
            heard.clear()
            continue
        if command != "tree":
            continue
        # What is read is what the application says now, not what an earlier read
        # or an event left in the library's cache.
        app.clearCache()
        nodes = []
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None:
                walk(window, nodes)
        print(json.dumps(nodes), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
