// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/file_progress.h"

#include "engine/results/clock_text.h"

#include <QLatin1Char>

#include <algorithm>

namespace {

// Turns a position, a duration and the time spent into the numbers and sentences shown for a file.
// The position is clamped to the input's length before it is divided, so a report past the end
// gives 100 % and no negative time left. Unknown values travel as -1 from the calculations to the
// texts, which then choose a wording without that part.
qint64 clamped(qint64 position_ms, qint64 duration_ms)
{
    return std::clamp<qint64>(position_ms, 0, duration_ms);
}

// The elapsed time is shown rounded down, so that it never runs ahead of the clock.
QString elapsed_text(qint64 elapsed_ms)
{
    return FileProgress::clock_text(std::max<qint64>(elapsed_ms, 0) / 1000);
}

} // namespace

QString FileProgress::clock_text(qint64 seconds)
{
    // The leading :: reaches the engine's function; without it this method would call itself
    // without end.
    return ::clock_text(seconds);
}

int FileProgress::percent(qint64 position_ms, qint64 duration_ms)
{
    if (duration_ms <= 0)
        return -1;
    // Multiplied before dividing, since whole-number division first would give 0 until the end:
    // 42999 of 100000 ms gives 42.
    return int(clamped(position_ms, duration_ms) * 100 / duration_ms);
}

int FileProgress::bar_value(qint64 position_ms, qint64 duration_ms)
{
    if (duration_ms <= 0)
        return 0;
    return int(clamped(position_ms, duration_ms) * bar_steps / duration_ms);
}

qint64 FileProgress::time_left_ms(qint64 elapsed_ms, qint64 position_ms, qint64 duration_ms)
{
    // A position above 0 also keeps the division below from dividing by zero.
    if (duration_ms <= 0 || position_ms <= 0 || elapsed_ms < estimate_after_ms)
        return -1;
    const qint64 position = clamped(position_ms, duration_ms);
    // At the pace so far: the rest of the input takes as long per second as the part done.
    return elapsed_ms * (duration_ms - position) / position;
}

QString FileProgress::running_text(qint64 elapsed_ms, qint64 position_ms, qint64 duration_ms)
{
    return running_text(elapsed_ms, position_ms, duration_ms, time_left_ms(elapsed_ms, position_ms, duration_ms));
}

QString FileProgress::running_text(qint64 elapsed_ms, qint64 position_ms, qint64 duration_ms, qint64 left_ms)
{
    const QString elapsed = elapsed_text(elapsed_ms);
    const int done = percent(position_ms, duration_ms);
    if (done < 0)
        return tr("%1 elapsed").arg(elapsed);
    if (left_ms < 0)
        return tr("%1% · %2 elapsed · estimating time left").arg(done).arg(elapsed);
    // Rounded up, so that "0:00 left" is never shown while the file still runs.
    const qint64 left_seconds = (left_ms + 999) / 1000;
    // Only 0 ms left gets here, as when the position has reached the duration; 1 ms already rounds
    // up to a second.
    if (left_seconds == 0)
        return tr("%1% · %2 elapsed · almost done").arg(done).arg(elapsed);
    return tr("%1% · %2 elapsed · about %3 left").arg(done).arg(elapsed, clock_text(left_seconds));
}

QString FileProgress::finished_text(bool success, qint64 elapsed_ms, qint64 position_ms, qint64 duration_ms)
{
    const QString elapsed = elapsed_text(elapsed_ms);
    // Success reads 100 % whatever the last reported position was, which may lie short of the end.
    if (success)
        return tr("100% · done in %1").arg(elapsed);
    const int done = percent(position_ms, duration_ms);
    if (done < 0)
        return tr("Stopped after %1").arg(elapsed);
    return tr("Stopped at %1% after %2").arg(done).arg(elapsed);
}

QStringList FileProgress::longest_texts()
{
    constexpr qint64 longest_ms = 359999000;
    // Position 1 of 2 makes the time left equal the time spent, so both clocks are at their
    // longest; 2 of 2 leaves 0 ms and gives the "almost done" text.
    return {running_text(longest_ms, 0, -1),          running_text(longest_ms, 0, 2),
            running_text(longest_ms, 1, 2),           running_text(longest_ms, 2, 2),
            finished_text(true, longest_ms, 2, 2),    finished_text(false, longest_ms, 0, -1),
            finished_text(false, longest_ms, 99, 100)};
}
