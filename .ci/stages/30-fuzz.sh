#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzing: builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (build-fuzz), then runs each for a bounded time
# (FUZZ_SECONDS, 60 by default), as many at once as there are processors, seeded with
# fuzz/seeds, the recorded FFmpeg outputs and every input kept in fuzz/regressions.
# Fails on any crash, leak, hang (an input that takes over 10 s), memory over 2 GB or
# sanitizer report; the input that caused it is kept in build-fuzz/artifacts. Prints
# how many inputs each fuzzer tried.
set -euo pipefail
cd "$(dirname "$0")/../.."
. .ci/lib/packages.sh
root=$PWD

install_packages cmake make clang libclang-rt-14-dev qt6-base-dev

seconds=${FUZZ_SECONDS:-60}
jobs=$(nproc)
build=$root/build-fuzz
start=$SECONDS
CC=clang CXX=clang++ cmake -S . -B "$build" -G "Unix Makefiles" -DTARNWHISTLE_FUZZ=ON -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS="-O1" >/dev/null
make -C "$build/fuzz" -j"$jobs" --no-print-directory -s
echo "built in $((SECONDS - start)) s"

fuzzers=(progress_parser cause_picker build_command output_names output_layout)
# The seeds of each fuzzer besides its own folder in fuzz/seeds.
declare -A extra_seeds=(
  [progress_parser]="tests/engine/ffmpeg_failures/*/"
  [cause_picker]="tests/engine/ffmpeg_failures/*/"
)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=1"

run_fuzzer() {
  local name=$1 seeds=()
  for folder in fuzz/seeds/"$name" fuzz/regressions/"$name" ${extra_seeds[$name]:-}; do
    [ -d "$folder" ] && seeds+=("$root/$folder")
  done
  mkdir -p "$work/corpus-$name"
  (cd "$work" && "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" "$work/corpus-$name" "${seeds[@]}") \
    >"$work/$name.log" 2>&1
}

status=0
start=$SECONDS
for ((i = 0; i < ${#fuzzers[@]}; i += jobs)); do
  pids=()
  for name in "${fuzzers[@]:i:jobs}"; do
    run_fuzzer "$name" &
    pids+=("$!:$name")
  done
  for entry in "${pids[@]}"; do
    name=${entry#*:}
    if ! wait "${entry%%:*}"; then
      status=1
      echo "fuzz_$name: FAILED" >&2
      grep -v '^#' "$work/$name.log" | tail -40 >&2
    fi
  done
done
echo "fuzzed in $((SECONDS - start)) s"
for name in "${fuzzers[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
  echo "fuzz_$name: ${runs:-?} inputs in ${seconds} s"
done
exit $status
