// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The processor time the running children of this process have used, as the system
// counts it: on Linux from /proc (tests/support/processes.h), on Windows from the times of every thread of each
// child (Wine keeps real figures only per thread). For tests that check that a child
// is really held.

#include <QList>
#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#include <tlhelp32.h>
#elif defined(Q_OS_LINUX)
#include "tests/support/processes.h"

#include <unistd.h>
#endif

namespace child_times {

#if defined(Q_OS_WIN)
inline qint64 filetime_ms(const FILETIME &time)
{
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    return qint64(value.QuadPart / 10000);
}
#endif

// The processor time (user and system), in milliseconds, of the children of this
// process that are running now; -1 when there is none.
inline qint64 processor_ms()
{
#if defined(Q_OS_WIN)
    QList<DWORD> children;
    const HANDLE processes = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (processes == INVALID_HANDLE_VALUE)
        return -1;
    PROCESSENTRY32W process;
    process.dwSize = sizeof process;
    for (BOOL more = Process32FirstW(processes, &process); more; more = Process32NextW(processes, &process)) {
        if (process.th32ParentProcessID == GetCurrentProcessId())
            children << process.th32ProcessID;
    }
    CloseHandle(processes);
    if (children.isEmpty())
        return -1;

    const HANDLE threads = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (threads == INVALID_HANDLE_VALUE)
        return -1;
    qint64 total = 0;
    THREADENTRY32 thread;
    thread.dwSize = sizeof thread;
    for (BOOL more = Thread32First(threads, &thread); more; more = Thread32Next(threads, &thread)) {
        if (!children.contains(thread.th32OwnerProcessID))
            continue;
        const HANDLE handle = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, thread.th32ThreadID);
        if (!handle)
            continue;
        FILETIME created, ended, kernel, user;
        if (GetThreadTimes(handle, &created, &ended, &kernel, &user))
            total += filetime_ms(kernel) + filetime_ms(user);
        CloseHandle(handle);
    }
    CloseHandle(threads);
    return total;
#elif defined(Q_OS_LINUX)
    const qint64 ticks_per_second = sysconf(_SC_CLK_TCK);
    qint64 total = -1;
    for (const qint64 pid : support::own_children()) {
        // The state, the parent, ... user time (the 12th after the command), system time.
        const QList<QByteArray> fields = support::stat_fields(pid);
        if (fields.size() < 13 || fields.at(0) == "Z")
            continue;
        total = qMax<qint64>(total, 0) + (fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1000 / ticks_per_second;
    }
    return total;
#else
    return -1;
#endif
}

} // namespace child_times
