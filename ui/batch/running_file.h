// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/batch/file_estimate.h"
#include "ui/batch/run_clock.h"

#include <QCoreApplication>
#include <QString>

// The file the file bar shows: the one running, or how the last one ended, with the
// time spent on it (pauses left out), the position and duration FFmpeg last reported
// and its own estimate of the time left; the bar's value and its text from those.
// No clock is read but the one given.
class RunningFile
{
    // Its texts are the batch's, as the controller's.
    Q_DECLARE_TR_FUNCTIONS(BatchController)

public:
    explicit RunningFile(RunClock::Now now = &RunClock::monotonic_ns) : clock(now) {}

    // No file shown (a new batch).
    void clear();
    // The job at `index` (0-based) starts from zero; a paused batch holds its clock at
    // once.
    void start(int index, bool paused);
    // FFmpeg's report for the running job (duration -1 while unknown); false, changing
    // nothing, for any other job. `moved` tells whether the bar or the percentage shown
    // changed with it.
    bool progress(int index, qint64 position_ms, qint64 duration_ms, bool &moved);
    // The running file has ended: its time stands still.
    void end(bool success, bool skipped);
    // Holds and goes on with the running file's time; nothing when none runs.
    void pause();
    void resume();

    bool running() const { return state == State::running; }
    // Whether the running file's time is counting now.
    bool counting() const { return running() && clock.is_running(); }
    qint64 elapsed_ms() const { return clock.elapsed_ms(); }
    // The running file's time left, or -1 while none runs or it cannot be told.
    qint64 time_left_ms() const;
    int percent() const;

    // 0 to FileProgress::bar_steps.
    int bar_value() const;
    QString text() const;
    // The text of a file the worker did not run.
    static QString skipped_text();

private:
    enum class State { none, running, succeeded, stopped, skipped };
    State state = State::none;
    // The running job's index, -1 for none.
    int job = -1;
    RunClock clock;
    qint64 position_ms = 0;
    qint64 duration_ms = -1;
    FileEstimate estimate;
};
