#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every text in the code has a finished translation in every language.

  check-translations.py --lupdate LUPDATE --source-dir DIR --dirs app ui ... --ts FILE.ts ...

Runs lupdate over the code into copies of the translation files, so that a text added
to the code since the files were last updated shows up as unfinished, then fails on:
a text without a finished translation (also any plural form left empty); a translation
whose placeholders (%1, %2, %n) differ from its English text's; a translation with an
Alt+letter (&) where the English has none, or the other way round; a word a language's
translations have agreed not to use, for one thing said by one word throughout (TERMS).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%(?:n|L?[1-9][0-9]?)")
# An Alt+letter: an ampersand not doubled.
MNEMONIC = re.compile(r"(?<!&)&(?!&)")
# Per language, the words left for another that says the same thing, with that other:
# one thing, one word, in every text of the window.
TERMS = {
    "de": [(re.compile(r"umwand|umgewand", re.IGNORECASE), "konvertieren")],
}


def placeholders(text):
    return sorted(set(PLACEHOLDER.findall(text or "")))


def check_file(path):
    problems = []
    root = ET.parse(path).getroot()
    terms = TERMS.get((root.get("language") or "").split("_")[0], [])
    for context in root.findall("context"):
        name = context.findtext("name")
        for message in context.findall("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            if kind in ("vanished", "obsolete"):
                continue
            where = f"{name}: {source!r}"
            if message.get("numerus") == "yes":
                forms = [form.text or "" for form in translation.findall("numerusform")]
            else:
                forms = [translation.text or ""]
            if kind == "unfinished" or not forms or any(not form.strip() for form in forms):
                problems.append(f"not translated: {where}")
                continue
            for form in forms:
                # A plural form may leave %n out (as "one file" may).
                wanted = [p for p in placeholders(source) if p != "%n"]
                got = [p for p in placeholders(form) if p != "%n"]
                if wanted != got:
                    problems.append(f"placeholders {got} instead of {wanted}: {where} -> {form!r}")
                if bool(MNEMONIC.search(source)) != bool(MNEMONIC.search(form)) or len(MNEMONIC.findall(form)) > 1:
                    problems.append(f"Alt+letter (&) does not match the English: {where} -> {form!r}")
                for avoided, term in terms:
                    if avoided.search(form):
                        problems.append(f"not the word used throughout ({term}): {where} -> {form!r}")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--dirs", nargs="+", required=True)
    parser.add_argument("--ts", nargs="+", required=True)
    args = parser.parse_args()

    failed = False
    with tempfile.TemporaryDirectory() as work:
        copies = []
        for ts in args.ts:
            copy = os.path.join(work, os.path.basename(ts))
            shutil.copyfile(ts, copy)
            copies.append(copy)
        run = subprocess.run(
            [args.lupdate, "-I", args.source_dir, "-no-obsolete", "-locations", "none", "-silent",
             *args.dirs, "-ts", *copies],
            cwd=args.source_dir, capture_output=True, text=True)
        if run.returncode != 0 or run.stderr.strip():
            print(f"lupdate failed ({run.returncode}):\n{run.stdout}{run.stderr}")
            return 1
        for ts, copy in zip(args.ts, copies):
            problems = check_file(copy)
            if problems:
                failed = True
                print(f"{os.path.basename(ts)}: {len(problems)} problem(s)")
                for problem in problems:
                    print(f"  {problem}")
            else:
                print(f"{os.path.basename(ts)}: complete")
    if failed:
        print("Run `cmake --build <build> --target update_translations`, then translate what is listed "
              "(Qt Linguist, or the .ts files in a text editor).")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
