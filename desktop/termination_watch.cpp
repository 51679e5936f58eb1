// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/termination_watch.h"

#include <QSocketNotifier>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only write a byte; the notifier reads it on the UI thread.
int signal_pipe[2] = {-1, -1};

void on_terminate(int)
{
    const char byte = 1;
    // write() may change errno, and the signal can land between a failed call and its check of
    // errno, so the old value is put back.
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = ::write(signal_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace
#endif

TerminationWatch::TerminationWatch(QObject *parent) : QObject(parent)
{
#if defined(Q_OS_UNIX)
    // The pair is shared by the whole process: a second watch gets no notifier, and its destructor
    // then leaves the handler alone.
    if (signal_pipe[0] >= 0)
        return;
    // Non-blocking, so a full buffer never stalls the handler and the read loop below ends once
    // the pair is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signal_pipe) != 0) {
        signal_pipe[0] = signal_pipe[1] = -1;
        return;
    }
    notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Empties the pair, so signals that came in before this runs give one emit together.
        while (::read(signal_pipe[0], bytes, sizeof bytes) > 0) {
        }
        emit termination_requested();
    });
    // Installed last: the handler needs the pair to be open.
    struct sigaction action = {};
    action.sa_handler = on_terminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
#endif
}

TerminationWatch::~TerminationWatch()
{
#if defined(Q_OS_UNIX)
    if (!notifier)
        return;
    // Back to the system's default: a later SIGTERM ends the process at once.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    delete notifier;
    ::close(signal_pipe[0]);
    ::close(signal_pipe[1]);
    signal_pipe[0] = signal_pipe[1] = -1;
#endif
}
