// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Puts the stand-in ffmpeg program (stand_in_ffmpeg.cpp beside this file) in a folder
// of a test's own, first on PATH, and gives it its orders. Works on Linux and on
// Windows. A test that uses it is registered with tarnwhistle_add_test(... STAND_IN),
// which builds the stand-in and tells this header where it is (STAND_IN_FFMPEG).
//
//   stand_in::install(bin);                       // bin/ffmpeg(.exe), bin first on PATH
//   stand_in::set_orders(bin, "log {dir}/args.log\n[b.wav]\nexit 1\n");
//   ... run jobs ...
//   stand_in::runs_in(bin + "/args.log");         // the argument list of every run

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace stand_in {

inline QString program_name()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("ffmpeg.exe");
#else
    return QStringLiteral("ffmpeg");
#endif
}

#if defined(STAND_IN_FFMPEG)
// The stand-in as built, from the test program's folder.
inline QString built_program()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(STAND_IN_FFMPEG));
}

// Copies the stand-in into `dir` as the ffprobe program that checks a finished output,
// with orders of its own (none yet: every file it is asked about is sound), for a test
// whose ffmpeg is the stand-in (install()) or a program of the test's own that writes
// no real media.
inline bool install_ffprobe(const QString &dir)
{
    const QString ffprobe = QDir(dir).filePath(QString(program_name()).replace(QLatin1String("ffmpeg"),
                                                                                QLatin1String("ffprobe")));
    QFile::remove(ffprobe);
    if (!QDir().mkpath(dir) || !QFile::copy(built_program(), ffprobe))
        return false;
    QFile orders(QDir(dir).filePath(QStringLiteral("stand-in-ffprobe.txt")));
    return orders.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

// Copies the stand-in into `dir` as the ffmpeg program and as the ffprobe program
// (install_ffprobe()), and puts `dir` in front of `path_after` as the executable search
// path. No orders file yet: every run succeeds.
inline bool install(const QString &dir, const QByteArray &path_after = qgetenv("PATH"))
{
    const QString program = QDir(dir).filePath(program_name());
    QFile::remove(program);
    if (!QDir().mkpath(dir) || !QFile::copy(built_program(), program) || !install_ffprobe(dir))
        return false;
    QByteArray path = QFile::encodeName(QDir::toNativeSeparators(dir));
    if (!path_after.isEmpty())
        path += QDir::listSeparator().toLatin1() + path_after;
    return qputenv("PATH", path);
}
#endif

// The orders the stand-in in `dir` follows from its next run on (see stand_in_ffmpeg.cpp).
inline bool set_orders(const QString &dir, const QString &orders)
{
    QFile file(QDir(dir).filePath(QStringLiteral("stand-in.txt")));
    const QByteArray bytes = orders.toUtf8();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The orders the stand-in ffprobe that install() put in `dir` follows from its next run
// on; its input is the file it is asked about.
inline bool set_ffprobe_orders(const QString &dir, const QString &orders)
{
    QFile file(QDir(dir).filePath(QStringLiteral("stand-in-ffprobe.txt")));
    const QByteArray bytes = orders.toUtf8();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A value for an order line: the bytes of the text, with line ends, backslashes,
// control characters and every byte outside ASCII escaped.
inline QString escaped(const QByteArray &text)
{
    QString out;
    for (const char c : text) {
        if (c == '\\')
            out += QLatin1String("\\\\");
        else if (c == '\n')
            out += QLatin1String("\\n");
        else if (c == '\r')
            out += QLatin1String("\\r");
        else if (uchar(c) < 0x20 || uchar(c) >= 0x7f)
            out += QStringLiteral("\\x%1").arg(uint(uchar(c)), 2, 16, QLatin1Char('0'));
        else
            out += QLatin1Char(c);
    }
    return out;
}

// The argument lists of every run logged by a "log FILE" order, program name left out.
inline QList<QStringList> runs_in(const QString &log_file)
{
    QFile log(log_file);
    QList<QStringList> all;
    if (!log.open(QIODevice::ReadOnly))
        return all;
    QStringList current;
    for (const QByteArray &line : log.readAll().split('\n')) {
        if (line == "--end--") {
            all.append(current);
            current.clear();
        } else if (!line.isEmpty()) {
            current.append(QString::fromUtf8(line));
        }
    }
    return all;
}

// The process id a "pid FILE" order wrote, or 0 before the file is there.
inline qint64 pid_in(const QString &pid_file)
{
    QFile file(pid_file);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

} // namespace stand_in
