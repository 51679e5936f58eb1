#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks what the window probe plugin (window_probe_plugin.cpp) saw of the main window.

  check_window_probe.py REPORT [--ts FILE] [--qt-cancel TEXT] [-- COMMAND ...]

With a COMMAND (the program, started with "-plugin tarnwhistle_window_probe:REPORT"),
runs it first and expects it to end by itself with exit code 0 within 120 s.

Checks that every control with a text showed its text, that a spin box was among them,
and with --ts that the window speaks that file's language: no control shows an English
text whose translation differs, and at least three show a translation. --qt-cancel:
Qt's own "Cancel" must read TEXT (its translation was installed too).
"""

import argparse
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

MIN_TRANSLATED = 3


def translations(ts_file):
    """{English text: translation} of every finished, singular message of a .ts file."""
    found = {}
    for message in ET.parse(ts_file).getroot().iter("message"):
        translation = message.find("translation")
        if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
            continue
        if message.get("numerus") == "yes" or not translation.text:
            continue
        found[message.findtext("source")] = translation.text
    return found


def check(report, args):
    problems = []
    controls = report["controls"]
    for control in controls:
        if not control["shown"]:
            problems.append(
                f"{control['name'] or control['class']} ({control['class']}): the text {control['text']!r} "
                f"is not shown in its area {control['rect']} (ink in {control['ink_rows']} rows)")
    if not any("SpinBox" in control["class"] for control in controls):
        problems.append("no spin box with a text was found in the window")
    if args.ts:
        table = translations(args.ts)
        translated_texts = set(table.values())
        translated = [c for c in controls if c["text"] in translated_texts and c["text"] not in table]
        english = [c for c in controls if c["text"] in table and table[c["text"]] != c["text"]]
        for control in english:
            problems.append(f"{control['name']}: shows the English {control['text']!r}, "
                            f"not {table[control['text']]!r} ({os.path.basename(args.ts)})")
        if len(translated) < MIN_TRANSLATED:
            problems.append(f"only {len(translated)} controls show a text of {os.path.basename(args.ts)}")
        print(f"{len(translated)} controls show a translation of {os.path.basename(args.ts)}")
    if args.qt_cancel is not None and report["qt_cancel"] != args.qt_cancel:
        problems.append(f"Qt's own \"Cancel\" reads {report['qt_cancel']!r}, expected {args.qt_cancel!r}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("report")
    parser.add_argument("--ts")
    parser.add_argument("--qt-cancel")
    argv = sys.argv[1:]
    command = []
    if "--" in argv:
        command = argv[argv.index("--") + 1:]
        argv = argv[:argv.index("--")]
    args = parser.parse_args(argv)
    args.command = command

    if args.command:
        if os.path.exists(args.report):
            os.remove(args.report)
        try:
            result = subprocess.run(args.command, timeout=120, check=False)
        except subprocess.TimeoutExpired:
            print("the program did not end within 120 s", file=sys.stderr)
            return 1
        if result.returncode != 0:
            print(f"the program ended with exit code {result.returncode}", file=sys.stderr)
            return 1
    try:
        with open(args.report, encoding="utf-8") as file:
            report = json.load(file)
    except (OSError, ValueError) as error:
        print(f"no report from the window probe: {error}", file=sys.stderr)
        return 1

    print(f"languages: {report['ui_languages']}; {len(report['controls'])} controls with a text")
    problems = check(report, args)
    for problem in problems:
        print(f"FAIL: {problem}", file=sys.stderr)
    if not problems:
        print("every control's text is shown")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
