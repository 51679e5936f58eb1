// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_reader_session.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int start_timeout_ms = 60000;

void end(pid_t &pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
}

// Runs a program to its end, its output thrown away; its exit status, or -1.
int run_quietly(const char *const argv[])
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execvp(argv[0], const_cast<char *const *>(argv));
        ::_exit(127);
    }
    if (pid < 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

ScreenReaderSession::~ScreenReaderSession()
{
    if (launcher_pid > 0)
        ::kill(-launcher_pid, SIGKILL);
    end(launcher_pid);
    end(display_pid);
}

bool ScreenReaderSession::start()
{
    if (!dir.isValid()) {
        error = QStringLiteral("no temporary folder");
        return false;
    }

    // Xvfb writes the number of the free display it took to the descriptor -displayfd names.
    int display_pipe[2];
    if (::pipe2(display_pipe, O_CLOEXEC) != 0) {
        error = QStringLiteral("pipe: ") + QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    const QByteArray display_log = QDir(dir.path()).filePath(QStringLiteral("xvfb.log")).toLocal8Bit();
    display_pid = ::fork();
    if (display_pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(display_pipe[1], 3);
        const int log = ::open(display_log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        // Tall enough for the whole window with every setting shown, unscrolled.
        ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1400x1400x24", "-nolisten", "tcp", nullptr);
        ::_exit(127);
    }
    ::close(display_pipe[1]);
    QByteArray number;
    while (!number.contains('\n')) {
        pollfd ready{display_pipe[0], POLLIN, 0};
        if (::poll(&ready, 1, start_timeout_ms) <= 0)
            break;
        char chunk[32];
        const ssize_t n = ::read(display_pipe[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        number.append(chunk, int(n));
    }
    ::close(display_pipe[0]);
    number = number.trimmed();
    if (number.isEmpty()) {
        QFile log(QString::fromLocal8Bit(display_log));
        error = QStringLiteral("Xvfb gave no display; is the xvfb package installed? ")
                + (log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString());
        return false;
    }
    qputenv("DISPLAY", ":" + number);

    if (!buses.start()) {
        error = buses.error;
        return false;
    }

    // The launcher starts the accessibility bus and, through it, the registry: a process
    // group of their own, ended together. Their messages go to a file, not to the test's
    // output, which CTest reads until every writer has closed it.
    const QByteArray launcher_log = QDir(dir.path()).filePath(QStringLiteral("at-spi.log")).toLocal8Bit();
    launcher_pid = ::fork();
    if (launcher_pid == 0) {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int log = ::open(launcher_log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::execl("/usr/libexec/at-spi-bus-launcher", "at-spi-bus-launcher", "--launch-immediately", nullptr);
        ::_exit(127);
    }
    // The launcher is ready once it answers for the accessibility bus on the session bus.
    const char *const ask[] = {"dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                               "org.a11y.Bus.GetAddress", nullptr};
    bool answered = false;
    for (int waited = 0; waited < start_timeout_ms && !answered; waited += 100) {
        answered = run_quietly(ask) == 0;
        if (!answered)
            QThread::msleep(100);
        int status = 0;
        if (::waitpid(launcher_pid, &status, WNOHANG) == launcher_pid) {
            launcher_pid = -1;
            error = QStringLiteral("at-spi-bus-launcher ended; is the at-spi2-core package installed?");
            return false;
        }
    }
    if (!answered) {
        error = QStringLiteral("at-spi-bus-launcher did not answer on the session bus");
        return false;
    }

    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    return true;
}
