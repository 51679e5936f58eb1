#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that each library uses only the layers below it, in the sources' #include lines
# and in CMake's link lines:
#
#   engine/     the engine: its own headers and QtCore only
#   desktop/    the desktop library: the engine, QtCore and Qt D-Bus; no ui/ or app/
#   ui/batch/   the widget-free batch library: the engine, the desktop library and QtCore;
#               no other part of ui/ (the widgets), no Qt Gui or Widgets header, no app/
#   ui/         the window: anything but app/
#
#   engine/worker/ is the worker's inside: outside it, only its public face,
#   engine/worker/encoding_thread.h, is included.
#
#   scripts/check-layers.sh                the sources, then the link lines of a
#                                          throw-away configure
#   scripts/check-layers.sh --build DIR    the link lines of the build folder DIR,
#                                          configured (or created) with CMake's graphviz
#   scripts/check-layers.sh --sources-only
#
# Prints each breach as file:line (or target -> target) and exits with 1 when there is
# one. A folder that does not exist is skipped. QT_HEADERS names Qt's include folder
# when qtpaths6 cannot tell it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

build=
links=1
case "${1:-}" in
  --build) build=${2:?"--build needs a folder"} ;;
  --sources-only) links=0 ;;
  "") ;;
  *) echo "usage: $0 [--build DIR | --sources-only]" >&2; exit 2 ;;
esac

qt_headers=${QT_HEADERS:-$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || true)}
[ -d "$qt_headers/QtCore" ] || qt_headers=/usr/include/x86_64-linux-gnu/qt6
[ -d "$qt_headers/QtCore" ] || { echo "check-layers: no Qt headers found (set QT_HEADERS)" >&2; exit 2; }

status=0
python3 - "$qt_headers" <<'EOF' || status=1
import os, re, sys

qt_headers = sys.argv[1]
# folder -> (project folders it may include, Qt modules it may include). The most
# specific folder a file lies in decides.
LAYERS = {
    "engine":    (["engine"], ["QtCore"]),
    "desktop":   (["engine", "desktop"], ["QtCore", "QtDBus"]),
    "ui/batch":  (["engine", "desktop", "ui/batch"], ["QtCore"]),
    "ui":        (["engine", "desktop", "ui"], None),
}
PROJECT = ["engine", "desktop", "ui", "app"]
# A folder whose headers only its own files include, but for its public ones.
PRIVATE = {"engine/worker": ["engine/worker/encoding_thread.h"]}

# Which Qt module each header belongs to, from Qt's own include folder.
module_of = {}
for module in sorted(os.listdir(qt_headers)):
    folder = os.path.join(qt_headers, module)
    if not module.startswith("Qt") or not os.path.isdir(folder):
        continue
    module_of.setdefault(module, module)
    for name in os.listdir(folder):
        module_of.setdefault(name, module)

def layer_of(path):
    best = None
    for folder in LAYERS:
        if (path == folder or path.startswith(folder + "/")) and (best is None or len(folder) > len(best)):
            best = folder
    return best

def project_folder(target):
    """The most specific layer folder (or app) that a project path lies in."""
    top = target.split("/", 1)[0]
    if top not in PROJECT:
        return None
    return layer_of(target) or top

def within(target, folders):
    return any(target == f or target.startswith(f + "/") for f in folders)

include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
breaches = 0
for top in ["engine", "desktop", "ui"]:
    if not os.path.isdir(top):
        continue
    for dirpath, _, files in os.walk(top):
        for name in sorted(files):
            if not re.search(r"\.(h|hpp|cpp|cc|mm|h\.in|cpp\.in)$", name):
                continue
            path = os.path.join(dirpath, name)
            layer = layer_of(path)
            allowed_project, allowed_qt = LAYERS[layer]
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = include.match(line)
                    if not match:
                        continue
                    kind, header = match.groups()
                    # A quoted include is first looked for beside the file.
                    target = None
                    if kind == '"':
                        beside = os.path.normpath(os.path.join(dirpath, header))
                        if os.path.exists(beside):
                            target = beside
                    if target is None:
                        target = os.path.normpath(header)
                    folder = project_folder(target)
                    for inside, public in PRIVATE.items():
                        if (within(target, [inside]) and target not in public
                                and not within(os.path.normpath(path), [inside])):
                            print(f"{path}:{number}: includes {target}, inside {inside}/ "
                                  f"(only {', '.join(public)} is for other folders)")
                            breaches += 1
                    if folder is not None:
                        if not within(target, allowed_project):
                            print(f"{path}:{number}: {layer}/ includes {target} ({folder}/)")
                            breaches += 1
                        continue
                    if allowed_qt is None:
                        continue
                    first = header.split("/", 1)[0]
                    module = module_of.get(first) if "/" in header else module_of.get(header)
                    if module is not None and module not in allowed_qt:
                        print(f"{path}:{number}: {layer}/ includes <{header}> of {module}, "
                              f"beyond {', '.join(allowed_qt)}")
                        breaches += 1
if breaches:
    print(f"check-layers: {breaches} include(s) across the layers", file=sys.stderr)
    sys.exit(1)
EOF

if [ "$links" -eq 1 ]; then
  temporary=
  if [ -z "$build" ]; then
    temporary=$(mktemp -d)
    trap 'rm -rf "$temporary"' EXIT
    build=$temporary
  fi
  # CMake writes one graph of every target and one file for each beside it.
  mkdir -p "$build/layers"
  cmake -S "$root" -B "$build" --graphviz="$build/layers/targets.dot" >"$build/layers/configure.log" 2>&1 \
    || { cat "$build/layers/configure.log" >&2; echo "check-layers: configuring $build failed" >&2; exit 1; }
  # The targets each library's sources define, by the folder of its CMakeLists.txt
  # (ui/batch/ may also be a library that ui/CMakeLists.txt defines from batch/ sources).
  python3 - "$build/layers/targets.dot" "$root" <<'EOF' || status=1
import os, re, sys

dot, root = sys.argv[1], sys.argv[2]
edges, labels = {}, {}
for line in open(dot, encoding="utf-8"):
    node = re.match(r'\s*"(node\d+)" \[ label = "([^"]+)"', line)
    if node:
        labels[node.group(1)] = node.group(2)
    edge = re.match(r'\s*"(node\d+)" -> "(node\d+)"', line)
    if edge:
        edges.setdefault(edge.group(1), set()).add(edge.group(2))
names = {v: k for k, v in labels.items()}
graph = {labels[a]: {labels[b] for b in bs} for a, bs in edges.items()}

def reach(name):
    seen, todo = set(), [name]
    while todo:
        for nxt in graph.get(todo.pop(), ()):
            if nxt not in seen:
                seen.add(nxt)
                todo.append(nxt)
    return seen

def libraries_in(folder, sources_folder=None):
    """Libraries added in FOLDER/CMakeLists.txt, or whose sources lie in SOURCES_FOLDER."""
    found = []
    listfile = os.path.join(root, folder, "CMakeLists.txt")
    if not os.path.exists(listfile):
        return found
    text = open(listfile, encoding="utf-8").read()
    for match in re.finditer(r"add_library\(\s*([A-Za-z0-9_]+)([^)]*)\)", text):
        name, body = match.groups()
        if "MODULE" in body.split() or name not in names:
            continue
        if sources_folder is None or re.search(r"(^|\s)" + re.escape(sources_folder) + r"/", body):
            found.append(name)
    return found

ui_widgets = ["Qt6::Gui", "Qt6::Widgets"]
batch = set(libraries_in("ui/batch")) | set(libraries_in("ui", "batch"))
ui_libraries = set(libraries_in("ui"))
for sub in sorted(os.listdir(os.path.join(root, "ui"))) if os.path.isdir(os.path.join(root, "ui")) else []:
    if os.path.isdir(os.path.join(root, "ui", sub)):
        ui_libraries |= set(libraries_in(os.path.join("ui", sub)))
app = set(libraries_in("app"))
rules = []  # (library, what it may not reach)
for lib in libraries_in("engine"):
    rules.append((lib, [*libraries_in("desktop"), *ui_libraries, *app, *ui_widgets]))
for lib in libraries_in("desktop"):
    rules.append((lib, [*ui_libraries, *app, *ui_widgets]))
for lib in batch:
    rules.append((lib, [*(ui_libraries - batch), *app, *ui_widgets]))
for lib in ui_libraries - batch:
    rules.append((lib, list(app)))
breaches = 0
for lib, forbidden in rules:
    reached = reach(lib)
    for name in sorted(set(forbidden) & reached):
        print(f"link: {lib} -> ... -> {name}")
        breaches += 1
if not rules:
    print("check-layers: no libraries found in the graph", file=sys.stderr)
    sys.exit(1)
if breaches:
    print(f"check-layers: {breaches} link(s) across the layers", file=sys.stderr)
    sys.exit(1)
EOF
fi

[ "$status" -eq 0 ] && echo "check-layers: the engine, desktop, ui/batch and ui layers hold"
exit "$status"
