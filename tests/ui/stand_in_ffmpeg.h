// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A stand-in "ffmpeg" for whole batches through the window. It appends its arguments
// to args.log (one per line, each run ended by "--end--"), then acts on the input's
// name: "b.wav" fails with an error text, a name holding "slow" writes its pid to
// slow.pid and sleeps, anything else writes "encoded" to the output path and succeeds.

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
case "$2" in
  */b.wav) printf '%s' ')") + error_text + R"(' >&2; exit 1 ;;
  *slow*) echo $$ > "$dir/slow.pid"; exec sleep 60 ;;
esac
echo encoded > "$out"
exit 0
)");
    script.close();
    if (!script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    qputenv("PATH", dir.toLocal8Bit() + ':' + qgetenv("PATH"));
    return true;
}

// The argument lists of every run so far, program name left out.
inline QList<QStringList> runs(const QString &dir)
{
    return runs_in(QDir(dir).filePath(QStringLiteral("args.log")));
}

inline void forget_runs(const QString &dir)
{
    QFile::remove(QDir(dir).filePath(QStringLiteral("args.log")));
    QFile::remove(QDir(dir).filePath(QStringLiteral("slow.pid")));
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
