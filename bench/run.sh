#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in a Release tree and runs them, printing one table:
# measurement, figure, baseline, ratio, target, met? (and a note where a row needs
# one). Each figure is the median of several repetitions. Timings never make this
# script fail; a benchmark that crashes or gets wrong results does. A benchmark whose
# input converted before the time it measures over had passed (a machine faster than
# its sizes foresaw) gives what it measured, and its row says so in the note.
#
#   bench/run.sh            full run (half an hour or more)
#   bench/run.sh --smoke    tiny sizes, one repetition: checks that everything runs
#
# Measurement 8 runs the window on the xcb platform too when Xvfb is installed.
# Measurement 13 (several files at once) uses the cores the script may run on (nproc,
# which follows taskset), at most 16.
#
# Options: --reps N (repetitions, default 5; the 10,000-file batches and measurements 8
# to 11, 13 and 14 run at most 3),
# --only LIST (measurements to run, e.g. 1,4), --build DIR (default build-bench in the
# checkout), --build-type TYPE (default Release; CI's smoke run builds them in its test
# build, RelWithDebInfo), --jobs N (build parallelism, default 4), --raw DIR (keep every
# repetition's figures there, and measurement 9's samples).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$repo/build-bench
build_type=Release
smoke=0
reps=5
jobs=4
only=1,2,3,4,5,6,7,8,9,10,11,12,13,14
raw=
while [ $# -gt 0 ]; do
  case $1 in
    --smoke) smoke=1 ;;
    --reps) reps=$2; shift ;;
    --build) build=$2; shift ;;
    --build-type) build_type=$2; shift ;;
    --jobs) jobs=$2; shift ;;
    --only) only=$2; shift ;;
    --raw) raw=$2; shift ;;
    *) echo "usage: $0 [--smoke] [--reps N] [--only LIST] [--build DIR] [--build-type TYPE] [--jobs N] [--raw DIR]" >&2; exit 2 ;;
  esac
  shift
done
# Absolute, for the links made to its programs.
build=$(realpath -m "$build")

if [ "$smoke" = 1 ]; then
  reps=1
  batch_files=5 instant_files=20 flood_bytes=$((16 * 1024 * 1024)) cancel_reps=2
  small_batch=20 large_batch=200 large_reps=1 gap_files=3 gap_seconds=0.5
  long_files=1 long_seconds=30 progress_seconds=1
  cancel_input=3600 cpu_seconds=2 cpu_input=40 even_input=12 sound_input=1200 two_input=24 batch_inputs="2 4 6 4" slow_reps=1
  drop_sizes="200 2000" probe_files=20 plan_files=20
  check_short=2 check_long=20
  songs=4 song_seconds=1 videos=2 video_seconds=1 at_once_cpu_seconds=2 at_once_cpu_input=900 at_once_copies=3
else
  batch_files=50 instant_files=1000 flood_bytes=$((256 * 1024 * 1024)) cancel_reps=15
  small_batch=1000 large_batch=10000 large_reps=$((reps < 3 ? reps : 3)) gap_files=40 gap_seconds=1
  long_files=3 long_seconds=600 progress_seconds=10
  cancel_input=3600 cpu_seconds=20 cpu_input=600 even_input=120 sound_input=9000 two_input=240 batch_inputs="15 30 45 30"
  slow_reps=$((reps < 3 ? reps : 3))
  drop_sizes="10000 100000" probe_files=1000 plan_files=300
  check_short=10 check_long=600
  songs=64 song_seconds=30 videos=4 video_seconds=10 at_once_cpu_seconds=20 at_once_cpu_input=10800 at_once_copies=3
fi
wanted() { [[ ",$only," == *",$1,"* ]]; }

echo "building the benchmarks in $build ($build_type)..." >&2
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE="$build_type" >"$build.cmake.log" 2>&1 \
  || { cat "$build.cmake.log" >&2; exit 1; }
cmake --build "$build" --target benchmarks -j"$jobs" >"$build.build.log" 2>&1 \
  || { tail -n 40 "$build.build.log" >&2; exit 1; }
rm -f "$build.cmake.log" "$build.build.log"
bin=$build/bench

work=$(mktemp -d "${TMPDIR:-/tmp}/tarnwhistle-bench.XXXXXX")
xvfb_pid=
drops=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; [ -n "$drops" ] && rm -rf "$drops"' EXIT
# Temporary directories of the benchmarks go in there too, so none is left behind.
export TMPDIR=$work
export QT_QPA_PLATFORM=offscreen
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# run OUT COMMAND...: appends the command's "key value" lines to OUT; a failing
# command ends the run.
run() {
  local out=$1; shift
  if ! "$@" >>"$out" 2>"$work/stderr"; then
    echo "benchmark failed: $*" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
}

# values KEY FILE: every value of KEY in FILE, one a line.
values() { awk -v k="$1" '$1 == k { print $2 }' "$2"; }

# count KEY FILE...: how many lines of KEY the files hold (0 for files not there).
count() { local k=$1; shift; cat "$@" 2>/dev/null | awk -v k="$k" '$1 == k { n++ } END { print n + 0 }'; }

# The median of the numbers on standard input, "nan" when there are none.
median() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Standard input's values that are not negative (a share of no samples is given as -1).
counted() { awk '$1 >= 0'; }

# calc EXPR: the value of an awk expression, rounded sensibly; "-" when it uses a value
# not measured (nan) or divides by zero.
calc() {
  case $1 in *nan*) echo "-"; return ;; esac
  awk "BEGIN { x = $1; if (x \"\" ~ /nan|inf/) print \"-\"; else printf (x >= 100 || x <= -100) ? \"%.0f\" : (x >= 10 || x <= -10) ? \"%.1f\" : \"%.3g\", x }" 2>/dev/null \
    || echo "-"
}

rows=()
notes=0
# row MEASUREMENT FIGURE BASELINE RATIO TARGET MET [NOTE]
row() {
  rows+=("$1|$2|$3|$4|$5|$6|${7:-}")
  [ -z "${7:-}" ] || notes=1
}
# met EXPR: yes or NO, and "-" when the expression uses a value not measured.
met() {
  case $1 in *nan*) echo "-"; return ;; esac
  local rc=0
  awk "BEGIN { exit !($1) }" 2>/dev/null || rc=$?
  case $rc in 0) echo yes ;; 1) echo NO ;; *) echo "-" ;; esac
}

# ran_out_note REPS SECONDS FILE...: the note for a row whose benchmark measures over
# SECONDS, when the input of some of its repetitions converted before that (their
# ran_out_ms lines); nothing when none did.
ran_out_note() {
  local reps=$1 seconds=$2 n ms; shift 2
  n=$(count ran_out_ms "$@")
  [ "$n" -gt 0 ] || return 0
  ms=$(cat "$@" | awk '$1 == "ran_out_ms" { print $2 }' | median)
  if awk "BEGIN { exit !($ms > 0) }"; then
    echo "input ran out early in $n of $reps repetition(s): measured over $(calc "$ms / 1000") s of $seconds s (median)"
  else
    echo "input ran out early in $n of $reps repetition(s): converted before the measurement began"
  fi
}

progress() { echo "  $*" >&2; }

# gap_rows N FILES SECONDS TEXT: the UI loop gaps during FILES real conversions of
# SECONDS-long files, through the window and through EncodingThread alone in turn;
# adds the rows "N TEXT, p99, ms" and "N TEXT, max, ms".
gap_rows() {
  local n=$1 files=$2 seconds=$3 text=$4 i k w t limit
  for i in $(seq "$reps"); do
    run "$work/${n}w" "$bin/bench_window" gaps window "$files" "$seconds"
    run "$work/${n}t" "$bin/bench_window" gaps thread "$files" "$seconds"
  done
  for k in p99 max; do
    w=$(values "gap_${k}_ms" "$work/${n}w" | median)
    t=$(values "gap_${k}_ms" "$work/${n}t" | median)
    limit=16
    [ $k = max ] && limit=50
    row "$n $text, $k, ms" "$(calc "$w")" "$(calc "$t") (thread)" "$(calc "$w / $t")" "< $limit ms" "$(met "$w < $limit")"
  done
}

# --- 1. batch overhead ----------------------------------------------------------
if wanted 1 || wanted 3; then
  run "$work/prepare" "$bin/bench_engine" prepare "$work/in" "$batch_files" 0.2 "$cancel_input"
fi
if wanted 1; then
progress "1: batch of $batch_files conversions, EncodingThread against the plain launcher"
# The worker's own cost around FFmpeg: ffprobe, which checks each finished file, is
# kept out of reach here (measurement 12 times the check).
mkdir -p "$work/no-ffprobe"
ln -sf "$(command -v ffmpeg)" "$work/no-ffprobe/ffmpeg"
for i in $(seq "$reps"); do
  # Alternate the order so that a drifting load favours neither side.
  if [ $((i % 2)) = 1 ]; then
    run "$work/1l.$i" env PATH="$work/no-ffprobe" "$bin/bench_launcher" batch "$work/in/batch.args"
    run "$work/1e.$i" env PATH="$work/no-ffprobe" "$bin/bench_engine" batch "$work/in" "$batch_files"
  else
    run "$work/1e.$i" env PATH="$work/no-ffprobe" "$bin/bench_engine" batch "$work/in" "$batch_files"
    run "$work/1l.$i" env PATH="$work/no-ffprobe" "$bin/bench_launcher" batch "$work/in/batch.args"
  fi
  paste <(values wall_ms "$work/1e.$i") <(values wall_ms "$work/1l.$i") | awk '$2 > 0 { print $1 / $2 }' >>"$work/1r"
done
e=$(cat "$work"/1e.* | awk '$1 == "wall_ms" { print $2 }' | median)
l=$(cat "$work"/1l.* | awk '$1 == "wall_ms" { print $2 }' | median)
r=$(median <"$work/1r")
row "1 batch of $batch_files tiny conversions, wall ms" "$(calc "$e")" "$(calc "$l") (launcher)" "$(calc "$r")" "<= 1.03" "$(met "$r <= 1.03")"

# The launching overhead alone, free of FFmpeg's own run-to-run spread: the same
# kind of jobs against a stand-in ffmpeg that exits at once (and, for the worker, a
# stand-in ffprobe that passes every file's check: one more process a job).
progress "1: $instant_files jobs against a stand-in ffmpeg that exits at once"
mkdir -p "$work/standin"
ln -sf "$bin/bench_standin" "$work/standin/ffmpeg"
ln -sf "$bin/bench_standin" "$work/standin/ffprobe"
run "$work/prepare" "$bin/bench_engine" args "$work/in" "$instant_files" "$work/instant.args"
for i in $(seq "$reps"); do
  PATH=$work/standin:$PATH run "$work/1il" "$bin/bench_launcher" batch "$work/instant.args"
  PATH=$work/standin:$PATH run "$work/1ie" "$bin/bench_engine" batch "$work/in" "$instant_files"
done
e=$(values wall_ms "$work/1ie" | median)
l=$(values wall_ms "$work/1il" | median)
row "1 ($instant_files instant stand-in jobs), ms per job (+ added)" "$(calc "$e / $instant_files") (+$(calc "($e - $l) / $instant_files"))" \
  "$(calc "$l / $instant_files") (launcher)" "$(calc "$e / $l")" "-" "-"
fi

# --- 2. error-text flood -------------------------------------------------------
if wanted 2; then
progress "2: child writing $((flood_bytes / 1024 / 1024)) MB of FFmpeg statistics lines to its error output"
for i in $(seq "$reps"); do
  run "$work/2e" "$bin/bench_engine" flood "$flood_bytes"
  TARNWHISTLE_BENCH_STDERR_BYTES=$flood_bytes TARNWHISTLE_BENCH_EXIT_CODE=1 \
    run "$work/2d" "$bin/bench_launcher" drain "$bin/bench_standin"
done
e=$(values wall_ms "$work/2e" | median)
d=$(values wall_ms "$work/2d" | median)
r=$(calc "$e / $d")
row "2a flood of $((flood_bytes / 1024 / 1024)) MB of statistics on stderr, wall ms" "$(calc "$e")" "$(calc "$d") (drain)" "$r" "<= 1.5" "$(met "$r <= 1.5")"
eg=$(values rss_growth_kib "$work/2e" | median)
dg=$(values rss_growth_kib "$work/2d" | median)
row "2b flood: peak-RSS growth, MB" "$(calc "$eg / 1024")" "$(calc "$dg / 1024") (drain)" "-" "< 8 MB" "$(met "$eg < 8192")"
fi

# --- 3. cancel latency ---------------------------------------------------------
if wanted 3; then
progress "3: cancel 400 ms into a conversion of a $cancel_input s sound, $cancel_reps times"
run "$work/3e" "$bin/bench_engine" cancel "$work/in" 400 "$cancel_reps"
IFS=$'\t' read -r -a long_args <"$work/in/long.args"
run "$work/3l" "$bin/bench_launcher" kill 400 "$cancel_reps" "${long_args[@]}"
e=$(values latency_ms "$work/3e" | median)
l=$(values latency_ms "$work/3l" | median)
note=
n=$(count ran_out "$work/3e")
m=$(count ran_out "$work/3l")
[ "$n" = 0 ] && [ "$m" = 0 ] || note="input ran out early: converted before the cancel in $n (worker) and $m (launcher) of $cancel_reps"
row "3 cancel() to job_complete, median ms" "$(calc "$e")" "$(calc "$l") (kill+reap)" "$(calc "$e / $l")" "< 50 ms" "$(met "$e < 50")" "$note"
fi

# --- 4. window cost per file -----------------------------------------------------
if wanted 4; then
progress "4: $small_batch and $large_batch files through the window and through EncodingThread alone (stand-in ffmpeg)"
# The two sizes take turns, so that a drifting load does not pass for growth.
for i in $(seq "$reps"); do
  for n in "$small_batch" "$large_batch"; do
    [ "$n" = "$large_batch" ] && [ "$i" -gt "$large_reps" ] && continue
    run "$work/4w.$n" "$bin/bench_window" cost window "$n"
    run "$work/4t.$n" "$bin/bench_window" cost thread "$n"
  done
done
for n in "$small_batch" "$large_batch"; do
  w=$(values per_file_ms "$work/4w.$n" | median)
  t=$(values per_file_ms "$work/4t.$n" | median)
  row "4 window, $n files, ms per file (+ added)" "$(calc "$w") (+$(calc "$w - $t"))" "$(calc "$t") (thread)" \
    "$(calc "$w / $t")" "adds < 1 ms" "$(met "$w - $t < 1")"
done
w_small=$(values wall_ms "$work/4w.$small_batch" | median)
w_large=$(values wall_ms "$work/4w.$large_batch" | median)
t_small=$(values wall_ms "$work/4t.$small_batch" | median)
t_large=$(values wall_ms "$work/4t.$large_batch" | median)
r=$(calc "$w_large / $w_small")
row "4 window, wall of $large_batch files / $small_batch files" "$r" "$(calc "$t_large / $t_small") (thread)" "-" \
  "<= $((11 * large_batch / small_batch / 10))" "$(met "$r <= 11 * $large_batch / $small_batch / 10")"
fi

# --- 5. responsiveness -------------------------------------------------------------
if wanted 5; then
progress "5: UI event-loop gaps during $gap_files real conversions, window and EncodingThread alone"
gap_rows 5 "$gap_files" "$gap_seconds" "UI loop gap during real conversions"
fi

# --- 6. start-up -------------------------------------------------------------------
if wanted 6; then
progress "6: start-up after the splash hold (5.4 s each), window and an empty QMainWindow"
for i in $(seq "$reps"); do
  run "$work/6w" "$bin/bench_window" startup window
  run "$work/6b" "$bin/bench_window" startup bare
done
w=$(values shown_ms "$work/6w" | median)
b=$(values shown_ms "$work/6b" | median)
row "6 start-up: hold end to window painted, ms" "$(calc "$w")" "$(calc "$b") (empty)" "$(calc "$w / $b")" "< 150 ms" \
  "$(met "$w < 150")"
fi

# --- 7. progress of the running file -----------------------------------------------
if wanted 7; then
progress "7: UI event-loop gaps during $long_files real conversions of $long_seconds s files, progress shown"
gap_rows 7 "$long_files" "$long_seconds" "UI loop gap during long conversions with progress"

# A two-hour film at 1.5 times real time (the bar moves a pixel every few seconds),
# and a file so fast that the whole two hours pass in the run (the bar moves with
# every report). The figure is the CPU time the window spends on the reports beyond
# the same window ignoring them, per wall time; the baseline is that window's own.
progress "7: the window's CPU time for ten job_progress a second, $progress_seconds s, slow and fast file"
for speed in 1.5 fast; do
  s=$speed
  [ "$speed" = fast ] && s=$((7200 / progress_seconds))
  for i in $(seq "$reps"); do
    run "$work/7c.$speed.w.$i" "$bin/bench_window" progress window "$progress_seconds" 10 "$s"
    run "$work/7c.$speed.i.$i" "$bin/bench_window" progress ignored "$progress_seconds" 10 "$s"
    paste <(values cpu_ms "$work/7c.$speed.w.$i") <(values cpu_ms "$work/7c.$speed.i.$i") \
      <(values wall_ms "$work/7c.$speed.w.$i") | awk '$3 > 0 { print ($1 - $2) / $3 * 100 }' >>"$work/7c.$speed.added"
    paste <(values cpu_ms "$work/7c.$speed.i.$i") <(values wall_ms "$work/7c.$speed.i.$i") \
      | awk '$2 > 0 { print $1 / $2 * 100 }' >>"$work/7c.$speed.ignored"
  done
  a=$(median <"$work/7c.$speed.added")
  b=$(median <"$work/7c.$speed.ignored")
  h=$(cat "$work"/7c."$speed".w.* | awk '$1 == "handler_us" { print $2 }' | median)
  if [ "$speed" = fast ]; then
    row "7 progress on a fast file (2 h in ${progress_seconds} s), window CPU added, % of a core (handler us)" \
      "$(calc "$a") ($(calc "$h"))" "$(calc "$b") (ignored)" "-" "-" "-"
  else
    row "7 progress on a 2-hour film at 1.5x, window CPU added, % of a core (handler us)" \
      "$(calc "$a") ($(calc "$h"))" "$(calc "$b") (ignored)" "-" "< 1 %" "$(met "$a < 1")"
  fi
done
fi

# Video inputs of one source (testsrc2, 640x360, 25 fps, MPEG-4 in AVI), converted by
# the benchmarks to mkv with libx265 as the window would. video NAME SECONDS
video() {
  ffmpeg -v error -y -f lavfi -i "testsrc2=s=640x360:r=25:d=$2" -c:v mpeg4 -q:v 6 "$work/$1.avi" \
    || { echo "could not make the input $1" >&2; exit 1; }
}

# --- 8. the window's own CPU during a long real conversion --------------------------
if wanted 8; then
progress "8: the window's own CPU time, ${cpu_seconds} s converting and ${cpu_seconds} s paused, offscreen and xcb"
video cpu "$cpu_input"
platforms=offscreen
if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ -s "$work/display" ]; then
    platforms="offscreen xcb"
    xdisplay=:$(tr -dc '0-9' <"$work/display")
  fi
fi
for platform in $platforms; do
  for i in $(seq "$slow_reps"); do
    if [ "$platform" = xcb ]; then
      DISPLAY=$xdisplay QT_QPA_PLATFORM=xcb run "$work/8.$platform" "$bin/bench_window" cpu "$cpu_seconds" "$work/cpu.avi"
    else
      run "$work/8.$platform" "$bin/bench_window" cpu "$cpu_seconds" "$work/cpu.avi"
    fi
  done
  c=$(values converting_cpu_pct "$work/8.$platform" | median)
  p=$(values paused_cpu_pct "$work/8.$platform" | median)
  note=$(ran_out_note "$slow_reps" "$cpu_seconds" "$work/8.$platform")
  row "8 window's own CPU converting, everything shown, $platform, % of a core" "$(calc "$c")" "-" "-" "< 1 %" "$(met "$c < 1")" "$note"
  row "8 window's own CPU paused, $platform, % of a core" "$(calc "$p")" "-" "-" "next to nothing" "-" \
    "$([ -n "$note" ] && echo "not paused where the input ran out")"
done
if [ -n "$xvfb_pid" ]; then
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
fi
[ "$platforms" = offscreen ] && row "8 window's own CPU, xcb" "not run (no Xvfb)" "-" "-" "< 1 %" "-"
fi

# --- 9. estimate accuracy ------------------------------------------------------------
if wanted 9; then
progress "9: time left against the time really left: an even input, a two-pace one and a batch"
video even "$even_input"
# A long sine tone, converted by FFmpeg's single-threaded mp3 encoder. On a shared machine
# the pace of both drifts with the other programs' load, which no estimate can foresee:
# the rows give how far (the slowest tenth of the input against the fastest).
ffmpeg -v error -y -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$sound_input" -c:a flac "$work/sound.flac" \
  || { echo "could not make the input sound" >&2; exit 1; }
# estimate NAME CHANGE INPUT...: one run into $work/NAME; with --raw its samples too.
estimate() {
  local name=$1; shift
  if [ -n "$raw" ]; then
    mkdir -p "$raw"
    TARNWHISTLE_BENCH_SAMPLES=$raw/$name.$i.samples run "$work/$name" "$bin/bench_window" estimate "$@"
  else
    run "$work/$name" "$bin/bench_window" estimate "$@"
  fi
}
for i in $(seq "$slow_reps"); do
  estimate 9even 0 "$work/even.avi"
  if [ "$i" = 1 ]; then
    # The two-pace input and the batch convert with the even one's encoder, at the pace
    # just seen, and are sized from it (the smoke keeps its sizes). The two-pace input:
    # long enough that it would take 150 s unhindered, so that, halved from half way,
    # the time from the change to 90 % of the input is two minutes (the settled row
    # counts from a minute after the change on); at least two_input, at most half an
    # hour. The batch: its lengths in proportion, so that it takes two minutes or more
    # (its last seconds, where a second is more than a fifth of the time left, are then
    # a small share of it); at least batch_inputs.
    two_length=$two_input
    batch_lengths=$batch_inputs
    if [ "$smoke" = 0 ]; then
      pace=$(values wall_ms "$work/9even" | awk -v even="$even_input" 'NR == 1 && $1 > 0 { p = even / ($1 / 1000) } END { print p + 0 }')
      two_length=$(awk -v p="$pace" -v least="$two_input" \
        'BEGIN { need = p * 150; if (need > 1800) need = 1800; print (need > least) ? int(need + 0.999) : least }')
      batch_lengths=$(echo "$batch_inputs" | awk -v p="$pace" '{
        total = 0; for (k = 1; k <= NF; ++k) total += $k
        f = p * 120 / total; if (f < 1) f = 1; if (f > 10) f = 10
        for (k = 1; k <= NF; ++k) printf "%s%d", (k > 1 ? " " : ""), int($k * f + 0.5); print "" }')
    fi
    video two "$two_length"
    batch=()
    n=0
    for length in $batch_lengths; do
      n=$((n + 1))
      video "batch$n" "$length"
      batch+=("$work/batch$n.avi")
    done
  fi
  estimate 9sound 0 "$work/sound.flac"
  estimate 9two 0.5 "$work/two.avi"
  estimate 9batch 0 "${batch[@]}"
done
# share KEY FILE: the median of the shares KEY in FILE, leaving out repetitions that had
# no estimate to count (given as -1).
share() { values "$1" "$2" | counted | median; }
# no_share_note KEY FILE WHAT: the note for the repetitions that had none.
no_share_note() {
  local n w
  n=$(values "$1" "$2" | awk '$1 < 0' | wc -l)
  [ "$n" -gt 0 ] || return 0
  w=$(values wall_ms "$2" | median)
  echo "input ran out early in $n of $slow_reps repetition(s): no $3 (converted in $(calc "$w / 1000") s)"
}
f=$(share file_within_pct "$work/9even")
o=$(share old_file_within_pct "$work/9even")
r=$(values rises "$work/9even" | median)
d=$(values pace_spread_pct "$work/9even" | median)
row "9 even input ($even_input s), file estimates 10-90 % within 15 %, % (rises > 10 %; slowest tenth's pace, + %)" "$(calc "$f") ($(calc "$r"); +$(calc "$d"))" \
  "$(calc "$o") (whole-file pace)" "-" ">= 95 %" "$(met "$f >= 95")" "$(no_share_note file_within_pct "$work/9even" "estimate from 10 to 90 %")"
f=$(share file_within_pct "$work/9sound")
o=$(share old_file_within_pct "$work/9sound")
r=$(values rises "$work/9sound" | median)
d=$(values pace_spread_pct "$work/9sound" | median)
row "9 even sound ($sound_input s to mp3), file estimates 10-90 % within 15 %, % (rises > 10 %; slowest tenth's pace, + %)" "$(calc "$f") ($(calc "$r"); +$(calc "$d"))" \
  "$(calc "$o") (whole-file pace)" "-" ">= 95 %" "$(met "$f >= 95")" "$(no_share_note file_within_pct "$work/9sound" "estimate from 10 to 90 %")"
f=$(share file_within_pct "$work/9two")
o=$(share old_file_within_pct "$work/9two")
row "9 two-pace input ($two_length s, FFmpeg given half the processor from half way), 10-90 % within 15 %, %" "$(calc "$f")" \
  "$(calc "$o") (whole-file pace)" "-" "-" "-" "$(no_share_note file_within_pct "$work/9two" "estimate from 10 to 90 %")"
f=$(share settled_within_pct "$work/9two")
row "9 two-pace input, the same after max(10 %, 1 min) from the change, %" "$(calc "$f")" "-" "-" "100 %" "$(met "$f >= 100")" \
  "$(no_share_note settled_within_pct "$work/9two" "estimate a minute after the change")"
b=$(share batch_within_pct "$work/9batch")
row "9 batch of $(echo "$batch_lengths" | tr ' ' '+') s, estimates from file 2 within 20 %, %" "$(calc "$b")" "-" "-" \
  ">= 90 %" "$(met "$b >= 90")" "$(no_share_note batch_within_pct "$work/9batch" "estimate from file 2 on")"
fi

# --- 10. big drops -------------------------------------------------------------------
if wanted 10; then
progress "10: a folder of $(echo "$drop_sizes" | tr ' ' '/') files dropped on the window and on a plain list (tmpfs)"
# The folder on tmpfs where there is one, so that the search measures the program.
drops=$work/drops
[ -d /dev/shm ] && [ -w /dev/shm ] && drops=$(mktemp -d /dev/shm/tarnwhistle-bench.XXXXXX)
for n in $drop_sizes; do
  for i in $(seq "$slow_reps"); do
    run "$work/10w.$n" "$bin/bench_window" drop window "$n" "$drops/w$n.$i"
    rm -rf "$drops/w$n.$i"
    run "$work/10p.$n" "$bin/bench_window" drop plain "$n" "$drops/p$n.$i"
    rm -rf "$drops/p$n.$i"
  done
  w=$(values gap_max_ms "$work/10w.$n" | median)
  p=$(values gap_max_ms "$work/10p.$n" | median)
  row "10 drop of a folder of $n files, longest UI loop gap, ms" "$(calc "$w")" "$(calc "$p") (plain, at once)" \
    "$(calc "$w / $p")" "< 50 ms" "$(met "$w < 50")"
  w=$(values wall_ms "$work/10w.$n" | median)
  p=$(values wall_ms "$work/10p.$n" | median)
  row "10 drop of $n files, until all listed, ms" "$(calc "$w")" "$(calc "$p") (plain)" "$(calc "$w / $p")" "-" "-"
  w=$(values rss_per_file_bytes "$work/10w.$n" | median)
  p=$(values rss_per_file_bytes "$work/10p.$n" | median)
  row "10 drop of $n files, memory per listed file, bytes" "$(calc "$w")" "$(calc "$p") (plain)" "$(calc "$w / $p")" "-" "-"
done
rm -rf "$drops"
drops=
fi

# --- 11. probing -------------------------------------------------------------------
if wanted 11; then
progress "11: $probe_files short clips probed with ffprobe through the window, and by xargs -P 2"
mkdir -p "$work/clips"
ffmpeg -v error -y -f lavfi -i "sine=duration=0.5" "$work/clips/clip.wav" \
  || { echo "could not make the clip" >&2; exit 1; }
for i in $(seq "$slow_reps"); do
  run "$work/11w" "$bin/bench_window" probe "$probe_files"
  start=$(date +%s%N)
  for k in $(seq "$probe_files"); do echo "$work/clips/clip.wav"; done \
    | xargs -P 2 -n 1 ffprobe -v error -print_format json -show_entries format=duration:stream=codec_type -i >/dev/null
  echo "files_per_s $(awk -v n="$probe_files" -v ns=$(($(date +%s%N) - start)) 'BEGIN { print n / (ns / 1e9) }')" >>"$work/11x"
done
w=$(values files_per_s "$work/11w" | median)
x=$(values files_per_s "$work/11x" | median)
row "11 probing $probe_files clips, files per second" "$(calc "$w")" "$(calc "$x") (xargs -P 2)" "$(calc "$w / $x")" "-" "-"
g=$(values gap_max_ms "$work/11w" | median)
row "11 probing, longest UI loop gap, ms" "$(calc "$g")" "-" "-" "< 50 ms" "$(met "$g < 50")"
fi

if wanted 12; then
progress "12: the plans of $plan_files files that keep all they hold: from probes made, and with a probe each"
film="$work/plans film.mkv"
printf '1\n00:00:00,500 --> 00:00:01,000\nHello\n' >"$work/plans.srt"
ffmpeg -v error -y -f lavfi -i "testsrc=size=160x120:duration=2" -f lavfi -i "sine=duration=2" \
  -f lavfi -i "sine=frequency=660:duration=2" -i "$work/plans.srt" -map 0 -map 1 -map 2 -map 3 \
  -c:v mpeg4 -c:a aac -c:s srt -metadata:s:a:0 language=eng -metadata:s:a:1 language=deu "$film" \
  || { echo "could not make the film" >&2; exit 1; }
for i in $(seq "$reps"); do
  run "$work/12e" "$bin/bench_engine" plans "$film" "$plan_files"
  start=$(date +%s%N)
  for k in $(seq "$plan_files"); do
    ffprobe -v error -print_format json -show_entries \
      "format=duration:format_tags:stream=index,codec_type,codec_name,width,height,sample_rate:stream_tags=language,title,mimetype:stream_disposition=default,forced,attached_pic:chapter=id" \
      -i "$film" >/dev/null
  done
  echo "probe_ms $(awk -v n="$plan_files" -v ns=$(($(date +%s%N) - start)) 'BEGIN { print ns / 1e6 / n }')" >>"$work/12x"
done
p=$(values plan_us "$work/12e" | median)
c=$(values command_us "$work/12e" | median)
row "12 plan and its arguments from a probe made, us per file" "$(calc "$p")" "$(calc "$c") (build_command)" "$(calc "$p / $c")" "-" "-"
w=$(values probe_ms "$work/12e" | median)
x=$(values probe_ms "$work/12x" | median)
row "12 probe of a file not probed yet, ms per file" "$(calc "$w")" "$(calc "$x") (ffprobe in sh)" "$(calc "$w / $x")" "-" "-"
fi

# --- 13. several files at once ------------------------------------------------------
if wanted 13; then
cores=$(nproc)
[ "$cores" -gt 16 ] && cores=16
counts=1
for k in 2 4 8 "$cores"; do
  [ "$k" -le "$cores" ] && [[ " $counts " != *" $k "* ]] && counts="$counts $k"
done
[ "$smoke" = 1 ] && counts=$(echo "$counts" | cut -d' ' -f1-2)
progress "13: $songs songs of $song_seconds s to mp3 and flac at $counts files at once, EncodingThread and xargs -P"
run "$work/prepare" "$bin/bench_engine" songs "$work/songs" "$songs" "$song_seconds"
# xargs K at a time, each line's tab-separated arguments run as they are.
launch() {
  local k=$1 args=$2 start
  start=$(date +%s%N)
  xargs -P "$k" -d '\n' -n 1 sh -c 'IFS=$(printf "\t"); set -f; exec $1 2>/dev/null' sh <"$args" \
    || { echo "xargs: a conversion failed" >&2; exit 1; }
  echo "wall_ms $(( ($(date +%s%N) - start) / 1000000 ))"
}
for format in mp3 flac; do
  run "$work/prepare" "$bin/bench_engine" at_once_args "$work/songs" "$format" "$work/songs.$format.args"
  for i in $(seq "$slow_reps"); do
    for k in $counts; do
      # Alternate the order so that a drifting load favours neither side.
      if [ $((i % 2)) = 1 ]; then
        run "$work/13e.$format.$k" "$bin/bench_engine" at_once "$work/songs" "$format" "$k"
        launch "$k" "$work/songs.$format.args" >>"$work/13x.$format.$k"
      else
        launch "$k" "$work/songs.$format.args" >>"$work/13x.$format.$k"
        run "$work/13e.$format.$k" "$bin/bench_engine" at_once "$work/songs" "$format" "$k"
      fi
      rm -rf "$work/songs/out_$format"/*
    done
  done
  one=$(values wall_ms "$work/13e.$format.1" | median)
  for k in $counts; do
    e=$(values wall_ms "$work/13e.$format.$k" | median)
    x=$(values wall_ms "$work/13x.$format.$k" | median)
    r=$(calc "$e / $x")
    row "13 $songs songs to $format, $k at once, wall ms" "$(calc "$e")" "$(calc "$x") (xargs -P $k)" "$r" "<= 1.15" "$(met "$r <= 1.15")"
    if [ "$k" != 1 ]; then
      u=$(calc "$one / $e")
      if [ "$k" -le 8 ]; then
        row "13 $songs songs to $format, speed-up at $k at once" "$u" "-" "-" ">= $(calc "0.7 * $k")" "$(met "$u >= 0.7 * $k")"
      else
        row "13 $songs songs to $format, speed-up at $k at once" "$u" "-" "-" "-" "-"
      fi
    fi
  done
done
rm -rf "$work/songs"

progress "13: $videos videos of $video_seconds s to mkv with libx264 at 1 and 2 at once"
mkdir -p "$work/films/in"
for n in $(seq "$videos"); do
  ffmpeg -v error -y -f lavfi -i "testsrc2=s=640x360:r=25:d=$video_seconds" -c:v mpeg4 -q:v 6 "$work/films/in/film$n.avi" \
    || { echo "could not make the film $n" >&2; exit 1; }
done
for i in $(seq "$slow_reps"); do
  for k in 1 2; do
    run "$work/13v.$k" "$bin/bench_engine" at_once "$work/films" mkv "$k"
  done
done
v1=$(values wall_ms "$work/13v.1" | median)
v2=$(values wall_ms "$work/13v.2" | median)
row "13 $videos videos to mkv (libx264), 2 at once, wall ms (gain)" "$(calc "$v2") ($(calc "$v1 / $v2")x)" "$(calc "$v1") (1 at once)" \
  "$(calc "$v2 / $v1")" "-" "-"
rm -rf "$work/films"

progress "13: the window's own CPU with $cores files converting at once, ${at_once_cpu_seconds} s"
# Each of the files at once has $at_once_copies long sounds to convert in turn, so that
# even a fast machine is still converting when the time is up.
ffmpeg -v error -y -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$at_once_cpu_input" -c:a flac "$work/long.flac" \
  || { echo "could not make the long sound" >&2; exit 1; }
for i in $(seq "$slow_reps"); do
  run "$work/13c" "$bin/bench_window" cpu_at_once "$at_once_cpu_seconds" "$cores" "$at_once_copies" "$work/long.flac"
done
c=$(values converting_cpu_pct "$work/13c" | median)
u=$(values ui_thread_cpu_pct "$work/13c" | median)
f=$(values running_files "$work/13c" | median)
a=$(values running_files_mean "$work/13c" | median)
note=$(ran_out_note "$slow_reps" "$at_once_cpu_seconds" "$work/13c")
row "13 process's own CPU, $cores files at once (running: fewest, mean), % of a core" "$(calc "$c") ($(calc "$f"), $(calc "$a"))" \
  "-" "-" "-" "-" "$note"
row "13 window's own CPU (UI thread), $cores files at once, % of a core" "$(calc "$u")" "-" "-" "< 1 %" "$(met "$u < 1")" "$note"
fi

# --- 14. the check of a finished output ---------------------------------------------
if wanted 14; then
progress "14: the check of a finished mp3 with ffprobe, beside a ${check_short} s and a ${check_long} s conversion"
run "$work/14" "$bin/bench_engine" check "$work" "$check_short" "$check_long" "$slow_reps"
for k in short long; do
  c=$(values ${k}_check_ms "$work/14" | median)
  v=$(values ${k}_conversion_ms "$work/14" | median)
  s=$([ $k = short ] && echo "$check_short" || echo "$check_long")
  row "14 check of the output of a $s s conversion, ms" "$(calc "$c")" "$(calc "$v") (conversion)" "$(calc "$c / $v")" "-" "-"
done
fi

# --- table -----------------------------------------------------------------------
if [ -n "$raw" ]; then
  mkdir -p "$raw"
  find "$work" -maxdepth 1 -type f -name '[1-9]*' -exec cp {} "$raw" \;
fi
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
echo
# The note column only when a row has a note.
printf '%s\n' "measurement|figure|baseline|ratio|target|met?|note" "${rows[@]}" | awk -F'|' -v notes="$notes" '
  { nf = notes ? NF : NF - 1; for (i = 1; i <= nf; ++i) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } n = NR }
  END {
    for (r = 1; r <= n; ++r) {
      line = "|"
      for (i = 1; i <= nf; ++i) line = line sprintf(" %-" w[i] "s |", cell[r, i])
      print line
      if (r == 1) { line = "|"; for (i = 1; i <= nf; ++i) { d = ""; for (k = 0; k < w[i] + 2; ++k) d = d "-"; line = line d "|" } print line }
    }
  }'
echo
echo "$(date -u +%Y-%m-%d), $(nproc) cores, median of $reps repetition(s)$([ "$slow_reps" != "$reps" ] && echo " ($slow_reps for 8 to 11, 13, 14 and the $large_batch-file batches)")$([ "$smoke" = 1 ] && echo ' (smoke: sizes too small for the targets)'), load average before: $load_before, after: $load_after"
