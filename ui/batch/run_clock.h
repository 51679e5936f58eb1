// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// How long the running file (or batch) has been worked on, on a monotonic clock. Counts
// only the time it runs: pausing holds the elapsed time where it is, resuming counts on
// from there, so a paused file does not look slower than it is.
class RunClock
{
public:
    // Nanoseconds on a monotonic clock; the default reads the system's.
    using Now = qint64 (*)();
    static qint64 monotonic_ns();

    explicit RunClock(Now now = &RunClock::monotonic_ns) : now(now) {}

    // Starts counting from zero.
    void start();
    // Holds the elapsed time; no effect unless running.
    void pause();
    // Counts on from the time held; no effect unless paused.
    void resume();

    bool is_running() const { return resumed_at >= 0; }
    qint64 elapsed_ms() const;

private:
    Now now;
    // While running: the clock's reading at the last start or resume; else -1.
    qint64 resumed_at = -1;
    // The time counted before the last pause, each stretch in whole milliseconds.
    qint64 banked_ms = 0;
    qint64 stretch_ms() const;
};
