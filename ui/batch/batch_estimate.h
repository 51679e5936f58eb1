// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <functional>

// How far a batch is and how long it still needs, with each file weighed by what is
// known of it without running anything extra: its duration once FFmpeg has reported
// it, before that its size on disk, turned into a duration at the bytes per second of
// the files whose duration is known. The pace (time spent per second of input) is
// learnt from the files done and the running ones; only their running time counts, so
// paused time does not. With several files at once the pace is each child's, and the
// files waiting go to the children as each is free again. No clock is read here: every
// time is passed in. Every call takes time in proportion to the files at once, whatever
// the length of the batch. Nothing is estimated before
// the batch has spent FileProgress::estimate_after_ms converting.
class BatchEstimate
{
    Q_DECLARE_TR_FUNCTIONS(BatchEstimate)

public:
    // One size in bytes per file of the batch, in order; -1 where unknown.
    explicit BatchEstimate(const QList<qint64> &sizes = {});

    // For a batch of these input files: each weighed by its size on disk (-1 where it is
    // no file), and by its duration where `duration` knows it (-1 where not).
    static BatchEstimate for_inputs(const QStringList &inputs, const std::function<qint64(const QString &)> &duration);

    int file_count() const { return int(files.size()); }
    // How many files run at once (1 unless told).
    void set_files_at_once(int count) { at_once = std::max(count, 1); }

    // The file's duration is known before FFmpeg has read it (told by ffprobe): it is
    // weighed by that from now on. A duration of 0 or less changes nothing.
    void set_duration(int index, qint64 duration_ms);
    // The file at `index` (0-based) starts: it becomes one of the running files.
    void file_started(int index);
    // FFmpeg's report for a running file: the position reached and the input's
    // duration (0 or less while unknown).
    void file_progress(int index, qint64 position_ms, qint64 duration_ms);
    // The file has ended, well or not, after `elapsed_ms` of running time (0 for a file
    // that was skipped). A file that ends is out of the way: what is left is the rest.
    void file_ended(int index, bool success, qint64 elapsed_ms);

    // The batch's weighted share done, 0 to 1: a long file moves it more than a short
    // one. Before any file's weight is known it counts the files.
    double fraction() const;

    // A running file as the batch's time left needs it: the time spent on it so far and
    // its own estimate of its time left (-1 if it has none).
    struct Running
    {
        int index = -1;
        qint64 elapsed_ms = 0;
        qint64 left_ms = -1;
    };
    // The time left in the batch, or -1 while it cannot be estimated, given each
    // running file (in any order; a file not running is left out).
    qint64 time_left_ms(const QList<Running> &running_now) const;
    // The same with one file running: `running_elapsed_ms` is the time spent on it so
    // far; `running_left_ms` its own estimate of its time left (-1 if it has none).
    qint64 time_left_ms(qint64 running_elapsed_ms, qint64 running_left_ms) const;

    // The batch's line: "about 2:41:00 left in this batch", or that it is estimating.
    static QString running_text(qint64 left_ms);
    // Once the batch has ended: its running time in all.
    static QString finished_text(qint64 total_ms);

private:
    struct File
    {
        qint64 size = -1;
        qint64 duration = -1;
        qint64 position = 0;
        bool ended = false;
    };
    // Sums over the files of one group (all files, or those that have ended), by what
    // is known of them.
    struct Sums
    {
        qint64 durations = 0;   // files whose duration is known
        int with_duration = 0;
        qint64 sizes = 0;       // files known only by their size
        int with_size = 0;
        int unknown = 0;        // files known by neither
        qint64 all_sizes = 0;   // every file whose size is known
        int sized = 0;
        void add(const File &file, int sign);
    };
    void update(int index, const File &changed);
    // Milliseconds of input per byte, from the files known both ways; -1 if none is.
    double ms_per_byte() const;
    // The weight of one file and of a group in milliseconds of input; -1 if unknown.
    double weight_ms(const File &file, double per_byte, double mean_ms) const;
    double group_ms(const Sums &sums, double per_byte, double mean_ms) const;
    double mean_ms(double per_byte) const;

    bool is_running(int index) const { return running.contains(index); }

    QList<File> files;
    // The running files' indexes, in the order they started.
    QList<int> running;
    int at_once = 1;
    Sums all;
    Sums ended;
    // Known both ways, for the bytes per millisecond.
    qint64 paired_ms = 0;
    qint64 paired_bytes = 0;
    // The running time and the input covered by the files that have ended.
    qint64 ended_elapsed_ms = 0;
    qint64 ended_input_ms = 0;
    int ended_count = 0;
};
