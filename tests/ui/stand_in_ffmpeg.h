// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A stand-in "ffmpeg" for whole batches through the window. It appends its arguments
// to args.log (one per line, each run ended by "--end--"), then acts on the input's
// name: "b.wav" fails with error_text (no line end), a name holding "silent" fails
// without a word, "bad" fails naming its input as FFmpeg does, "multi" fails with
// several lines that end with its output's path and blank lines, a name holding
// "slow" writes its pid to slow.pid and sleeps, a name holding "full" fails as FFmpeg
// does on a full disk until <input>.space exists; anything else writes "encoded" to
// the output path and succeeds.
// A name holding "progress" (a 4-second input) or "unknown" (an input of unknown
// length) first reports its progress as FFmpeg does: the banner's Duration line, then
// waits until release(input, 1) has been called; a statistics line at 1 s, ended by a
// carriage return, then waits for release(input, 2); then lines at 2, 3 and 4 s.
// Beside it an ffprobe that takes whatever it writes for sound.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include "tests/support/stand_in.h"

namespace stand_in {

inline const char *const error_text = "b.wav: Invalid data found when processing input";

// Writes the script into `dir` and puts `dir` first on PATH.
inline bool install(const QString &dir)
{
    QFile script(QDir(dir).filePath(QStringLiteral("ffmpeg")));
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write(QByteArray(R"(#!/bin/sh
dir=$(dirname "$0")
for arg in "$@"; do printf '%s\n' "$arg"; done >> "$dir/args.log"
echo --end-- >> "$dir/args.log"
for out in "$@"; do :; done
in=$2
hold() {
  i=0
  while [ ! -e "$in.go$1" ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i + 1)); done
}
stats() { printf 'size=     256kB time=%s bitrate=2097.2kbits/s speed=1.99x    \r' "$1" >&2; }
case "$in" in
  *progress*|*unknown*)
    duration=00:00:04.00
    case "$in" in *unknown*) duration=N/A ;; esac
    printf "Input #0, wav, from '%s':\n  Duration: %s, start: 0.000000, bitrate: 1411 kb/s\n" "$in" "$duration" >&2
    hold 1
    stats 00:00:01.00
    hold 2
    for t in 2 3 4; do sleep 0.2; stats 00:00:0$t.00; done
    printf '\n' >&2 ;;
esac
case "$in" in
  */b.wav) printf '%s' ')") + error_text + R"(' >&2; exit 1 ;;
  *slow*) echo $$ > "$dir/slow.pid"; exec sleep 60 ;;
  *silent*) exit 1 ;;
  *bad*) printf '%s: Invalid data found when processing input\n' "$2" >&2; exit 1 ;;
  *full*) if [ ! -e "$in.space" ]; then
            printf 'av_interleaved_write_frame(): No space left on device\nError writing trailer of %s: No space left on device\nConversion failed!\n' "$out" >&2
            exit 1
          fi ;;
  *multi*) printf 'Input #0, wav, from %s:\n  Duration: 00:00:01.00\n%s: Permission denied\n\n' "$2" "$out" >&2
           exit 1 ;;
esac
echo encoded > "$out"
exit 0
)");
    script.close();
    if (!script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) || !install_sound_ffprobe(dir))
        return false;
    qputenv("PATH", dir.toLocal8Bit() + ':' + qgetenv("PATH"));
    return true;
}

// The argument lists of every run so far, program name left out.
inline QList<QStringList> runs(const QString &dir)
{
    return runs_in(QDir(dir).filePath(QStringLiteral("args.log")));
}

// Lets a run that reports its progress go on past its hold number `step` (1 or 2).
inline bool release(const QString &input, int step)
{
    QFile go(input + QStringLiteral(".go") + QString::number(step));
    return go.open(QIODevice::WriteOnly);
}

inline void forget_runs(const QString &dir)
{
    QFile::remove(QDir(dir).filePath(QStringLiteral("args.log")));
    QFile::remove(QDir(dir).filePath(QStringLiteral("slow.pid")));
    for (const QString &go : QDir(dir).entryList({QStringLiteral("*.go1"), QStringLiteral("*.go2")}, QDir::Files))
        QFile::remove(QDir(dir).filePath(go));
}

// The pid of the sleeping run, or 0 before it has started.
inline pid_t slow_pid(const QString &dir)
{
    QFile file(QDir(dir).filePath(QStringLiteral("slow.pid")));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return pid_t(file.readAll().trimmed().toLongLong());
}

} // namespace stand_in
