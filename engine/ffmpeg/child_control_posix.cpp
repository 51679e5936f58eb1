// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ffmpeg/child_control.h"

#include "engine/results/job_messages.h"

#include <QProcess>

#include <cstring>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <sys/prctl.h>
#endif

namespace child_control {

void start(QProcess &process, QIODevice::OpenMode mode)
{
#if defined(Q_OS_LINUX)
    // If the application dies, the kernel ends the child with it (strictly, with the
    // thread that started it: every caller's children end before their thread does).
    // The check after prctl covers a parent that died before the request was in place.
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        // A larger error pipe lets a child that writes much text hand it over in
        // fewer, larger reads (best effort: the system may refuse the size).
        fcntl(STDERR_FILENO, F_SETPIPE_SZ, 1 << 20);
    });
#endif
    // Nothing is left to tie after the start: on Linux the child asked for its end
    // with the application before it became the program.
    process.start(mode);
}

bool stop(const QProcess &process, bool stop)
{
    // A stopped process still ends at once on SIGKILL (cancel, time-out, the
    // application's death), so none is ever left stopped behind.
    return ::kill(pid_t(process.processId()), stop ? SIGSTOP : SIGCONT) == 0;
}

QString crash_message(int exit_code)
{
    // QProcess gives the number of the signal that ended the child as its exit code.
    const char *name = ::strsignal(exit_code);
    return job_messages::stopped_by_signal(exit_code, name ? QString::fromLocal8Bit(name) : QString::number(exit_code));
}

bool can_stop()
{
    return true;
}

} // namespace child_control
