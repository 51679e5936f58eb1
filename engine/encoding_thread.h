// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/batch_hold.h"
#include "engine/batch_plan.h"
#include "engine/encoding_job.h"
#include "engine/ffmpeg_run.h"
#include "engine/folder_watch.h"
#include "engine/job_result.h"
#include "engine/probe_result.h"
#include "engine/output_check.h"
#include "engine/run_control.h"
#include "engine/stream_plan.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QThread>

#include <atomic>
#include <optional>
#include <chrono>
#include <functional>

// Runs a batch of jobs on its own thread, one FFmpeg child at a time unless asked for
// more (set_files_at_once(): then in as many lanes, each a thread running the same
// loop). The batch loop runs over its parts: BatchPlan decides whether each job runs,
// FolderWatch whether its folders are still there, FfmpegRun runs its child,
// OutputCommit puts the result in place. Talks to the window only through its signals; cancel(), pause() and
// resume() may be called from any thread (RunControl says how the threads meet).
class BatchPlan;

class EncodingThread : public QThread
{
    Q_OBJECT

public:
    explicit EncodingThread(QList<EncodingJob> jobs, QObject *parent = nullptr);
    ~EncodingThread() override;

    // Asks the batch to stop: kills the running child and starts no further job.
    // Returns at once.
    void cancel();

    // Holds the batch where it is: the running child is stopped (it keeps its place in
    // the file and uses no processor time) and no further job starts until resume().
    // Time held does not count toward the time limit. A cancel ends a held batch at
    // once. Both return at once; either has no effect where it would change nothing.
    void pause();
    void resume();
    bool paused() const { return control.paused(); }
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

    // The jobs a check of the whole batch (check_outputs()) found cannot be written as
    // planned: they are not run, and are reported as not run with the problem's
    // message() and reason. None unless set before start().
    void set_problems(const QList<OutputProblem> &problems);

    // What ffprobe has found the inputs to be, by the input's path as the jobs name it.
    // When the batch starts, each job that keeps all its streams (keep_streams) gets
    // its plan from it; a job whose input it lacks probes its input at its turn. Set
    // before start().
    void set_probes(QHash<QString, ProbeResult> probes);

    // The result message of a job that was cancelled while it ran.
    static QString cancelled_message();
    // The result message, with success, of a job left out because its output exists.
    static QString already_converted_message();
    // The result message of a job whose unfinished file would be a file of its batch
    // (an input, an output, or another job's unfinished file), by that file's name.
    static QString unfinished_name_taken_message(const QString &unfinished_name);
    // The result message of a job whose output folder is missing and could not be made.
    static QString output_folder_message(const QString &reason);
    // The result message of a job whose output would overwrite an input of its batch.
    static QString overwrites_input_message();
    // What the message of a job that FFmpeg failed starts with, before its error text.
    static QString ffmpeg_error_prefix();
    // The message of a job that failed without a word of why.
    static QString unknown_error_message();
    // The result message of a job whose output an earlier job of its batch writes,
    // naming that job's input as it was given.
    static QString same_output_message(const QString &earlier_input);

    const QList<EncodingJob> &job_list() const { return jobs; }
    bool cancelled() const { return control.cancelled(); }

signals:
    void job_started(int current, int total, const QString &filename);
    void job_complete(const QString &output_file, bool success, const QString &message, int completed);
    // Just before each job_complete, with the same message: how the job ended, typed.
    // `current` is the job's 1-based position (with one file at once, the same as
    // job_complete's `completed`).
    void job_finished(int current, const JobResult &result);
    void all_complete();
    // Just before job_complete of a job that was not run: because it would have
    // overwritten a file of its batch (an input, an earlier job's output, or through its
    // unfinished file), reported as failed with overwrites_input_message(),
    // same_output_message() or unfinished_name_taken_message(); or because its output
    // exists and set_skip_existing() is on, reported as a success with
    // already_converted_message(). current is the job's 1-based position.
    void job_skipped(int current);
    // When the first job that writes into an output folder that is missing (gone since
    // it was chosen, or a folder of the folders' layout) is about to run, once for
    // each such folder that could not be made (its path in native form); that folder's
    // jobs fail with output_folder_message() without running.
    void output_folder_failed(const QString &folder, const QString &reason);
    // The batch has held itself at the job `current` (1-based) instead of failing it
    // and the rest: its output folder's disk is full, a folder of the job is no longer
    // reachable (gone, or its drive or share went away), or the finished file's move
    // is refused because another program holds the older output open. From here on
    // paused() is true as after pause(): the job is not reported as complete, and
    // resume() runs it again from its beginning, announced by job_started again (after
    // file_in_use it only retries the move). A cancel ends it as cancelled.
    void batch_held(int current, const BatchHold &hold);
    // How far the running job is, read from FFmpeg's statistics; duration_ms is -1
    // while the input's duration is unknown.
    void job_progress(int current, qint64 position_ms, qint64 duration_ms);

protected:
    void run() override;

private:
    // The files' turns, shared by the lanes: the next file to start and the batch's
    // plan, both only under the mutex.
    struct Turns {
        BatchPlan &plan;
        const QHash<int, StreamPlan> &plans;
        QMutex mutex;
        int next = 0;
    };
    // The plan of each job that keeps all its streams and whose input has been probed,
    // by the job's index.
    QHash<int, StreamPlan> make_plans();
    // The job's plan from what its input is, probed now where it is not known.
    StreamPlan plan_for(const EncodingJob &job);
    // encode_file() with the end typed and the kind of system error FFmpeg named; a
    // cause it did not name is left for run() to fill. With a plan, what FFmpeg
    // refuses of it is left out and the job runs again, as often as it takes.
    // `current` is the job's 1-based position in the batch, 0 outside one.
    FfmpegEnd encode_job(const EncodingJob &job, const StreamPlan *plan = nullptr, int current = 0);
    // One run of FFmpeg for the job, with the plan's argument list when there is one.
    FfmpegEnd run_once(const EncodingJob &job, const StreamPlan *plan, int current);
    // Why the job is failed before FFmpeg runs, if it is: its output's name is longer
    // than its folder's file system takes, or its input is not a regular file.
    static std::optional<JobResult> refusal(const EncodingJob &job);
    // The end of a conversion FFmpeg reported done, once its unfinished file has been
    // checked (result_check.h): still converted, failed as incomplete, or cancelled
    // while it was checked.
    JobResult checked(const QString &unfinished, const FfmpegEnd &end) const;
    // Runs the job `current` of `total`, holding the batch and running it again
    // where its file cannot be written or read now; returns how it ended at last.
    // Its output folder is made just before its child starts, where it is missing.
    JobResult encode_until_done(Turns &turns, const StreamPlan *plan, int current, int total);
    // Pauses the batch, reports why, and waits for resume() or cancel(); false when
    // the batch was cancelled.
    bool hold_batch(int current, const BatchHold &hold);

    const QList<EncodingJob> jobs;
    RunControl control;
    std::atomic<bool> skip_existing{false};
    // Set before start() only.
    QList<OutputProblem> problems;
    std::atomic<int> completed_jobs{0};
    std::atomic<qint64> time_limit_ms;
    // Written before start() only.
    QHash<QString, ProbeResult> known_probes;

    // Where the batch's folders were at its start; used by every lane.
    FolderWatch folders;
    std::atomic<int> files_at_once{1};

    // Runs files, each at its turn, until none is left or the batch is cancelled.
    void run_lane(Turns &turns);
    // Emits a report, or a group of reports that belong together (a file's
    // job_finished and job_complete), while no other lane emits: each lane's reports
    // reach the window in the order it emitted them, and a group is never split.
    void report(const std::function<void()> &emits);
    QMutex reports;
};
