// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

// Paces updates to at most one per interval (each running file's progress reports, the
// controller's entries' percentages and its running file's view, the dock's progress,
// the taskbar button's): an update asked for when the interval since the last one has
// passed goes out at once, a sooner one waits for the rest of the interval, and those
// asked for meanwhile go out as one. The sender reads the latest values when it is
// called, so the latest values win. Lives on, and is called from, one thread.
class UpdatePacer
{
public:
    UpdatePacer(int interval_ms, std::function<void()> send);

    // An update is due.
    void request();
    // An update still waiting goes out now.
    void flush();
    // Something went out besides the paced updates: the interval starts again.
    void restart();

private:
    void fire();

    const int interval_ms;
    const std::function<void()> send;
    bool pending = false;
    QElapsedTimer since_sent;
    QTimer later;
};
