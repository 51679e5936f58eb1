// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Two message buses of the test's own, started before anything in the process uses
// D-Bus: a "session" and a "system" bus, each a dbus-daemon listening on a socket in a
// temporary folder. DBUS_SESSION_BUS_ADDRESS and DBUS_SYSTEM_BUS_ADDRESS point at them,
// so nothing reaches a bus the machine may have; the daemons die with the test.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/types.h>

class PrivateBus
{
public:
    PrivateBus() = default;
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;
    ~PrivateBus() { stop(); }

    // Starts the daemon with a configuration of its own in `dir`; false with `error`
    // set when it did not come up.
    bool start(const QString &dir, const QString &name);
    void stop();
    QByteArray address() const { return bus_address; }
    QString error;

private:
    pid_t pid = -1;
    QByteArray bus_address;
};

class PrivateBuses
{
public:
    // Starts both buses and sets the two variables; false with `error` on failure.
    bool start();
    QByteArray session_address() const { return session.address(); }
    QByteArray system_address() const { return system.address(); }
    QString error;

private:
    QTemporaryDir dir;
    PrivateBus session;
    PrivateBus system;
};

// main() for a Qt Test class that needs the buses: they are up before the
// application object, which may itself reach for the session bus.
#define DESKTOP_TEST_MAIN(TestClass)                                                 \
    int main(int argc, char *argv[])                                                 \
    {                                                                                \
        PrivateBuses buses;                                                          \
        if (!buses.start()) {                                                        \
            fprintf(stderr, "private buses: %s\n", qPrintable(buses.error));         \
            return 1;                                                                \
        }                                                                            \
        QApplication app(argc, argv);                                                \
        TestClass test;                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                   \
        return QTest::qExec(&test, argc, argv);                                      \
    }
