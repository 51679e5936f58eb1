// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader needs to see this process's windows, all of the test's own and
// started before the application object: an X display (Xvfb), the private message buses
// of private_buses.h, and the accessibility bus (at-spi-bus-launcher, which starts the
// AT-SPI registry). DISPLAY, the bus addresses, QT_QPA_PLATFORM=xcb and
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 are set for the process; everything started dies
// with the test.

#include "private_buses.h"

#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

class ScreenReaderSession
{
public:
    ScreenReaderSession() = default;
    ScreenReaderSession(const ScreenReaderSession &) = delete;
    ScreenReaderSession &operator=(const ScreenReaderSession &) = delete;
    ~ScreenReaderSession();

    // False with `error` set when a part did not come up.
    bool start();
    QString error;

private:
    QTemporaryDir dir;
    PrivateBuses buses;
    pid_t display_pid = -1;
    pid_t launcher_pid = -1;
};
