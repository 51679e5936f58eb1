// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/worker/encoding_thread.h"

#include "engine/results/batch_outcome.h"
#include "engine/worker/batch_plan.h"
#include "engine/ffmpeg/child_control.h"
#include "engine/worker/ffmpeg_run.h"
#include "engine/files/file_dates.h"
#include "engine/worker/folder_watch.h"
#include "engine/results/job_messages.h"
#include "engine/files/media_files.h"
#include "engine/probe/media_probe.h"
#include "engine/files/name_limit.h"
#include "engine/files/output_check.h"
#include "engine/worker/output_commit.h"
#include "engine/files/output_files.h"
#include "engine/probe/result_check.h"
#include "engine/worker/run_control.h"
#include "engine/job/stream_plan.h"
#include "engine/files/system_path.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <exception>
#include <functional>
#include <optional>

namespace {

constexpr std::chrono::milliseconds default_time_limit = std::chrono::hours(1);

} // namespace

// The batch loop, run over its parts: BatchPlan decides whether each job runs,
// FolderWatch whether its folders are still there, FfmpegRun runs its child, the
// result check and OutputCommit put the result in place; RunControl is where the
// lanes and the threads that cancel, pause or resume meet. Every report goes out as
// the thread's signals.
class EncodingThread::Batch
{
    // The thread whose signals report the batch, and its jobs.
    EncodingThread &thread;
    const QList<EncodingJob> &jobs;

public:
    explicit Batch(EncodingThread &thread)
        : thread(thread), jobs(thread.jobs), time_limit_ms(default_time_limit.count())
    {
    }

    // The files' turns, shared by the lanes: the next file to start and the batch's
    // plan, both only under the mutex.
    struct Turns {
        BatchPlan &plan;
        const QHash<int, StreamPlan> &plans;
        QMutex mutex;
        int next = 0;
    };

    // Makes the batch's plan, then runs its files in as many lanes as files at once.
    void run();
    QPair<bool, QString> encode_file(const EncodingJob &job);

    RunControl control;
    std::atomic<bool> skip_existing{false};
    // Set before start() only.
    QList<OutputProblem> problems;
    std::atomic<qint64> time_limit_ms;
    // Written before start() only, then by the lanes under the turns' mutex.
    QHash<QString, ProbeResult> known_probes;
    std::atomic<int> files_at_once{1};

private:
    // The plan of each job that keeps all its streams and whose input has been probed,
    // by the job's index.
    QHash<int, StreamPlan> make_plans();
    // The job's plan from what its input is, probed now where it is not known.
    StreamPlan plan_for(const EncodingJob &job);
    // encode_file() with the end typed and the kind of system error FFmpeg named; a
    // cause it did not name is left for the lane to fill. With a plan, what FFmpeg
    // refuses of it is left out and the job runs again, as often as it takes.
    // `current` is the job's 1-based position in the batch, 0 outside one.
    FfmpegEnd convert_job(const EncodingJob &job, const StreamPlan *plan = nullptr, int current = 0);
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
    JobResult convert_until_done(Turns &turns, const StreamPlan *plan, int current, int total);
    // Pauses the batch, reports why, and waits for resume() or cancel(); false when
    // the batch was cancelled.
    bool hold_batch(int current, const BatchHold &hold);
    // Runs files, each at its turn, until none is left or the batch is cancelled.
    void run_lane(Turns &turns);
    // Emits a report, or a group of reports that belong together (a file's
    // job_finished and job_complete), while no other lane emits: each lane's reports
    // reach the window in the order it emitted them, and a group is never split.
    void report(const std::function<void()> &emits);

    // Where the batch's folders were at its start; used by every lane.
    FolderWatch folders;
    QMutex reports;
};

EncodingThread::EncodingThread(QList<EncodingJob> job_list, QObject *parent)
    : QThread(parent), jobs(std::move(job_list)), batch(std::make_unique<Batch>(*this))
{
}

EncodingThread::~EncodingThread()
{
    cancel();
    wait();
}

void EncodingThread::set_time_limit(std::chrono::milliseconds limit)
{
    batch->time_limit_ms = limit.count();
}

std::chrono::milliseconds EncodingThread::time_limit() const
{
    return std::chrono::milliseconds(batch->time_limit_ms.load());
}

void EncodingThread::set_skip_existing(bool skip)
{
    batch->skip_existing = skip;
}

void EncodingThread::set_problems(const QList<OutputProblem> &found)
{
    batch->problems = found;
}

void EncodingThread::set_probes(QHash<QString, ProbeResult> probes)
{
    batch->known_probes = std::move(probes);
}

bool EncodingThread::can_pause()
{
    return child_control::can_stop();
}

void EncodingThread::cancel()
{
    batch->control.cancel();
}

bool EncodingThread::cancelled() const
{
    return batch->control.cancelled();
}

void EncodingThread::pause()
{
    // A batch that held itself resumes whatever the system can do to a child.
    if (can_pause())
        batch->control.set_paused(true);
}

void EncodingThread::resume()
{
    batch->control.set_paused(false);
}

bool EncodingThread::paused() const
{
    return batch->control.paused();
}

void EncodingThread::set_files_at_once(int count)
{
    batch->files_at_once = qMax(1, count);
}

int EncodingThread::most_files_at_once()
{
    return qMax(1, QThread::idealThreadCount());
}

QPair<bool, QString> EncodingThread::encode_file(const EncodingJob &job)
{
    return batch->encode_file(job);
}

void EncodingThread::run()
{
    batch->run();
}

void EncodingThread::Batch::run()
{
    BatchPlan plan(jobs, skip_existing, problems);
    folders.watch(jobs);
    const QHash<int, StreamPlan> plans = make_plans();
    Turns turns{plan, plans};

    // One lane is this thread; each further one runs the same loop on a thread of its
    // own, so that with one file at once the batch runs exactly as it always did.
    const int lanes = qMin(files_at_once.load(), qMax(1, int(jobs.size())));
    QList<QThread *> others;
    for (int lane = 1; lane < lanes; ++lane) {
        others << QThread::create([this, &turns] { run_lane(turns); });
        others.last()->start();
    }
    run_lane(turns);
    for (QThread *other : std::as_const(others)) {
        other->wait();
        delete other;
    }
    emit thread.all_complete();
}

void EncodingThread::Batch::run_lane(Turns &turns)
{
    const int total = int(jobs.size());
    for (;;) {
        // The files start in the order of the list, one lane at a time; none starts
        // while the batch is paused.
        int index = 0;
        std::optional<JobResult> not_run;
        std::optional<StreamPlan> stream_plan;
        {
            QMutexLocker turn(&turns.mutex);
            control.wait_while_paused();
            if (control.cancelled() || turns.next >= total)
                return;
            index = turns.next++;
            const EncodingJob &job = jobs.at(index);
            report([&] { emit thread.job_started(index + 1, total, QFileInfo(job.input_file).fileName()); });
            not_run = turns.plan.decide(index);
            if (!not_run && job.keep_streams) {
                // A file the window had not probed yet is probed now, at its turn.
                const auto made = turns.plans.constFind(index);
                stream_plan = made != turns.plans.cend() ? *made : plan_for(job);
            }
        }
        const EncodingJob &job = jobs.at(index);
        JobResult result =
            not_run ? *not_run : convert_until_done(turns, stream_plan ? &*stream_plan : nullptr, index + 1, total);
        if (result.kind != JobKind::converted && result.kind != JobKind::cancelled
            && result.kind != JobKind::already_converted && result.cause.isEmpty())
            result.cause = BatchOutcome::reason(job, result.message, &result.about_input);
        report([&] {
            const int completed = ++thread.completed_jobs;
            if (result.skipped())
                emit thread.job_skipped(index + 1);
            emit thread.job_finished(index + 1, result);
            emit thread.job_complete(job.output_file, result.success(), result.message, completed);
        });
    }
}

void EncodingThread::Batch::report(const std::function<void()> &emits)
{
    QMutexLocker lock(&reports);
    emits();
}

bool EncodingThread::Batch::hold_batch(int current, const BatchHold &hold)
{
    if (!control.hold())
        return false;
    report([&] { emit thread.batch_held(current, hold); });
    control.wait_while_paused();
    return !control.cancelled();
}

QHash<int, StreamPlan> EncodingThread::Batch::make_plans()
{
    // Only from what is known: a probe costs about a tenth of a second, and a pre-pass
    // that probed a thousand files would hold the batch for minutes with nothing shown.
    QHash<int, StreamPlan> plans;
    for (int index = 0; index < jobs.size(); ++index) {
        const EncodingJob &job = jobs.at(index);
        const auto known = known_probes.constFind(job.input_file);
        if (job.keep_streams && known != known_probes.cend() && known->kind != ProbeResult::Kind::unknown)
            plans.insert(index, StreamPlan::make(job, *known));
    }
    return plans;
}

StreamPlan EncodingThread::Batch::plan_for(const EncodingJob &job)
{
    auto known = known_probes.constFind(job.input_file);
    if (known == known_probes.cend() || known->kind == ProbeResult::Kind::unknown)
        known = known_probes.insert(job.input_file, probe_and_wait(job.input_file));
    return StreamPlan::make(job, *known);
}

JobResult EncodingThread::Batch::convert_until_done(Turns &turns, const StreamPlan *plan, int current, int total)
{
    const EncodingJob &job = jobs.at(current - 1);
    // A job whose file cannot be written or read now holds the batch: every later job
    // would fail the same way. After "Resume" it runs again from its beginning, as
    // often as it is held.
    for (bool again = false;; again = true) {
        if (again)
            report([&] { emit thread.job_started(current, total, QFileInfo(job.input_file).fileName()); });
        // Never a folder made where a drive was: only once the folder above it is
        // still where it was.
        std::optional<BatchHold> hold = folders.unreachable(job);
        JobResult result;
        if (!hold) {
            std::optional<JobResult> no_folder;
            {
                QMutexLocker turn(&turns.mutex);
                no_folder = turns.plan.make_output_folder(current - 1, [this](const QString &folder, const QString &reason) {
                    report([&] { emit thread.output_folder_failed(folder, reason); });
                });
            }
            if (no_folder)
                return *no_folder;
            folders.watch_made(QFileInfo(job.output_file).absolutePath());
            const FfmpegEnd end = convert_job(job, plan, current);
            result = end.result;
            if (result.kind != JobKind::failed)
                return result;
            hold = folders.unreachable(job);
            if (!hold && end.system_error == ffmpeg_words::SystemError::no_space)
                hold = BatchHold{BatchHold::Kind::disk_full,
                                 QDir::toNativeSeparators(QFileInfo(job.output_file).absolutePath())};
            if (!hold)
                return result;
        }
        if (!hold_batch(current, *hold))
            return {JobKind::cancelled, job_messages::cancelled(), QString()};
    }
}

QPair<bool, QString> EncodingThread::Batch::encode_file(const EncodingJob &job)
{
    if (job.keep_streams) {
        const StreamPlan plan = plan_for(job);
        const JobResult result = convert_job(job, &plan).result;
        return {result.success(), result.message};
    }
    const JobResult result = convert_job(job).result;
    return {result.success(), result.message};
}

std::optional<JobResult> EncodingThread::Batch::refusal(const EncodingJob &job)
{
    // FFmpeg would fail on a name the file system cannot hold, after its banner.
    const int longest_name = name_limit(QFileInfo(job.output_file).absolutePath());
    if (const std::optional<NameTooLong> too_long = name_too_long(job.output_file, longest_name)) {
        const QString why = job_messages::name_too_long(too_long->length, too_long->limit);
        return JobResult{JobKind::failed, why, why};
    }
    // A FIFO would hold FFmpeg at its open until something writes to it, a device
    // feed it without end.
    if (is_special_file(job.input_file)) {
        JobResult refused{JobKind::failed, job_messages::not_a_regular_file(), job_messages::not_a_regular_file()};
        refused.about_input = true;
        return refused;
    }
    return std::nullopt;
}

JobResult EncodingThread::Batch::checked(const QString &unfinished, const FfmpegEnd &end) const
{
    // FFmpeg's exit status 0 is no proof of a sound file: what a player would find in
    // it counts before it replaces anything.
    const ResultVerdict verdict =
        ResultCheck::check(unfinished, end.input_duration_ms, [this] { return control.cancelled(); });
    if (verdict.kind == ResultVerdict::Kind::incomplete) {
        const QString why = job_messages::incomplete_output(verdict.detail);
        return {JobKind::failed, why, why};
    }
    // A cancel while it was checked: the file is not kept.
    if (verdict.kind == ResultVerdict::Kind::unchecked && control.cancelled())
        return {JobKind::cancelled, job_messages::cancelled(), QString()};
    return end.result;
}

FfmpegEnd EncodingThread::Batch::convert_job(const EncodingJob &job, const StreamPlan *plan, int current)
{
    if (const std::optional<JobResult> refused = refusal(job))
        return {*refused};
    if (!plan)
        return run_once(job, nullptr, current);
    // Keeping must never fail a file that converts without it: what FFmpeg refuses
    // goes, one stream at a time where it names one, else the whole plan.
    StreamPlan tried = *plan;
    FfmpegEnd end = run_once(job, &tried, current);
    QStringList notes;
    while (tried.known && end.result.kind == JobKind::failed
           && end.system_error == ffmpeg_words::SystemError::none && !control.cancelled()) {
        const QString refusal = end.result.cause.isEmpty() ? job_messages::unknown_error() : end.result.cause;
        const int refused = StreamPlan::refused_stream(refusal);
        if (tried.can_leave_out(refused)) {
            notes << StreamPlan::refused_note(tried.stream_words(refused), refusal);
            tried = tried.without(refused, refusal);
        } else {
            notes << StreamPlan::plan_refused_note(refusal);
            tried = StreamPlan();
        }
        end = run_once(job, &tried, current);
    }
    // What was kept is told of a file that was converted.
    if (end.result.kind == JobKind::converted)
        end.result.kept = tried.known || notes.isEmpty() ? tried.words() : StreamPlan::without_plan_words();
    end.result.notes = notes + end.result.notes;
    return end;
}

FfmpegEnd EncodingThread::Batch::run_once(const EncodingJob &job, const StreamPlan *plan, int current)
{
    // FFmpeg writes the unfinished file; the argument list is otherwise exactly the
    // job's, whose last element is the output.
    const QString unfinished = unfinished_path(job.output_file, name_limit(QFileInfo(job.output_file).absolutePath()));
    // Progress and holds only for a job of the batch (current > 0), between its
    // job_started and job_complete.
    FfmpegRun::ProgressSink progress;
    OutputCommit::WaitUntilFree wait_until_free;
    if (current > 0) {
        progress = [this, current](qint64 position_ms, qint64 duration_ms) {
            report([&] { emit thread.job_progress(current, position_ms, duration_ms); });
        };
        wait_until_free = [this, current](const QString &output) {
            return hold_batch(current, {BatchHold::Kind::file_in_use, QFileInfo(output).fileName()});
        };
    }
    FfmpegEnd end;
    try {
        QStringList args = plan ? build_kept_command(job, *plan) : build_command(job);
        // A path too long for the classic limit reaches FFmpeg in its long form.
        args.last() = system_path(unfinished);
        if (const qsizetype input = args.indexOf(QStringLiteral("-i")); input >= 0 && input + 1 < args.size())
            args[input + 1] = system_path(job.input_file);
        end = FfmpegRun(control, std::chrono::milliseconds(time_limit_ms.load()), progress).run(args);
        // Decided by the result itself, never by the cancel flag read again: a cancel
        // that comes the moment FFmpeg exits 0 either made this job "Cancelled by user"
        // or came too late to, and the result takes the output's name or not with that.
        if (end.result.kind == JobKind::converted)
            end.result = checked(unfinished, end);
        if (end.result.kind == JobKind::converted)
            end.result = OutputCommit(control, wait_until_free).move_into_place(unfinished, job.output_file, end.result);
        // The date follows the file into place; not having it never fails the file.
        if (end.result.kind == JobKind::converted && job.keep_dates) {
            const QString reason = copy_modification_time(job.input_file, job.output_file);
            if (!reason.isEmpty())
                end.result.notes << job_messages::date_not_kept(reason);
        }
    } catch (const std::exception &e) {
        // The child's record has been cleared by the unwinding of FfmpegRun::run.
        end = {{JobKind::failed, QString::fromLocal8Bit(e.what()), QString()}};
    } catch (...) {
        end = {{JobKind::failed, job_messages::unknown_error(), QString()}};
    }
    if (end.result.kind != JobKind::converted)
        OutputCommit::remove_unfinished(unfinished, job.input_file);
    return end;
}
