// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/results/batch_hold.h"
#include "engine/job/encoding_job.h"
#include "engine/results/job_result.h"
#include "engine/files/output_check.h"
#include "engine/probe/probe_result.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>

// Runs a batch of jobs on its own thread, one FFmpeg child at a time unless asked for
// more (set_files_at_once(): then in as many lanes, each a thread running the same
// loop). Talks to the window only through its signals; cancel(), pause() and resume()
// may be called from any thread. How the batch runs (its plan, its folders, each
// file's child, the move into place, where the threads meet) is the worker's own
// business, in encoding_thread.cpp and the parts it uses.
class EncodingThread : public QThread
{
    Q_OBJECT

public:
    explicit EncodingThread(QList<EncodingJob> jobs, QObject *parent = nullptr);
    ~EncodingThread() override;

    // Asks the batch to stop: kills every running child and starts no further job.
    // Returns at once.
    void cancel();

    // Holds the batch where it is: every running child is stopped (it keeps its place
    // in the file and uses no processor time) and no further job starts until
    // resume(). Time paused does not count toward the time limit. A cancel ends a
    // paused batch at once. Both return at once; either has no effect where it would
    // change nothing.
    void pause();
    void resume();
    bool paused() const;
    // Whether pause() can stop a child on this system.
    static bool can_pause();

    // Runs one job in the calling thread and returns (success, message). Never throws.
    // A job that keeps all its streams probes its input first.
    // FFmpeg writes unfinished_path() of the output (within the name limit of its
    // folder's file system); only a complete result, one that FFmpeg wrote to its end
    // and that passes the output check (result_check.h), is moved over the output's
    // name, so that an older file there survives any other end, and the unfinished
    // file is removed when the job does not succeed.
    QPair<bool, QString> encode_file(const EncodingJob &job);

    // Longest time a job's FFmpeg may go without advancing the position it reports
    // (from its start, until its first report) before it is killed as stalled.
    void set_time_limit(std::chrono::milliseconds limit);
    std::chrono::milliseconds time_limit() const;

    // How many files convert at once, each with its own FFmpeg child, each file taken
    // in list order as a child ends; 1 unless set before start(), below 1 taken as 1.
    // With several at once every notification carries its file's own position, and
    // job_complete's `completed` counts the files in the order they end.
    void set_files_at_once(int count);
    // The most files at once that make sense here: the processor's cores.
    static int most_files_at_once();

    // Whether a job whose output file exists already is left out (its output is taken
    // for a result of an earlier run). Off unless set before start().
    void set_skip_existing(bool skip);

    // The jobs a check of the whole batch (check_outputs(), output_check.h) found
    // cannot be written as planned: they are not run, and are reported as not run with
    // the problem's message() and reason. None unless set before start().
    void set_problems(const QList<OutputProblem> &problems);

    // What ffprobe has found the inputs to be (probe_result.h), by the input's path as
    // the jobs name it. When the batch starts, each job that keeps all its streams
    // (keep_streams) gets its plan from it; a job whose input it lacks probes its
    // input at its turn. Set before start().
    void set_probes(QHash<QString, ProbeResult> probes);

    const QList<EncodingJob> &job_list() const { return jobs; }
    bool cancelled() const;

    // The result messages the signals carry are job_messages.h's.
signals:
    void job_started(int current, int total, const QString &filename);
    void job_complete(const QString &output_file, bool success, const QString &message, int completed);
    // Just before each job_complete, with the same message: how the job ended, typed.
    // `current` is the job's 1-based position (with one file at once, the same as
    // job_complete's `completed`).
    void job_finished(int current, const JobResult &result);
    void all_complete();
    // Just before job_finished of a job that was not run: because it would have
    // overwritten a file of its batch (an input, an earlier job's output, or through its
    // unfinished file), reported as failed with job_messages' overwrites_input(),
    // same_output() or unfinished_name_taken(); because the check before the batch
    // refused it (set_problems()); or because its output exists and
    // set_skip_existing() is on, reported as a success with already_converted().
    // `current` is the job's 1-based position.
    void job_skipped(int current);
    // When the first job that writes into an output folder that is missing (gone since
    // it was chosen, or a folder of the folders' layout) is about to run, once for
    // each such folder that could not be made (its path in native form); that folder's
    // jobs fail with job_messages::output_folder() without running.
    void output_folder_failed(const QString &folder, const QString &reason);
    // The batch has held itself at the job `current` (1-based) instead of failing it
    // and the rest: its output folder's disk is full, a folder of the job is no longer
    // reachable (gone, or its drive or share went away), or the finished file's move
    // is refused because another program holds the older output open. From here on
    // paused() is true as after pause(), every other running child stopped too: the
    // job is not reported as complete, and resume() runs it again from its beginning,
    // announced by job_started again (after file_in_use it only retries the move). A
    // cancel ends it as cancelled.
    void batch_held(int current, const BatchHold &hold);
    // How far the running job `current` is, read from its FFmpeg's statistics;
    // duration_ms is -1 while the input's duration is unknown.
    void job_progress(int current, qint64 position_ms, qint64 duration_ms);

protected:
    void run() override;

private:
    // The batch's control, settings and parts, and the loop its lanes run
    // (encoding_thread.cpp).
    class Batch;

    const QList<EncodingJob> jobs;
    // The files ended so far, in the order they end, whatever their end.
    std::atomic<int> completed_jobs{0};
    const std::unique_ptr<Batch> batch;
};
