#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Benchmark smoke: builds the benchmarks and runs each once at tiny sizes. It checks
# that they build, run and get the right results; it never fails on a timing (the
# table's "met?" column is informational here, the sizes are too small to mean much).
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib/packages.sh

install_packages cmake make g++ qt6-base-dev ffmpeg xvfb xauth

# In the test command's build (build/, made there first in CI): only the benchmarks'
# own files are compiled, with its optimised flags (RelWithDebInfo: -O2, NDEBUG). The
# smoke run checks that they build, run and get the right results, which the build
# type does not change.
bash bench/run.sh --smoke --build "$PWD/build" --build-type RelWithDebInfo --jobs "$(nproc)"
