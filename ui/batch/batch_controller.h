// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/results/batch_outcome.h"
#include "engine/job/encoding_job.h"
#include "engine/worker/encoding_thread.h"
#include "engine/results/job_result.h"
#include "engine/common/update_pacer.h"
#include "ui/batch/batch_estimate.h"
#include "ui/batch/batch_queue.h"
#include "ui/batch/battery_pause.h"
#include "ui/batch/file_end.h"
#include "ui/batch/file_view_pacer.h"
#include "ui/batch/log_buffer.h"
#include "ui/batch/pause_reason.h"
#include "ui/batch/run_clock.h"
#include "ui/batch/running_file.h"
#include "ui/batch/running_files.h"
#include "ui/batch/status_line.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// Runs one batch at a time and tells a view what it needs to show: the batch's state,
// the status line (StatusLine), the log's lines (LogBuffer), which file runs and how
// each ended, the figures of both bars (FileViewPacer) and the batch's end; and, for
// what reports the batch outside the window (report_to_desktop()), when the worker
// starts, pauses, goes on and counts a file. It owns the worker, the batch's jobs and
// outcome, and the estimates and clocks of the running files and the batch. No widgets:
// it can be driven without a window.
//
// A batch may run several files at once (set_files_at_once()). Then every running
// entry shows its own percentage, the status line says how many run, the file bar
// follows the file that started first among those running, the batch's share and time
// left count them all, and each file's log lines are handed on together as one block
// when it ends, so that no file's lines are mixed with another's (RunningFiles).
//
// The worker numbers its files from 1; inside, a file is known by its 0-based index,
// and numbered from 1 again only where a number is shown (the log, the status line,
// file_started, file_finished, first_running()).
//
// Lives on, and is called from, the UI thread; the worker's notifications reach the
// on_* slots by queued delivery, in the order the worker emitted them. The slots take
// only what arrived and never run the event loop: the log's lines are handed on
// together once per pass of the event loop, and the file's figures at most four
// times a second and with each new second of its running time.
class BatchController : public QObject
{
    Q_OBJECT

public:
    enum class State {
        idle,
        running,
        paused,
        // Cancelled, until the worker has ended.
        stopping,
    };
    Q_ENUM(State)

    // `now` is the clock the file's and the batch's running times are read from.
    explicit BatchController(QObject *parent = nullptr, RunClock::Now now = &RunClock::monotonic_ns);
    // A batch still running is ended by the worker's own destructor, which cancels
    // and waits for it.
    ~BatchController() override;

    // Starts a batch of `jobs`, in order, one per entry of the list; false, changing
    // nothing, while a batch runs. Every entry is waiting. `places`: where the files of
    // each folder go when the folders' layout is kept, said in the log at the start;
    // `problems`: the jobs that are not run, as check_outputs() found them.
    bool start(QList<EncodingJob> jobs, bool skip_existing, const QList<RootPlace> &places = {},
               const QList<OutputProblem> &problems = {});
    // How many files the batches started from now on run at once (1 at first; values
    // below 1 are taken as 1). A retry runs with the count of the batch it retries.
    void set_files_at_once(int count) { next_files_at_once = std::max(count, 1); }
    // The count of the last batch started (1 before any).
    int files_at_once() const { return running_files.at_once(); }
    // Whether the last batch started runs several files at once.
    bool several_at_once() const { return running_files.several(); }
    // The most files at once that make sense here: the processor's cores.
    static int most_files_at_once() { return EncodingThread::most_files_at_once(); }
    // How many files run now, and the first of them (1-based; 0 when none runs).
    int running_count() const { return running_files.size(); }
    int first_running() const { return running_files.first() + 1; }
    // Runs again, as a new batch with the jobs, the skip choice and the files at once
    // the entries had,
    // the entries that failed, timed out, were cancelled or were not started; the
    // others keep their state. False, changing nothing, when there are none or a batch
    // runs.
    bool retry();
    bool can_retry() const { return !running() && entries.can_retry(); }
    // What retry() would do, for its button's tooltip: "Retry 6 files as mp3, 128 kbps,
    // 44100 Hz, the settings of their batch"; empty when there is nothing to retry.
    QString retry_words() const;
    // Asks the running batch to stop; nothing while none runs.
    void cancel();
    // Whether the last batch started was asked to stop (cancel()).
    bool cancel_requested() const { return encoding_thread && encoding_thread->cancelled(); }
    // Holds the running batch where it is (its FFmpeg stopped, no further file, the
    // clocks held, the computer may sleep); resume() goes on from there.
    void pause();
    void resume();
    // "Pause when the battery is low" (on at every start): while the computer runs on
    // its battery at the system's low level the batch pauses itself as pause() does,
    // with a notice, and it resumes by itself once on mains again. Turned on while the
    // battery is low, it pauses the running batch at once.
    void set_battery_pause(bool on);
    // Why the batch is paused: by the user, for the battery, held by the worker, or
    // none while it runs.
    PauseReason pause_reason() const { return paused_for; }
    // Whether the last batch ended by itself rather than by a cancel (also the one of
    // a window being closed).
    bool ended_by_itself() const { return encoding_thread && !cancel_requested(); }

    State state() const { return current_state; }
    bool running() const { return current_state != State::idle; }
    bool paused() const { return current_state == State::paused; }
    // Whether pause() or resume() would do anything now.
    bool can_pause() const;

    // The jobs and the worker of the last batch started, and what became of its files
    // as far as the worker has reported (complete once the batch has ended).
    const QList<EncodingJob> &jobs() const { return batch_jobs; }
    const std::unique_ptr<EncodingThread> &worker() const { return encoding_thread; }
    const BatchOutcome &outcome() const { return batch_outcome; }

    QString status_text() const { return status.text(); }
    // The running file's bar (0 to FileProgress::bar_steps) and its text, and the
    // batch's time left (or, once it has ended, how long it took).
    int file_bar_value() const { return running_files.shown().bar_value(); }
    QString file_text() const { return running_files.shown().text(); }
    QString batch_time_text() const;
    qint64 file_elapsed_ms() const { return running_files.shown().elapsed_ms(); }
    // The file's text when the worker left it out.
    static QString skipped_text() { return RunningFile::skipped_text(); }

    // Where each entry of the list the last batch was made from stands, one per job of
    // that batch, until forget_statuses(); empty before. The output file each entry's
    // job writes.
    const QList<EntryState> &file_statuses() const { return entries.statuses(); }
    QString output_of(int entry) const { return entries.output_of(entry); }
    // The settings have changed: the entries' states go (the retry stays); nothing while
    // a batch runs.
    void forget_statuses()
    {
        if (!running() && entries.forget_statuses())
            emit file_statuses_changed();
    }
    // The list has changed: the entries' states and the retry go; nothing while a batch
    // runs.
    void forget_entries()
    {
        if (!running() && entries.forget_all())
            emit file_statuses_changed();
    }
    // The inputs' durations known before they are converted (probed), by input path,
    // -1 where unknown: the batch's time left weighs each file by it from the start.
    void set_known_duration(std::function<qint64(const QString &input)> duration)
    {
        known_duration = std::move(duration);
    }
    // What the inputs were probed to be so far, by input path: a batch that keeps all
    // streams plans each file from it.
    void set_known_probes(std::function<QHash<QString, ProbeResult>()> probes) { known_probes = std::move(probes); }

    // Whether the user watches the window, asked when the batch ends: the desktop's
    // notice is sent only when nobody did.
    void set_watched(std::function<bool()> watched) { is_watched = std::move(watched); }
    bool watched() const { return is_watched && is_watched(); }
    // Hands on the log lines still held back, at once.
    void flush_log() { log.flush(); }

public slots:
    // A line for the log, after the others (the desktop's reports, for instance).
    void append_log(const QString &text) { log.append(text); }
    // The computer's power has changed: the battery pause follows it.
    void on_power_changed(const PowerState &state);
    void on_job_started(int current, int total, const QString &filename);
    // Called up to ten times a second for hours: it only stores the figures.
    void on_job_progress(int current, qint64 position_ms, qint64 duration_ms);
    // A file's end, reported twice: typed, with its 1-based position `current`, then in
    // words, with `completed` counting the files ended so far in the order they ended.
    // The two are handled as one end (FileEnds); a report in words without the typed
    // one before it is the file at the count's place.
    void on_job_finished(int current, const JobResult &result);
    void on_job_complete(const QString &output_file, bool success, const QString &message, int completed);
    void on_all_complete();
    void on_encoding_finished();
    void on_output_folder_failed(const QString &folder, const QString &reason);
    // The worker has paused the batch itself until the user acts: paused as by
    // pause(), with the reason as the status line, in the log and in a desktop notice.
    void on_batch_held(int current, const BatchHold &hold);

signals:
    // A batch of `total` files starts: the view clears its log and its bars.
    void started(int total);
    void state_changed(BatchController::State state);
    void status_changed(const QString &text);
    // Lines for the log, in order.
    void log_lines(const QStringList &lines);
    void file_started(int current, int total, const QString &filename);
    // A file has ended; `current` is its 1-based position.
    void file_finished(int current, const JobResult &result);
    // The batch bar: `completed` of `total` files done; while a file runs, `completed`
    // is -1 (the bar shows that it is busy).
    void batch_progress(int completed, int total);
    // The file bar, its text or the batch's time has something new to show.
    void file_view_changed();
    // The worker has ended; the batch's outcome is complete.
    void batch_ended();
    // The state of entry `entry` (0-based) has changed.
    void file_status_changed(int entry);
    // Every entry's state may have changed (a batch starts or ends, or they were
    // forgotten).
    void file_statuses_changed();

    // The worker is about to run the batch of `total` files.
    void worker_starting(int total);
    // File `completed` has ended and is counted among the files done.
    void file_counted(int completed);
    // The batch's share done, 0 to 1, weighed by the files' lengths.
    void batch_fraction(double fraction);
    // The batch is paused, with `text` as its status line.
    void paused_by(PauseReason why, const QString &text);
    // The paused batch goes on.
    void resumed();

private:

    // Starts `jobs`, whose entries `entries` has been told.
    void start_batch(QList<EncodingJob> jobs, bool skip_existing, const QList<OutputProblem> &problems, int at_once);
    // The state of the entry of the file at `index` (0-based).
    void set_file_status(int index, const EntryState &status);
    // A file has ended: its typed end, joined from the worker's two reports of it.
    void end_file(const FileEnd &end);

    // The pause and the resume, by the user or for the battery: `paused_text` and the
    // log's `line` say which.
    void pause_for(PauseReason why, const QString &paused_text, const QString &line);
    void go_on(const QString &line);
    void follow(BatteryPause::Step step);
    void set_state(State state);
    void set_status(const QString &text);
    QString paused_status() const { return status.paused_text(battery); }
    void show_batch_fraction();
    // The status line for the files running now.
    QString running_status();
    // A line of the file at `index` (0-based): into the log at once with one file at a
    // time, else into the file's block, which end_block() hands on whole.
    void file_log(int index, const QString &text);
    void end_block(int index);
    void show_percentages();

    // Stops the clocks and the running file's view for a pause.
    void stop_clocks();

    State current_state = State::idle;
    // Why the batch is paused now, as its status line says (none while it runs).
    PauseReason paused_for = PauseReason::none;
    // What the worker's hold waits for, from the hold until "Resume": a battery pause
    // taken meanwhile goes back to it on mains.
    std::optional<BatchHold> hold_waits;
    bool loop_ended = false;
    StatusLine status;

    std::unique_ptr<EncodingThread> encoding_thread;
    QList<EncodingJob> batch_jobs;
    // Where each folder's files go, of the last full batch (also for its second try).
    QList<RootPlace> batch_places;
    BatchOutcome batch_outcome;
    std::function<bool()> is_watched;
    std::function<qint64(const QString &)> known_duration;
    std::function<QHash<QString, ProbeResult>()> known_probes;

    // Where each entry of the list stands.
    BatchQueue entries;
    BatteryPause battery;

    // The typed end of the file whose job_complete comes next.
    FileEnds ends;

    LogBuffer log;

    // The files at once of the batches started from now on.
    int next_files_at_once = 1;
    // The batch's length as the worker announces it.
    int announced_total = 0;
    RunningFiles running_files;
    // The file bar's view.
    FileViewPacer view;
    // When the running entries' percentages are shown.
    UpdatePacer entry_pacer;
    BatchEstimate batch_estimate;
    RunClock batch_clock;
};
