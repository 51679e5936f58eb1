// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/child_control.h"

#include <QProcess>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <sys/prctl.h>
#endif

namespace child_control {

void prepare_start(QProcess &process)
{
#if defined(Q_OS_LINUX)
    // If the application dies, the kernel ends the child with it. The check after
    // prctl covers a parent that died before the request was in place.
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        // A larger error pipe lets a child that writes much text hand it over in
        // fewer, larger reads (best effort: the system may refuse the size).
        fcntl(STDERR_FILENO, F_SETPIPE_SZ, 1 << 20);
    });
#else
    Q_UNUSED(process);
#endif
}

void tie_to_application(const QProcess &process)
{
    // On Linux the child asked for it before it became FFmpeg.
    Q_UNUSED(process);
}

bool stop(const QProcess &process, bool stop)
{
    // A stopped process still ends at once on SIGKILL (cancel, time-out, the
    // application's death), so none is ever left stopped behind.
    return ::kill(pid_t(process.processId()), stop ? SIGSTOP : SIGCONT) == 0;
}

bool can_stop()
{
    return true;
}

} // namespace child_control
