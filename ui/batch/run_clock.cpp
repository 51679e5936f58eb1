// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/run_clock.h"

#include <QElapsedTimer>

#include <algorithm>

// Adds up the stretches between start or resume and pause: each pause banks its stretch, and
// elapsed_ms() adds the one still open.
qint64 RunClock::monotonic_ns()
{
    static const QElapsedTimer origin = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return origin.nsecsElapsed();
}

void RunClock::start()
{
    banked_ms = 0;
    resumed_at = now();
}

void RunClock::pause()
{
    if (!is_running())
        return;
    // Banked before resumed_at is reset, because stretch_ms() measures from it.
    banked_ms += stretch_ms();
    resumed_at = -1;
}

void RunClock::resume()
{
    if (is_running())
        return;
    resumed_at = now();
}

qint64 RunClock::stretch_ms() const
{
    // A reading behind resumed_at counts as 0, not as negative time.
    return std::max<qint64>(now() - resumed_at, 0) / 1000000;
}

qint64 RunClock::elapsed_ms() const
{
    return banked_ms + (is_running() ? stretch_ms() : 0);
}
