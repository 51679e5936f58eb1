// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <deque>

// The time left in the running file, from FFmpeg's reports of the position it has
// reached and the time spent on the file when each report came (paused time not
// counted). The pace is the recent one, over the last half minute or 5 % of the
// input (whichever is longer), blended with the whole file's: a change of pace (harder
// content, a busier or freer machine) shows within a minute or a tenth of the file,
// while the jitter of single reports does not. No clock is read here: every time is
// passed in. Nothing is estimated before FileProgress::estimate_after_ms.
class FileEstimate
{
public:
    // The recent pace covers at least this much of the file's time ...
    static constexpr qint64 recent_ms = 30000;
    // ... and at least this share of its input, in thousandths.
    static constexpr qint64 recent_permille = 50;
    // The recent pace's share of the blend; the whole file's makes up the rest.
    static constexpr double recent_weight = 0.9;

    // Forgets the file: a new one starts.
    void reset();
    // A report: `elapsed_ms` spent on the file so far, the position reached and the
    // input's duration (0 or less while unknown).
    void add(qint64 elapsed_ms, qint64 position_ms, qint64 duration_ms);

    // Milliseconds of the file's time per millisecond of input when `elapsed_ms` has
    // been spent on the file (at or after the last report), or -1 while unknown.
    double pace(qint64 elapsed_ms) const;
    // The time left when `elapsed_ms` has been spent on the file (at or after the last
    // report), or -1 while it cannot be estimated.
    qint64 time_left_ms(qint64 elapsed_ms) const;

private:
    struct Sample
    {
        qint64 elapsed_ms;
        qint64 position_ms;
    };
    // Reports at least a second apart, oldest first, from the first one with a position;
    // the oldest is where the recent pace starts.
    std::deque<Sample> samples;
    Sample last{0, 0};
    qint64 duration_ms = -1;
};
