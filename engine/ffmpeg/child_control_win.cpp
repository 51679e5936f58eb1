// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ffmpeg/child_control.h"

#include "engine/results/job_messages.h"

#include <QProcess>

#include <qt_windows.h>

namespace {

// The job object that holds every FFmpeg child. Its only handle is this process's
// and is never closed by hand, so the system closes it when the application ends,
// however it ends, and the job's limit then kills whatever still runs in it.
HANDLE children_job()
{
    static const HANDLE job = [] {
        HANDLE handle = CreateJobObjectW(nullptr, nullptr);
        if (!handle)
            return HANDLE(nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!SetInformationJobObject(handle, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
            CloseHandle(handle);
            return HANDLE(nullptr);
        }
        return handle;
    }();
    return job;
}

using NtProcessCall = LONG(NTAPI *)(HANDLE);

NtProcessCall ntdll_call(const char *name)
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll ? reinterpret_cast<NtProcessCall>(GetProcAddress(ntdll, name)) : nullptr;
}

// Suspends or resumes every thread of a process at once.
NtProcessCall suspend_call(bool suspend)
{
    static const NtProcessCall suspend_process = ntdll_call("NtSuspendProcess");
    static const NtProcessCall resume_process = ntdll_call("NtResumeProcess");
    return suspend ? suspend_process : resume_process;
}

// Puts a started child into the job object, so that its life ends with the
// application's.
void tie_to_application(const QProcess &process)
{
    const HANDLE job = children_job();
    if (!job)
        return;
    const HANDLE child = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(process.processId()));
    if (!child)
        return;
    // Fails only for a child that has ended already or may not join a job: it then
    // runs as it would without one.
    AssignProcessToJobObject(job, child);
    CloseHandle(child);
}

} // namespace

namespace child_control {

void start(QProcess &process, QIODevice::OpenMode mode)
{
    // No console window flashes up for the child.
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *args) {
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_HIDE;
        args->flags |= CREATE_NO_WINDOW;
    });
    QObject::connect(&process, &QProcess::started, &process, [&process] { tie_to_application(process); });
    process.start(mode);
}

bool stop(const QProcess &process, bool stop)
{
    const NtProcessCall call = suspend_call(stop);
    if (!call)
        return false;
    const HANDLE child = OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, DWORD(process.processId()));
    if (!child)
        return false;
    const bool done = call(child) >= 0;
    CloseHandle(child);
    return done;
}

QString crash_message(int exit_code)
{
    // The exception or the code TerminateProcess() was given.
    return job_messages::ended_abnormally(quint32(exit_code));
}

bool can_stop()
{
    return suspend_call(true) && suspend_call(false);
}

} // namespace child_control
