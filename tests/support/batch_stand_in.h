// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The stand-in ffmpeg (stand_in.h) with the orders of the tests that run whole batches
// through the window or the batch controller. Every run appends its arguments to
// args.log beside it (runs()); what a run does follows from its input's name:
//
//   b.wav             fails with error_text (no line end)
//   *silent*          fails without a word
//   *bad*             fails naming its input as FFmpeg does
//   *multi*           fails with several lines that end with its output's path and
//                     blank lines
//   *slow*            writes its pid to slow.pid (slow_pid()) and waits a minute
//   *full*            fails as FFmpeg does on a full disk, until <input>.space exists
//   *progress*        (a 4-second input) and *unknown* (an input of unknown length)
//                     first report their progress as FFmpeg does: the banner's
//                     Duration line, then a wait until release(input, 1) has been
//                     called; a statistics line at 1 s, ended by a carriage return,
//                     then a wait for release(input, 2); then lines at 2, 3 and 4 s.
//                     Each wait ends by itself after a minute.
//   anything else     succeeds
//
// A run that succeeds writes "encoded" and a line end to its output as its last act.
// A name should hold one of these words, but "progress" or "unknown" goes with any
// other. The ffprobe beside it takes every file for sound.

#include "tests/support/stand_in.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace stand_in {

inline const char *const error_text = "b.wav: Invalid data found when processing input";

// The steps of a run that reports its progress, for an input of that Duration.
inline QByteArray progress_steps(const QByteArray &duration)
{
    const auto after = [](const char *seconds, const QByteArray &text) {
        return QByteArray("after ") + seconds + ' ' + escaped(text).toLatin1() + '\n';
    };
    const auto statistics = [&](const char *seconds, int at) {
        return after(seconds, "size=     256kB time=00:00:0" + QByteArray::number(at)
                                  + ".00 bitrate=2097.2kbits/s speed=1.99x    \r");
    };
    return after("0", "Input #0, wav, from '{input}':\n  Duration: " + duration
                          + ", start: 0.000000, bitrate: 1411 kb/s\n")
           + "wait 60 {input}.go1\n" + statistics("0", 1) + "wait 60 {input}.go2\n" + statistics("0.2", 2)
           + statistics("0.2", 3) + statistics("0.2", 4) + after("0", "\n");
}

// The orders behind the names above. Where two sections set the same order the later
// wins, so the sections go from the weakest name to the strongest.
inline QString batch_orders()
{
    return QStringLiteral("log args.log\n"
                          "output_at_end encoded\\n\n"
                          "[*progress*]\n"
                          "script progress.steps\n"
                          "[*unknown*]\n"
                          "script unknown.steps\n"
                          "[*multi*]\n"
                          "stderr Input #0, wav, from {input}:\\n  Duration: 00:00:01.00\\n"
                          "{output}: Permission denied\\n\\n\n"
                          "exit 1\n"
                          "[*full*]\n"
                          "unless {input}.space\n"
                          "stderr av_interleaved_write_frame(): No space left on device\\n"
                          "Error writing trailer of {output}: No space left on device\\nConversion failed!\\n\n"
                          "exit 1\n"
                          "[*bad*]\n"
                          "stderr {input}: Invalid data found when processing input\\n\n"
                          "exit 1\n"
                          "[*silent*]\n"
                          "exit 1\n"
                          "[*slow*]\n"
                          "pid slow.pid\n"
                          "hang 60\n"
                          "[b.wav]\n"
                          "stderr ")
           + escaped(error_text) + QStringLiteral("\nexit 1\n");
}

#if defined(STAND_IN_FFMPEG)
// Puts the stand-in with these orders into `dir`, first on PATH.
inline bool install_batch(const QString &dir)
{
    if (!install(dir) || !set_orders(dir, batch_orders()))
        return false;
    for (const auto &[name, duration] : {std::pair<const char *, QByteArray>{"progress.steps", "00:00:04.00"},
                                         std::pair<const char *, QByteArray>{"unknown.steps", "N/A"}}) {
        QFile steps(QDir(dir).filePath(QString::fromLatin1(name)));
        const QByteArray bytes = progress_steps(duration);
        if (!steps.open(QIODevice::WriteOnly | QIODevice::Truncate) || steps.write(bytes) != bytes.size())
            return false;
    }
    return true;
}
#endif

// The argument lists of every run so far, program name left out.
inline QList<QStringList> runs(const QString &dir)
{
    return runs_in(QDir(dir).filePath(QStringLiteral("args.log")));
}

// Lets a run that reports its progress go on past its wait number `step` (1 or 2).
inline bool release(const QString &input, int step)
{
    QFile go(input + QStringLiteral(".go") + QString::number(step));
    return go.open(QIODevice::WriteOnly);
}

// Forgets the runs so far: the log, the slow run's pid and every release.
inline void forget_runs(const QString &dir)
{
    QFile::remove(QDir(dir).filePath(QStringLiteral("args.log")));
    QFile::remove(QDir(dir).filePath(QStringLiteral("slow.pid")));
    for (const QString &go : QDir(dir).entryList({QStringLiteral("*.go1"), QStringLiteral("*.go2")}, QDir::Files))
        QFile::remove(QDir(dir).filePath(go));
}

// The pid of the slow run, or 0 before it has started.
inline qint64 slow_pid(const QString &dir)
{
    return pid_in(QDir(dir).filePath(QStringLiteral("slow.pid")));
}

} // namespace stand_in
