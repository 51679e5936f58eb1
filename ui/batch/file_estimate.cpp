// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/file_estimate.h"

#include "ui/batch/file_progress.h"

#include <algorithm>
#include <cmath>

namespace {

// Samples are kept at least this far apart, so that a long window stays short.
constexpr qint64 sample_spacing_ms = 1000;

} // namespace

void FileEstimate::reset()
{
    samples.clear();
    last = {0, 0};
    duration_ms = -1;
}

void FileEstimate::add(qint64 elapsed_ms, qint64 position_ms, qint64 duration)
{
    duration_ms = duration;
    // A report that goes back (FFmpeg's time after a seek) starts the recent pace anew.
    if (position_ms < last.position_ms || elapsed_ms < last.elapsed_ms)
        samples.clear();
    last = {elapsed_ms, std::max<qint64>(position_ms, 0)};
    if (last.position_ms <= 0)
        return;
    if (samples.empty() || elapsed_ms - samples.back().elapsed_ms >= sample_spacing_ms)
        samples.push_back(last);
    // The recent pace starts at the newest sample that is far enough back, in time and
    // in the input.
    const qint64 input_span = duration_ms > 0 ? duration_ms * recent_permille / 1000 : 0;
    while (samples.size() >= 2 && last.elapsed_ms - samples[1].elapsed_ms >= recent_ms
           && last.position_ms - samples[1].position_ms >= input_span)
        samples.pop_front();
}

double FileEstimate::pace(qint64 elapsed_ms) const
{
    if (samples.empty() || last.position_ms <= 0 || elapsed_ms < FileProgress::estimate_after_ms)
        return -1;
    // The time since the last report counts as spent on what is still to come, so an
    // FFmpeg that stops reporting makes the estimate grow, not run out.
    const qint64 now_ms = std::max(elapsed_ms, last.elapsed_ms);
    const double whole = double(now_ms) / double(last.position_ms);
    const Sample &from = samples.front();
    const qint64 moved = last.position_ms - from.position_ms;
    const qint64 spent = now_ms - from.elapsed_ms;
    // Too little between the two for a pace of its own: the whole file's stands.
    if (moved <= 0 || last.elapsed_ms - from.elapsed_ms < sample_spacing_ms)
        return whole;
    const double recent = double(spent) / double(moved);
    return recent_weight * recent + (1 - recent_weight) * whole;
}

qint64 FileEstimate::time_left_ms(qint64 elapsed_ms) const
{
    if (duration_ms <= 0)
        return -1;
    const double per_ms = pace(elapsed_ms);
    if (per_ms < 0)
        return -1;
    const qint64 input_left = std::max<qint64>(duration_ms - std::min(last.position_ms, duration_ms), 0);
    return std::llround(double(input_left) * per_ms);
}
