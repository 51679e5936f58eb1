// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Processes as the system sees them: whether one has ended, and on Linux this
// process's children and their states, read from /proc.

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#else
#include <cerrno>
#include <csignal>
#endif
#if defined(Q_OS_LINUX)
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <unistd.h>
#endif

namespace support {

#if defined(Q_OS_LINUX)
// The fields of /proc/<pid>/stat after the command (which is in parentheses and may
// hold spaces): the state, the parent, ...; none when there is no such process.
inline QList<QByteArray> stat_fields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return {};
    return line.mid(close + 2).split(' ');
}

// The state letter of a process ('R', 'S', 'T', 'Z', ...), or 0 when there is none.
inline char process_state(qint64 pid)
{
    const QList<QByteArray> fields = stat_fields(pid);
    return fields.isEmpty() || fields.first().isEmpty() ? 0 : fields.first().at(0);
}

// The children of a process, by a scan of /proc.
inline QList<qint64> children_of(qint64 parent)
{
    QList<qint64> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QList<QByteArray> fields = stat_fields(pid);
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent)
            children << pid;
    }
    return children;
}

// The children of this process, ended ones that nobody has reaped yet among them.
inline QList<qint64> own_children()
{
    return children_of(qint64(getpid()));
}

// Whether `pid` is a child of this process. A child's number is not given to another
// process before this one has reaped it, so a test may kill it by its number; a number
// read from a file after its process has ended may already belong to anybody.
inline bool is_own_child(qint64 pid)
{
    const QList<QByteArray> fields = stat_fields(pid);
    return pid > 0 && fields.size() > 1 && fields.at(1).toLongLong() == qint64(getpid());
}

// The children of this process that still run (neither ended nor reaped).
inline QList<qint64> running_children()
{
    QList<qint64> running;
    for (const qint64 pid : own_children()) {
        const char state = process_state(pid);
        if (state != 0 && state != 'Z' && state != 'X')
            running << pid;
    }
    return running;
}

// The one child of this process when it is stopped (state 'T', as after SIGSTOP), else 0.
inline qint64 stopped_child()
{
    const QList<qint64> children = own_children();
    return children.size() == 1 && process_state(children.first()) == 'T' ? children.first() : 0;
}

// The children of `parent` that run a program named ffmpeg.
inline QList<qint64> ffmpeg_children(qint64 parent)
{
    QList<qint64> found;
    for (const qint64 pid : children_of(parent)) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "ffmpeg")
            found << pid;
    }
    return found;
}
#endif

// True once the process has ended and been reaped by its parent: what a child of this
// very process must be once the worker is done with it.
inline bool process_gone(qint64 pid)
{
    if (pid <= 0)
        return false;
#if defined(Q_OS_WIN)
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() == ERROR_INVALID_PARAMETER; // no such process
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
#else
    return ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
#endif
}

// True once the process runs no more: gone, or on Linux also a zombie that nobody has
// reaped yet (an orphan's end in a container whose first process does not reap).
inline bool process_ended(qint64 pid)
{
#if defined(Q_OS_LINUX)
    if (process_gone(pid))
        return true;
    const char state = process_state(pid);
    return state == 0 || state == 'Z' || state == 'X';
#else
    return process_gone(pid);
#endif
}

} // namespace support
