// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/running_file.h"

#include "ui/batch/file_progress.h"

// Keeps one file's state, running time, last report and estimate, and works out the bar's value
// and text from them on request. start() resets them all, progress() takes reports only while the
// file runs, and end() stops the clock but leaves the last numbers, so a finished file still shows
// its time.
void RunningFile::clear()
{
    state = State::none;
    job = -1;
    position_ms = 0;
    duration_ms = -1;
}

void RunningFile::start(int index, bool paused)
{
    job = index;
    state = State::running;
    position_ms = 0;
    duration_ms = -1;
    clock.start();
    // The clock has to run before it can be held: pause() does nothing on a clock that isn't
    // running.
    if (paused)
        clock.pause();
    estimate.reset();
}

bool RunningFile::progress(int index, qint64 position, qint64 duration, bool &moved)
{
    moved = false;
    if (state != State::running || index != job)
        return false;
    // Worked out from the old report before it is overwritten, or the comparison below would find
    // no change.
    const int shown_bar = FileProgress::bar_value(position_ms, duration_ms);
    const int shown_percent = FileProgress::percent(position_ms, duration_ms);
    position_ms = position;
    duration_ms = duration;
    estimate.add(clock.elapsed_ms(), position, duration);
    moved = FileProgress::bar_value(position, duration) != shown_bar
            || FileProgress::percent(position, duration) != shown_percent;
    return true;
}

void RunningFile::end(bool success, bool skipped)
{
    clock.pause();
    // From here on progress() turns down a late report for this file.
    job = -1;
    // A skipped file counts as skipped even when `success` is true.
    if (skipped)
        state = State::skipped;
    else
        state = success ? State::succeeded : State::stopped;
}

void RunningFile::pause()
{
    if (running())
        clock.pause();
}

void RunningFile::resume()
{
    if (running())
        clock.resume();
}

qint64 RunningFile::time_left_ms() const
{
    return running() ? estimate.time_left_ms(clock.elapsed_ms()) : -1;
}

int RunningFile::percent() const
{
    return FileProgress::percent(position_ms, duration_ms);
}

int RunningFile::bar_value() const
{
    switch (state) {
    case State::succeeded:
        return FileProgress::bar_steps;
    case State::skipped:
        // The worker did not run this file at all.
        return 0;
    // A stopped file leaves the bar at its last report, where a succeeded one fills it.
    default:
        return FileProgress::bar_value(position_ms, duration_ms);
    }
}

QString RunningFile::text() const
{
    const qint64 elapsed = clock.elapsed_ms();
    switch (state) {
    case State::none:
        return QString();
    case State::running:
        return FileProgress::running_text(elapsed, position_ms, duration_ms, estimate.time_left_ms(elapsed));
    case State::succeeded:
        return FileProgress::finished_text(true, elapsed, position_ms, duration_ms);
    case State::stopped:
        return FileProgress::finished_text(false, elapsed, position_ms, duration_ms);
    case State::skipped:
        return skipped_text();
    }
    return QString();
}

QString RunningFile::skipped_text()
{
    return tr("Skipped");
}
