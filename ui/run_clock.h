// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

// How long the running file has been worked on, on a monotonic clock. Counts only the
// time it runs: pausing holds the elapsed time where it is, resuming counts on from
// there, so a paused file does not look slower than it is.
class RunClock
{
public:
    // Starts counting from zero.
    void start();
    // Holds the elapsed time; no effect unless running.
    void pause();
    // Counts on from the time held; no effect unless paused.
    void resume();

    bool is_running() const { return since_resumed.isValid(); }
    qint64 elapsed_ms() const;

private:
    // Valid while running: the time since the last start or resume.
    QElapsedTimer since_resumed;
    // The time counted before the last pause.
    qint64 banked_ms = 0;
};
