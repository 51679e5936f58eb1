// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/batch_controller.h"

#include "ui/batch/retry_words.h"
#include "ui/batch/when_done.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

BatchController::BatchController(QObject *parent, RunClock::Now now)
    : QObject(parent), log([this](const QStringList &lines) { emit log_lines(lines); }), running_files(now),
      view(running_files.shown(), [this] { emit file_view_changed(); }), entry_pacer(500, [this] { show_percentages(); }),
      batch_clock(now)
{
}

BatchController::~BatchController() = default;

bool BatchController::start(QList<EncodingJob> jobs, bool skip_existing, const QList<RootPlace> &places,
                            const QList<OutputProblem> &problems)
{
    if (running())
        return false;
    entries.begin(jobs, skip_existing, next_files_at_once);
    batch_places = places;
    start_batch(std::move(jobs), skip_existing, problems, entries.files_at_once());
    return true;
}

bool BatchController::retry()
{
    if (!can_retry())
        return false;
    // The files a check refused were not run, and are not run again.
    const QList<EncodingJob> again = entries.begin_retry();
    start_batch(again, entries.skip_existing(), {}, entries.files_at_once());
    // After the batch's own first lines, which begin a new log.
    append_log(RetryWords::started(again));
    return true;
}

QString BatchController::retry_words() const
{
    return RetryWords::offer(entries.retry_jobs());
}

void BatchController::set_file_status(int index, const EntryState &status)
{
    entries.set(index, status);
    if (entries.entry_of(index) >= 0)
        emit file_status_changed(entries.entry_of(index));
}

void BatchController::start_batch(QList<EncodingJob> jobs, bool skip_existing, const QList<OutputProblem> &problems,
                                  int at_once)
{
    emit file_statuses_changed();
    batch_jobs = std::move(jobs);
    const int total = int(batch_jobs.size());
    batch_outcome = BatchOutcome(total);
    ends.clear();
    loop_ended = false;
    paused_for = PauseReason::none;
    hold_waits.reset();
    running_files.begin(at_once);
    QStringList inputs;
    for (const EncodingJob &job : std::as_const(batch_jobs))
        inputs.append(job.input_file);
    batch_estimate = BatchEstimate::for_inputs(inputs, known_duration);
    batch_estimate.set_files_at_once(at_once);
    batch_clock.start();
    status.batch_started();
    log.clear();
    emit started(total);
    append_log(tr("Starting batch encode of %n file(s)...", nullptr, total));
    append_log(tr("Note: VP9/WebM encoding can be slow. Please be patient."));
    // Which folder went where, for the folders this batch writes into.
    for (const RootPlace &place : std::as_const(batch_places)) {
        const QString inside = place.folder + QDir::separator();
        const bool used = std::any_of(batch_jobs.cbegin(), batch_jobs.cend(), [&](const EncodingJob &job) {
            return job.output_file.startsWith(inside);
        });
        if (used)
            append_log(tr("Files from %1 go to %2").arg(place.root, place.folder));
    }
    // What the user's own actions write is shown at once; only the worker's reports
    // are gathered.
    flush_log();

    encoding_thread = std::make_unique<EncodingThread>(batch_jobs);
    EncodingThread *worker = encoding_thread.get();
    worker->set_skip_existing(skip_existing);
    worker->set_problems(problems);
    worker->set_files_at_once(at_once);
    if (known_probes)
        worker->set_probes(known_probes());
    connect(worker, &EncodingThread::output_folder_failed, this, &BatchController::on_output_folder_failed,
            Qt::QueuedConnection);
    connect(worker, &EncodingThread::job_started, this, &BatchController::on_job_started, Qt::QueuedConnection);
    connect(worker, &EncodingThread::job_progress, this, &BatchController::on_job_progress, Qt::QueuedConnection);
    connect(worker, &EncodingThread::job_finished, this, &BatchController::on_job_finished, Qt::QueuedConnection);
    connect(worker, &EncodingThread::job_complete, this, &BatchController::on_job_complete, Qt::QueuedConnection);
    connect(worker, &EncodingThread::all_complete, this, &BatchController::on_all_complete, Qt::QueuedConnection);
    connect(worker, &EncodingThread::batch_held, this, &BatchController::on_batch_held, Qt::QueuedConnection);
    connect(worker, &QThread::finished, this, &BatchController::on_encoding_finished, Qt::QueuedConnection);
    set_state(State::running);
    view.now();
    emit worker_starting(total);
    worker->start();
    // Only a batch that can be paused pauses for the battery.
    if (EncodingThread::can_pause())
        follow(battery.batch_started());
}

bool BatchController::can_pause() const
{
    // A batch that paused itself can always be resumed.
    return (current_state == State::running || current_state == State::paused) && !loop_ended
           && (EncodingThread::can_pause() || hold_waits);
}

void BatchController::cancel()
{
    if (!encoding_thread || !encoding_thread->isRunning())
        return;
    append_log(tr("Cancelling encoding..."));
    flush_log();
    battery.batch_ended();
    paused_for = PauseReason::none;
    encoding_thread->cancel();
    set_state(State::stopping);
}

void BatchController::pause()
{
    if (current_state != State::running || !can_pause())
        return;
    battery.user_paused();
    pause_for(PauseReason::user, paused_status(), tr("Paused."));
}

void BatchController::resume()
{
    if (current_state != State::paused || !can_pause())
        return;
    battery.user_resumed();
    go_on(tr("Resumed."));
}

void BatchController::pause_for(PauseReason why, const QString &paused_text, const QString &line)
{
    encoding_thread->pause();
    paused_for = why;
    set_status(paused_text);
    append_log(line);
    flush_log();
    stop_clocks();
    emit paused_by(why, paused_text);
}

void BatchController::on_batch_held(int current, const BatchHold &hold)
{
    // A cancel that came first ends the batch anyway.
    if (current_state != State::running && current_state != State::paused)
        return;
    const QString why = BatchHold::status_text(hold);
    // With several files at once each child that meets the same cause says so: the
    // batch is paused, and the user told, once.
    if (hold_waits && status.text() == why)
        return;
    hold_waits = hold;
    paused_for = PauseReason::hold;
    set_status(why);
    append_log(why);
    flush_log();
    // The conversion has stopped, and "Resume" runs it again from its beginning (after
    // file_in_use only the move is tried again): the file's line says where it stopped,
    // not a time left. The other files running only wait, and go on after "Resume".
    running_files.held(current - 1, hold.kind != BatchHold::Kind::file_in_use);
    stop_clocks();
    // The entry says why it waits, not how far a conversion got that "Resume" runs
    // again from its beginning.
    set_file_status(current - 1, EntryState::held_by(hold));
    emit paused_by(PauseReason::hold, why);
}

void BatchController::stop_clocks()
{
    // Paused time counts neither as time spent on the file nor toward its time left.
    batch_clock.pause();
    running_files.pause();
    view.stop_ticks();
    set_state(State::paused);
    view.now();
}

void BatchController::go_on(const QString &line)
{
    paused_for = PauseReason::none;
    hold_waits.reset();
    encoding_thread->resume();
    set_status(status.running_text());
    append_log(line);
    flush_log();
    batch_clock.resume();
    running_files.resume();
    view.tick();
    set_state(State::running);
    emit resumed();
}

void BatchController::set_battery_pause(bool on)
{
    follow(battery.set_enabled(on));
}

void BatchController::on_power_changed(const PowerState &state)
{
    const BatteryPause::Step step = battery.power_changed(state);
    // A battery pause shows the level as it falls.
    if (step == BatteryPause::Step::none && paused() && battery.reason() == PauseReason::battery)
        set_status(paused_status());
    follow(step);
}

void BatchController::follow(BatteryPause::Step step)
{
    switch (step) {
    case BatteryPause::Step::none:
        break;
    case BatteryPause::Step::pause: {
        const QString text = WhenDone::battery_pause_text(battery.power().percentage);
        pause_for(PauseReason::battery, text, text);
        break;
    }
    case BatteryPause::Step::resume:
        // A batch that waits for the user (a full disk, a drive gone) waits on, and
        // says again what for.
        if (hold_waits) {
            paused_for = PauseReason::hold;
            set_status(BatchHold::status_text(*hold_waits));
        } else {
            go_on(tr("Resumed: the computer is on mains power again."));
        }
        break;
    }
}

QString BatchController::running_status()
{
    return status.files_running(std::max(running_files.size(), 1), first_running(), announced_total,
                                running_files.name(running_files.first()));
}

void BatchController::file_log(int index, const QString &text)
{
    if (!running_files.keep_line(index, text))
        append_log(text);
}

void BatchController::end_block(int index)
{
    const QStringList lines = running_files.take_lines(index);
    for (const QString &line : lines)
        append_log(line);
}

void BatchController::on_job_started(int current, int total, const QString &filename)
{
    const int index = current - 1;
    // The file bar shows the file started first among those running; a file that runs
    // again (after a hold) starts from zero where it is.
    running_files.start(index, filename, paused());
    announced_total = total;
    const QString running_text = running_status();
    // Announced before the worker took the pause in: it waits for "Resume".
    set_status(paused() ? paused_status() : running_text);
    file_log(index, tr("--- Starting file %1/%2: %3 ---").arg(current).arg(total).arg(filename));
    // With several files at once the batch bar shows the batch's share instead.
    if (!running_files.several())
        emit batch_progress(-1, total);
    emit file_started(current, total, filename);
    batch_estimate.file_started(index);
    view.soon();
    set_file_status(index, EntryState{EntryState::Kind::converting});
}

void BatchController::on_job_progress(int current, qint64 position_ms, qint64 duration_ms)
{
    const int index = current - 1;
    RunningFile *file = running_files.view_of(index);
    if (!file)
        return;
    const int shown_percent = file->percent();
    bool moved = false;
    if (!file->progress(index, position_ms, duration_ms, moved))
        return;
    batch_estimate.file_progress(index, position_ms, duration_ms);
    show_batch_fraction();
    // A change of the bar or the percentage is shown soon; anything else (the time
    // left) waits for the next whole second, so that it does not flicker.
    if (moved && file == &running_files.shown())
        view.soon();
    // The entries' percentages go out together, at most twice a second: with several
    // files at once each entry's change would have the list drawn again apart.
    if (file->percent() != shown_percent) {
        running_files.percent_changed(index, file->percent());
        entry_pacer.request();
    }
}

void BatchController::show_percentages()
{
    for (const auto &[index, percent] : running_files.take_percentages()) {
        EntryState converting{EntryState::Kind::converting};
        converting.percent = percent;
        set_file_status(index, converting);
    }
}

// Arrives just before the job's job_complete, in the order the worker emitted them.
void BatchController::on_job_finished(int current, const JobResult &result)
{
    ends.finished(current - 1, result);
}

void BatchController::on_job_complete(const QString &output_file, bool success, const QString &message,
                                      int completed)
{
    end_file(ends.complete(output_file, success, message, completed));
}

void BatchController::end_file(const FileEnd &end)
{
    const int index = end.index;
    const JobResult &result = end.result;
    const bool success = result.success();
    const int total = int(batch_jobs.size());
    if (index >= 0 && index < total)
        batch_outcome.record(batch_jobs.at(index), result);
    const QString mark = success ? QStringLiteral("\u2713") : QStringLiteral("\u2717");
    file_log(index, mark + QLatin1Char(' ') + QFileInfo(end.output_file).fileName() + QStringLiteral(": ")
                        + result.message);
    // What a file that kept all it could kept, and what befell it on the way.
    for (const QString &note : std::as_const(result.notes))
        file_log(index, note);
    if (!result.kept.isEmpty())
        file_log(index, result.kept);
    file_log(index, tr("Completed %1/%n files", nullptr, total).arg(end.completed));
    end_block(index);
    if (!running_files.several() || end.completed == total)
        emit batch_progress(end.completed, total);
    emit file_counted(end.completed);

    // The file bar is full after a success and shows where the file got to otherwise;
    // once another file runs, it shows the one of them that started first.
    const qint64 elapsed = running_files.end(index, success, result.skipped());
    // The files still running: the status line names them, or, while paused, keeps its
    // words and remembers them for the resume.
    if (running_files.size() > 0) {
        const QString running_text = running_status();
        if (current_state == State::running)
            set_status(running_text);
    }
    batch_estimate.file_ended(index, success, result.skipped() ? 0 : elapsed);
    show_batch_fraction();
    view.soon();
    set_file_status(index, BatchQueue::status_of(result, elapsed));
    // The file's number as the window shows it.
    emit file_finished(index + 1, result);
}

void BatchController::on_all_complete()
{
    const int total = int(batch_jobs.size());
    emit batch_progress(total, total);
    // Nothing is left to hold.
    loop_ended = true;
    battery.batch_ended();
    paused_for = PauseReason::none;
    // A file whose end never came (none should) still has its lines shown.
    for (const QString &line : running_files.take_all_lines())
        append_log(line);
    append_log(batch_outcome.summary_line());
    emit state_changed(current_state);
}

void BatchController::on_encoding_finished()
{
    batch_clock.pause();
    running_files.pause();
    view.stop_ticks();
    loop_ended = true;
    battery.batch_ended();
    paused_for = PauseReason::none;
    flush_log();
    // The entries a cancel kept from starting; those a retry would run.
    entries.end();
    emit file_statuses_changed();
    set_status(StatusLine::ended_text());
    set_state(State::idle);
    view.now();
    emit batch_ended();
}

void BatchController::on_output_folder_failed(const QString &folder, const QString &reason)
{
    append_log(tr("Could not create the output folder %1: %2").arg(folder, reason));
}

QString BatchController::batch_time_text() const
{
    if (!running()) {
        // Before the first batch, nothing; after one, how long it took.
        return batch_estimate.file_count() > 0 ? BatchEstimate::finished_text(batch_clock.elapsed_ms()) : QString();
    }
    return BatchEstimate::running_text(batch_estimate.time_left_ms(running_files.estimates()));
}

void BatchController::set_state(State state)
{
    current_state = state;
    emit state_changed(state);
}

void BatchController::set_status(const QString &text)
{
    status.set(text);
    emit status_changed(text);
}

void BatchController::show_batch_fraction()
{
    emit batch_fraction(batch_estimate.fraction());
}
