// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers for the fault tests: files, scripts, pid files, seeds and the small file
// systems that make a disk full or read-only. Files, tools, media and processes of
// every test are in tests/support.

#include "tests/support/files.h"
#include "tests/support/run_tool.h"

#include <QByteArray>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/types.h>
#include <unistd.h>

namespace fault {

// The names in a folder, hidden ones too, sorted.
inline QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Writes an executable script.
inline bool write_script(const QString &path, const QByteArray &script)
{
    QFile::remove(path);
    return support::write_file(path, script)
           && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The codec of the first audio stream as ffprobe reports it, or empty.
inline QString audio_codec_of(const QString &path)
{
    QByteArray out;
    if (!support::run_tool(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                   QStringLiteral("a:0"), QStringLiteral("-show_entries"), QStringLiteral("stream=codec_name"),
                   QStringLiteral("-of"), QStringLiteral("default=nw=1:nk=1"), path},
                  &out))
        return QString();
    return QString::fromUtf8(out).trimmed();
}

// The process ids listed one per line in a file.
inline QList<pid_t> pids_in(const QString &path)
{
    QList<pid_t> pids;
    for (const QByteArray &line : support::read_file(path).split('\n')) {
        if (!line.trimmed().isEmpty())
            pids << pid_t(line.trimmed().toLongLong());
    }
    return pids;
}

// The seed of a randomised test: TARNWHISTLE_TEST_SEED when set, else the clock.
// It is printed, so that a failing run can be repeated.
inline uint test_seed()
{
    bool given = false;
    const uint from_environment = qEnvironmentVariable("TARNWHISTLE_TEST_SEED").toUInt(&given);
    const uint seed = given ? from_environment : uint(QDateTime::currentMSecsSinceEpoch() & 0x7fffffff);
    qInfo("seed %u (set TARNWHISTLE_TEST_SEED=%u to repeat this run)", seed, seed);
    return seed;
}

// A small tmpfs mounted on a directory for as long as this object lives. Mounting
// needs root (or the capability): `mounted()` says whether it worked.
class SmallFileSystem
{
public:
    SmallFileSystem(const QString &where, const QByteArray &options) : path(where)
    {
        QDir().mkpath(path);
        ok = ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options.constData()) == 0;
        if (!ok)
            reason = QString::fromLocal8Bit(strerror(errno));
    }
    ~SmallFileSystem()
    {
        if (ok)
            ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    // Makes the mounted file system read-only.
    bool make_read_only()
    {
        return ok
               && ::mount("tmpfs", QFile::encodeName(path).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr)
                      == 0;
    }

    bool mounted() const { return ok; }
    QString why_not() const { return reason; }

private:
    QString path;
    bool ok = false;
    QString reason;
};

// Root reads and writes whatever the permission bits say. To meet a file or
// directory as a user does, the real ffmpeg is run through a wrapper placed first on
// PATH that drops root's capabilities before it starts. Returns the directory to put
// on PATH, or an empty string (with *why set) when that cannot be done here.
inline QString ffmpeg_without_root_override(const QString &bin_dir, QString *why)
{
    const QString real = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (real.isEmpty()) {
        *why = QStringLiteral("ffmpeg is not installed");
        return QString();
    }
    if (geteuid() != 0)
        return QFileInfo(real).absolutePath();
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        *why = QStringLiteral("running as root and setpriv is not installed");
        return QString();
    }
    QDir().mkpath(bin_dir);
    const QByteArray script = "#!/bin/sh\nexec " + QFile::encodeName(setpriv)
                              + " --inh-caps=-all --bounding-set=-all " + QFile::encodeName(real) + " \"$@\"\n";
    if (!write_script(QDir(bin_dir).filePath(QStringLiteral("ffmpeg")), script)) {
        *why = QStringLiteral("cannot write the wrapper");
        return QString();
    }
    // The wrapper must work here: some sandboxes refuse to change the bounding set.
    QProcess probe;
    probe.start(setpriv, {QStringLiteral("--inh-caps=-all"), QStringLiteral("--bounding-set=-all"),
                          QStringLiteral("true")});
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0) {
        *why = QStringLiteral("setpriv cannot drop capabilities here: ") + QString::fromLocal8Bit(probe.readAllStandardError());
        return QString();
    }
    return bin_dir;
}

} // namespace fault
