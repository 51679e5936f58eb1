#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The engine, window, fault and desktop tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan), then the engine tests and the engine's
# fault tests with ThreadSanitizer (build-tsan). Only those tests' folders and targets
# are built, at -O1 with line tables, each build in one Ninja run and each run in one
# ctest over the folders' labels (tests/CMakeLists.txt), so that both processors stay
# busy to the end and the stage stays short on a small machine.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib/packages.sh

install_packages cmake ninja-build g++ qt6-base-dev ffmpeg dbus-daemon python3-dbusmock

jobs=$(nproc)
status=0

# configure DIR FLAGS [CMAKE-OPTIONS...]
configure() {
  local dir=$1 flags=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None "$@" \
    -DCMAKE_CXX_FLAGS="-O1 -g1 -fno-omit-frame-pointer $flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$flags" >/dev/null
}

# ctest in a build, with further ctest options.
run_tests() {
  local dir=$1
  shift
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" "$@" || status=1
}

asan_folders="engine ui robustness desktop"
echo "-- AddressSanitizer and UndefinedBehaviorSanitizer"
start=$SECONDS
configure build-asan "-fsanitize=address,undefined -fno-sanitize-recover=undefined"
folder_targets=()
for folder in $asan_folders; do folder_targets+=("tests/$folder/all"); done
ninja -C build-asan -j"$jobs" --quiet "${folder_targets[@]}"
echo "built in $((SECONDS - start)) s"
asan_labels="^(${asan_folders// /|})\$"
# A small quarantine: the memory test of the error-text flood measures what the
# worker keeps, not what the sanitizer holds back from reuse.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_string_checks=1:quarantine_size_mb=8"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The parent-death test crashes its processes with SIGSEGV on purpose, which
# AddressSanitizer would report as its own; it runs in the normal build.
run_tests build-asan -L "$asan_labels" -E '^(robustness_parent_death|desktop_accessibility.*)$'
# The accessibility test shows its window on an X display: Qt's X11 platform has
# libxkbcommon copy the keymap's names with strndup from buffers that end without a
# NUL, which strict_string_checks reports as an overflow in libxkbcommon. Everything
# else is checked as above.
ASAN_OPTIONS=${ASAN_OPTIONS/strict_string_checks=1/strict_string_checks=0} \
  run_tests build-asan -L "$asan_labels" -R '^desktop_accessibility'
unset ASAN_OPTIONS UBSAN_OPTIONS

echo "-- ThreadSanitizer"
start=$SECONDS
configure build-tsan "-fsanitize=thread"
tsan_faults="robustness_fault_files robustness_fault_child robustness_cancel_storm"
# shellcheck disable=SC2086
ninja -C build-tsan -j"$jobs" --quiet tests/engine/all $tsan_faults
echo "built in $((SECONDS - start)) s"
# The toolkit is not built for TSan: its locks and its event queue are invisible to
# it, so its own frees of queued signal arguments would look like races with the
# worker. ignore_noninstrumented_modules leaves the toolkit's own accesses out and
# still checks every access of this project's code. QProcess starts FFmpeg with a
# vfork-like clone that shares this process's memory, after which TSan believes a
# threaded process forked and would refuse every new thread: die_after_fork=0.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:die_after_fork=0"
# The engine's tests, and its fault tests (the window's run under ASan and UBSan
# above): every test is named after its folder, engine_*.
run_tests build-tsan -L '^(engine|robustness)$' -R "^(engine_.*|${tsan_faults// /|})\$"

exit $status
