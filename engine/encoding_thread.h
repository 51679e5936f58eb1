// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/batch_hold.h"
#include "engine/cause_picker.h"
#include "engine/encoding_job.h"
#include "engine/folder_place.h"
#include "engine/job_result.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

class QProcess;

// Runs a batch of jobs on its own thread, one FFmpeg child at a time.
// Talks to the window only through its signals; cancel(), pause() and resume() may be
// called from any thread.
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
    bool paused() const { return is_paused.load(); }
    // Whether pause() can stop a child on this system.
    static bool can_pause();

    // Runs one job in the calling thread and returns (success, message). Never throws.
    // FFmpeg writes unfinished_path() of the output; only a complete result is moved
    // over the output's name, so that an older file there survives any other end, and
    // the unfinished file is removed when the job does not succeed.
    QPair<bool, QString> encode_file(const EncodingJob &job);

    // Longest time a job's FFmpeg may go without advancing the position it reports
    // (from its start, until its first report) before it is killed as stalled.
    void set_time_limit(std::chrono::milliseconds limit);
    std::chrono::milliseconds time_limit() const;

    // Whether a job whose output file exists already is left out (its output is taken
    // for a result of an earlier run). Off unless set before start().
    void set_skip_existing(bool skip);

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
    bool cancelled() const { return is_cancelled.load(); }

signals:
    void job_started(int current, int total, const QString &filename);
    void job_complete(const QString &output_file, bool success, const QString &message, int completed);
    // Just before each job_complete, with the same message: how the job ended, typed.
    // completed is the job's 1-based position, as job_complete's.
    void job_finished(int completed, const JobResult &result);
    void all_complete();
    // Just before job_complete of a job that was not run: because it would have
    // overwritten a file of its batch (an input, an earlier job's output, or through its
    // unfinished file), reported as failed with overwrites_input_message(),
    // same_output_message() or unfinished_name_taken_message(); or because its output
    // exists and set_skip_existing() is on, reported as a success with
    // already_converted_message(). current is the job's 1-based position.
    void job_skipped(int current);
    // Before the first job, once for each output folder that was missing and could not
    // be made (its path in native form); that folder's jobs fail with
    // output_folder_message() without running.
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
    // encode_file() with the end typed, the cause FFmpeg named and the kind of system
    // error it named (when `error` is given); a cause it did not name is left for
    // run() to fill.
    JobResult encode_job(const EncodingJob &job, CausePicker::SystemError *error = nullptr);
    JobResult run_child(const QStringList &args, CausePicker::SystemError *error);
    // Runs the job `current` of `total`, holding the batch and running it again
    // where its file cannot be written or read now; returns how it ended at last.
    JobResult encode_until_done(const EncodingJob &job, int current, int total);
    // Moves the finished file over the output's name, trying again for a few seconds
    // while another program holds the older output open, then holding the batch until
    // it can; the system's reason when it could not, or empty. A cancel while held
    // makes `result` the job's cancel.
    QString move_into_place(const QString &unfinished, const QString &output, JobResult *result);
    // Remembers where each input and output folder of the batch is.
    void watch_folders();
    // The hold for a folder of the job that is no longer where it was, if any.
    std::optional<BatchHold> unreachable_folder(const EncodingJob &job);
    // Pauses the batch, reports why, and waits for resume() or cancel(); false when
    // the batch was cancelled.
    bool hold_batch(int current, const BatchHold &hold);
    // Makes the missing output folders of the batch; the reasons of those that could
    // not be made, by the folder's key.
    QHash<QString, QString> prepare_output_folders();
    void forget_process();
    void set_paused(bool paused);
    // Waits, without spinning, while the batch is held between two jobs.
    void wait_while_paused();

    // The 1-based number of the job run() is running, 0 outside it. Only ever used by
    // the thread that runs the batch.
    int running_job = 0;
    // Where each folder of the batch was at its start, by file_key(). Only ever used by
    // the thread that runs the batch.
    QHash<QString, FolderPlace> places;

    const QList<EncodingJob> jobs;
    std::atomic<bool> is_cancelled{false};
    std::atomic<bool> skip_existing{false};
    std::atomic<bool> is_paused{false};
    std::atomic<int> completed_jobs{0};
    std::atomic<qint64> time_limit_ms;

    // The child of the running job, or null. Written by the thread that runs the
    // job; read by cancel(), pause() and resume(), which only ever post to the child's
    // own thread. The mutex also orders is_paused against the record and guards the
    // wait between jobs.
    QMutex process_mutex;
    QProcess *current_process = nullptr;
    QWaitCondition unpaused;

    // Brings the running child to the state is_paused asks for. Set by run_child while
    // its child is recorded; only ever set, called and cleared on the thread that runs
    // the job.
    std::function<void()> follow_pause;
};
