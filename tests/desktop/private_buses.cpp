// SPDX-License-Identifier: GPL-3.0-or-later
#include "private_buses.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Anyone on the bus may own any name and send to anyone, as on a session bus.
QByteArray configuration(const QString &socket)
{
    // Both buses get this text, the one named "system" included, so a service can take a name
    // there without a policy file of its own.
    return QByteArray(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=)") + socket.toLocal8Bit() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

// The daemon prints its address and a line end once it listens.
constexpr int start_timeout_ms = 60000;

} // namespace

// Writes the configuration, forks the daemon and blocks until it has printed its address line. A
// failure before the fork leaves no process behind, and one after it goes through stop().
bool PrivateBus::start(const QString &dir, const QString &name)
{
    const QString config_path = QDir(dir).filePath(name + QStringLiteral(".conf"));
    QFile config(config_path);
    if (!config.open(QIODevice::WriteOnly)
        || config.write(configuration(QDir(dir).filePath(name + QStringLiteral(".socket")))) < 0) {
        error = QStringLiteral("cannot write ") + config_path;
        return false;
    }
    // Closing flushes the buffered text to disk; the daemon must not be started before the file is
    // complete.
    config.close();

    int out[2];
    // Both ends close on exec. The daemon keeps only the copy that dup2 puts on its standard
    // output, since dup2 does not pass the flag on.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        error = QStringLiteral("pipe: ") + QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    const QByteArray config_arg = "--config-file=" + config_path.toLocal8Bit();
    // The daemon's own messages go to a file, shown only when it does not come up.
    const QString log_path = QDir(dir).filePath(name + QStringLiteral(".log"));
    // A log that cannot be opened is tolerated: the daemon then keeps the test's own standard
    // error.
    const int log = ::open(log_path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(out[1], STDOUT_FILENO);
        if (log >= 0)
            ::dup2(log, STDERR_FILENO);
        ::execlp("dbus-daemon", "dbus-daemon", config_arg.constData(), "--nofork", "--print-address", nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    if (log >= 0)
        ::close(log);
    if (pid < 0) {
        ::close(out[0]);
        error = QStringLiteral("fork: ") + QString::fromLocal8Bit(strerror(errno));
        return false;
    }

    QByteArray printed;
    // The line may come in pieces. The timeout covers each wait, not the whole loop, and a daemon
    // that exits ends it at once: the parent has closed its write end, so read returns 0.
    while (!printed.contains('\n')) {
        pollfd ready{out[0], POLLIN, 0};
        if (::poll(&ready, 1, start_timeout_ms) <= 0)
            break;
        char chunk[256];
        const ssize_t n = ::read(out[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        printed.append(chunk, int(n));
    }
    ::close(out[0]);
    // Without a line end indexOf gives -1 and left(-1) is empty, so half a line counts as no
    // address.
    bus_address = printed.left(printed.indexOf('\n')).trimmed();
    if (bus_address.isEmpty()) {
        QFile messages(log_path);
        error = QStringLiteral("dbus-daemon (%1) printed no address; is the dbus-daemon package installed? %2")
                    .arg(name, messages.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(messages.readAll()) : QString());
        stop();
        return false;
    }
    return true;
}

void PrivateBus::stop()
{
    // This also makes a second call harmless. kill() with 0 or -1 would signal a whole group of
    // processes or every process it may reach.
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    // Waiting reaps the child, so no zombie stays behind; a wait broken by a signal is taken up
    // again.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
}

bool PrivateBuses::start()
{
    if (!dir.isValid()) {
        error = QStringLiteral("no temporary folder");
        return false;
    }
    if (!session.start(dir.path(), QStringLiteral("session"))) {
        error = session.error;
        return false;
    }
    if (!system.start(dir.path(), QStringLiteral("system"))) {
        error = system.error;
        return false;
    }
    // The variables change only once both daemons listen, so a failed start leaves the environment
    // as it was.
    qputenv("DBUS_SESSION_BUS_ADDRESS", session.address());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", system.address());
    return true;
}
