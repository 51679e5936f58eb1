// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/batch_estimate.h"

#include "ui/batch/file_progress.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

// Keeps signed totals over the batch and derives from them the share done and the time left. A
// sign of 1 puts a file into a group and -1 takes it out, so a change means removing the file's
// old state and adding its new one, without a pass over the whole batch. Reports reach `all`
// through update(), and file_ended() adds the file's last state to `ended`. fraction() and
// time_left_ms() first derive milliseconds per byte, then the mean file, then the weight of a
// group, because each step needs the one before.
void BatchEstimate::Sums::add(const File &file, int sign)
{
    if (file.size >= 0) {
        all_sizes += sign * file.size;
        sized += sign;
    }
    // Each file lands in exactly one of three groups, and a duration wins over a size. A file of
    // 5000 bytes lasting 60000 ms counts in durations and not in sizes, though all_sizes has still
    // taken its 5000.
    if (file.duration > 0) {
        durations += sign * file.duration;
        with_duration += sign;
    } else if (file.size >= 0) {
        sizes += sign * file.size;
        with_size += sign;
    } else {
        unknown += sign;
    }
}

BatchEstimate::BatchEstimate(const QList<qint64> &sizes)
{
    files.reserve(sizes.size());
    for (const qint64 size : sizes) {
        File file;
        file.size = size;
        files.append(file);
        all.add(file, 1);
    }
}

void BatchEstimate::update(int index, const File &changed)
{
    // This still refers to the old state, which the subtractions below need, so the new state may
    // be stored only at the very end.
    File &file = files[index];
    all.add(file, -1);
    all.add(changed, 1);
    if (file.ended) {
        ended.add(file, -1);
        ended.add(changed, 1);
    }
    // The pair sums take only files known both ways. When a 1000000-byte file first gets its
    // duration of 60000 ms, the old state takes nothing out and the new one adds both numbers.
    for (const auto &[which, sign] : {std::pair<const File *, int>{&file, -1}, {&changed, 1}}) {
        if (which->duration > 0 && which->size >= 0) {
            paired_ms += sign * which->duration;
            paired_bytes += sign * which->size;
        }
    }
    file = changed;
}

BatchEstimate BatchEstimate::for_inputs(const QStringList &inputs,
                                       const std::function<qint64(const QString &)> &duration)
{
    QList<qint64> sizes;
    sizes.reserve(inputs.size());
    for (const QString &path : inputs) {
        const QFileInfo input(path);
        sizes.append(input.isFile() ? input.size() : -1);
    }
    BatchEstimate estimate(sizes);
    // An empty function ends the loop at once, as calling one would throw. Its -1 for an unknown
    // duration is dropped by set_duration().
    for (int i = 0; duration && i < inputs.size(); ++i)
        estimate.set_duration(i, duration(inputs.at(i)));
    return estimate;
}

void BatchEstimate::set_duration(int index, qint64 duration_ms)
{
    if (index < 0 || index >= files.size() || duration_ms <= 0 || files.at(index).ended)
        return;
    File changed = files.at(index);
    changed.duration = duration_ms;
    update(index, changed);
}

void BatchEstimate::file_started(int index)
{
    // A repeated start is ignored, so an index is in the running list at most once and its weight
    // is not subtracted twice from the waiting files.
    if (index < 0 || index >= files.size() || files.at(index).ended || is_running(index))
        return;
    running.append(index);
}

void BatchEstimate::file_progress(int index, qint64 position_ms, qint64 duration_ms)
{
    if (!is_running(index))
        return;
    File changed = files.at(index);
    changed.position = std::max<qint64>(position_ms, 0);
    // A duration, once known, stays: it is the file's weight from then on.
    if (duration_ms > 0)
        changed.duration = duration_ms;
    update(index, changed);
}

void BatchEstimate::file_ended(int index, bool success, qint64 elapsed_ms)
{
    if (index < 0 || index >= files.size() || files.at(index).ended)
        return;
    const File &changed = files.at(index);
    // A success counts the whole duration even if the last report fell short of it: with 60000 ms
    // known and 58000 reached, 60000 are covered, but only 58000 after a failure.
    const qint64 covered = success && changed.duration > 0 ? changed.duration : changed.position;
    // A file that converted nothing (skipped, or failed at once) says nothing of the
    // pace of the others.
    if (covered > 0) {
        ended_input_ms += covered;
        ended_elapsed_ms += std::max<qint64>(elapsed_ms, 0);
    }
    files[index].ended = true;
    // The file must enter `ended` in the same state in which `all` holds it, since time_left_ms()
    // subtracts one from the other.
    ended.add(changed, 1);
    ++ended_count;
    running.removeOne(index);
}

double BatchEstimate::ms_per_byte() const
{
    return paired_bytes > 0 ? double(paired_ms) / double(paired_bytes) : -1;
}

double BatchEstimate::mean_ms(double per_byte) const
{
    // Files known only by size cannot be weighed without a rate, and a mean that left them out
    // would not stand for the batch.
    if (per_byte < 0 && all.with_size > 0)
        return -1;
    const int known = all.with_duration + (per_byte < 0 ? 0 : all.with_size);
    if (known <= 0)
        return -1;
    // With one file of 60000 ms, one of 2000000 bytes and 0.06 ms per byte, the mean is (60000 +
    // 120000) / 2 = 90000 ms.
    return (double(all.durations) + (per_byte < 0 ? 0 : per_byte * double(all.sizes))) / known;
}

double BatchEstimate::group_ms(const Sums &sums, double per_byte, double mean) const
{
    // A missing rate or mean matters only if this group has files that need it, so an empty group
    // weighs 0 rather than -1.
    if ((sums.with_size > 0 && per_byte < 0) || (sums.unknown > 0 && mean < 0))
        return -1;
    return double(sums.durations) + (sums.with_size > 0 ? per_byte * double(sums.sizes) : 0)
           + (sums.unknown > 0 ? mean * sums.unknown : 0);
}

double BatchEstimate::weight_ms(const File &file, double per_byte, double mean) const
{
    if (file.duration > 0)
        return double(file.duration);
    if (file.size >= 0)
        return per_byte < 0 ? -1 : per_byte * double(file.size);
    return mean;
}

double BatchEstimate::fraction() const
{
    const int count = file_count();
    if (count == 0)
        return 0;
    const double per_byte = ms_per_byte();
    const double mean = mean_ms(per_byte);
    const double total = group_ms(all, per_byte, mean);
    if (total > 0) {
        // This cannot be -1 here: the ended and running files are part of `all`, so whatever they
        // need was already there for the total.
        double done = group_ms(ended, per_byte, mean);
        // The position is capped at the file's weight, because a weight guessed from the size can
        // be smaller than the position reached.
        for (const int index : running)
            done += std::min(double(files.at(index).position), weight_ms(files.at(index), per_byte, mean));
        return std::clamp(done / total, 0.0, 1.0);
    }
    // A running file's own share, where its duration is known.
    const auto share = [](const File &now) {
        return now.duration > 0 ? std::min(double(now.position) / double(now.duration), 1.0) : 0.0;
    };
    if (all.sized > 0) {
        // By size, a file of unknown size counting as one of the average size.
        const double mean_size = double(all.all_sizes) / all.sized;
        // Sizes 300, 100 and unknown give a mean of 200 and a whole of 600. Once the last two have
        // ended, done is 100 + 200 = 300, one half.
        const double whole = double(all.all_sizes) + mean_size * (count - all.sized);
        double done = double(ended.all_sizes) + mean_size * (ended_count - ended.sized);
        for (const int index : running) {
            const File &now = files.at(index);
            done += share(now) * (now.size >= 0 ? double(now.size) : mean_size);
        }
        if (whole > 0)
            return std::clamp(done / whole, 0.0, 1.0);
    }
    double shares = 0;
    for (const int index : running)
        shares += share(files.at(index));
    return std::clamp((ended_count + shares) / count, 0.0, 1.0);
}

qint64 BatchEstimate::time_left_ms(qint64 running_elapsed_ms, qint64 running_left_ms) const
{
    if (running.isEmpty())
        return time_left_ms(QList<Running>{});
    // The figures are credited to the file that started first among those running.
    return time_left_ms(QList<Running>{{running.first(), running_elapsed_ms, running_left_ms}});
}

qint64 BatchEstimate::time_left_ms(const QList<Running> &running_now) const
{
    // Each child's pace: the running time spent per millisecond of input covered.
    qint64 input = ended_input_ms;
    qint64 spent = ended_elapsed_ms;
    for (const Running &now : running_now) {
        // A file with no position yet is left out on both sides, as its start-up time would make
        // the pace look slower than it is.
        if (is_running(now.index) && files.at(now.index).position > 0) {
            input += files.at(now.index).position;
            spent += std::max<qint64>(now.elapsed_ms, 0);
        }
    }
    if (input <= 0 || spent < FileProgress::estimate_after_ms)
        return -1;
    // 30000 ms spent on 60000 ms of input give a pace of 0.5, so each further second of input is
    // expected to take half a second.
    const double pace = double(spent) / double(input);

    const double per_byte = ms_per_byte();
    const double mean = mean_ms(per_byte);
    // What remains after taking out the ended files here and the running ones below is the waiting
    // group. all_sizes and sized are not adjusted for the ended files, which is harmless because
    // group_ms() does not read them.
    Sums waiting = all;
    waiting.durations -= ended.durations;
    waiting.with_duration -= ended.with_duration;
    waiting.sizes -= ended.sizes;
    waiting.with_size -= ended.with_size;
    waiting.unknown -= ended.unknown;
    // The running files' own time left, each with its estimate or else at the pace: when
    // each child is free again.
    QList<double> free_at;
    for (const int index : running) {
        const File &now = files.at(index);
        waiting.add(now, -1);
        const auto told = std::find_if(running_now.cbegin(), running_now.cend(),
                                       [index](const Running &r) { return r.index == index; });
        // A file's own estimate is already in running time, so the pace is applied only to the
        // input left in the other branch.
        if (told != running_now.cend() && told->left_ms >= 0) {
            free_at.append(double(told->left_ms));
        } else {
            const double weight = weight_ms(now, per_byte, mean);
            if (weight < 0)
                return -1;
            free_at.append(std::max(weight - double(now.position), 0.0) * pace);
        }
    }
    const double waiting_ms = group_ms(waiting, per_byte, mean);
    if (waiting_ms < 0)
        return -1;
    // The files waiting, each taken as the average of them, go to the children in
    // turn, the child free first taking the first: the batch ends when the last child
    // does.
    while (free_at.size() < at_once)
        free_at.append(0);
    // Sorting gives the files left over by the division below to the children that are free
    // earliest.
    std::sort(free_at.begin(), free_at.end());
    const int waiting_count = file_count() - ended_count - int(running.size());
    const double each = waiting_count > 0 ? waiting_ms * pace / waiting_count : 0;
    const int children = int(free_at.size());
    double end = 0;
    for (int child = 0; child < children; ++child) {
        // With 3 files of 10000 ms waiting and children free at 0 and 4000, the first takes two
        // and ends at 20000, the second takes one and ends at 14000, so the result is 20000.
        const int taken = waiting_count / children + (child < waiting_count % children ? 1 : 0);
        end = std::max(end, free_at.at(child) + taken * each);
    }
    return std::llround(end);
}

QString BatchEstimate::running_text(qint64 left_ms)
{
    if (left_ms < 0)
        return tr("estimating time left in this batch");
    // Rounded up, as the file's time left is.
    const qint64 seconds = (left_ms + 999) / 1000;
    // Only a time left of exactly 0 gets here, as 1 ms already rounds up to one second.
    if (seconds == 0)
        return tr("this batch is almost done");
    return tr("about %1 left in this batch").arg(FileProgress::clock_text(seconds));
}

QString BatchEstimate::finished_text(qint64 total_ms)
{
    return tr("this batch took %1").arg(FileProgress::clock_text(std::max<qint64>(total_ms, 0) / 1000));
}
