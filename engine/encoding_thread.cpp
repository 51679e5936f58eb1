// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/encoding_thread.h"

#include "engine/batch_outcome.h"
#include "engine/cause_picker.h"
#include "engine/output_files.h"
#include "engine/program_lookup.h"
#include "engine/progress_parser.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QHash>
#include <QSet>
#include <QProcess>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#elif defined(Q_OS_LINUX)
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif
#if defined(Q_OS_UNIX)
#include <csignal>
#include <sys/types.h>
#endif

namespace {

constexpr std::chrono::milliseconds default_time_limit = std::chrono::hours(1);
constexpr int error_tail_characters = 500;
// How long the move of a finished file over an older output that another program
// holds open is tried again before the batch waits, and how often.
constexpr std::chrono::milliseconds in_use_patience(5000);
constexpr std::chrono::milliseconds in_use_retry_interval(250);
// The shortest time between two progress reports of a job.
constexpr std::chrono::milliseconds progress_interval(100);

QString not_found_message()
{
    return EncodingThread::tr("FFmpeg not found. Please install FFmpeg and add it to PATH.");
}

// Keeps only the end of the child's error output, so memory stays bounded however
// much it writes. The window is many times larger than the 500 characters reported,
// so a character cut in half at its front never reaches the message.
class ErrorTail
{
public:
    void append(const QByteArray &chunk)
    {
        if (chunk.size() >= window) {
            bytes = chunk.right(window);
            return;
        }
        bytes += chunk;
        if (bytes.size() > 2 * window)
            bytes.remove(0, bytes.size() - window);
    }

    // The last 500 characters of the decoded text with every line end as LF.
    QString text() const
    {
        QString s = CausePicker::decode(bytes);
        s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));

        qsizetype pos = s.size();
        for (int count = 0; pos > 0 && count < error_tail_characters; ++count) {
            --pos;
            if (pos > 0 && s.at(pos).isLowSurrogate() && s.at(pos - 1).isHighSurrogate())
                --pos;
        }
        return s.mid(pos);
    }

private:
    static constexpr qsizetype window = 16 * 1024;
    QByteArray bytes;
};

// Ends the wait for a child that has gone a whole time limit without advancing the
// position it reports; every advance starts the limit again. A slow child that keeps
// advancing runs as long as it needs; a silent, hung or stuck one is stopped. hold()
// stops the count, also against later advances (while the child is paused), and
// restart() starts a fresh one.
class StallGuard
{
public:
    StallGuard(std::chrono::milliseconds limit, const std::function<void()> &on_stall) : limit(limit)
    {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, on_stall);
    }

    // Takes the furthest position reported so far (-1 for none yet).
    void saw(qint64 reported_ms)
    {
        if (reported_ms > furthest_ms) {
            furthest_ms = reported_ms;
            if (!held)
                restart();
        }
    }

    void restart()
    {
        held = false;
        timer.start(limit);
    }
    void hold()
    {
        held = true;
        timer.stop();
    }

private:
    QTimer timer;
    const std::chrono::milliseconds limit;
    qint64 furthest_ms = -1;
    bool held = false;
};

// Hands on a job's progress at most once per progress_interval. A value that comes
// sooner waits for the rest of the interval, and one that comes meanwhile takes its
// place: the latest value wins and none is handed on twice.
class ProgressThrottle
{
public:
    using Progress = QPair<qint64, qint64>;

    explicit ProgressThrottle(std::function<void(const Progress &)> sink) : sink(std::move(sink))
    {
        pending.setSingleShot(true);
        pending.setTimerType(Qt::PreciseTimer);
        QObject::connect(&pending, &QTimer::timeout, [this] { offer(); });
    }

    void update(const Progress &progress)
    {
        latest = progress;
        offer();
    }

    // Hands on a waiting value at once.
    void flush()
    {
        pending.stop();
        if (latest && latest != sent)
            send();
    }

private:
    void offer()
    {
        if (!latest || latest == sent)
            return;
        if (since_sent.isValid()) {
            const qint64 wait_ms = progress_interval.count() - since_sent.elapsed();
            if (wait_ms > 0) {
                if (!pending.isActive())
                    pending.start(int(wait_ms));
                return;
            }
        }
        send();
    }

    void send()
    {
        pending.stop();
        sent = latest;
        since_sent.start();
        sink(*latest);
    }

    const std::function<void(const Progress &)> sink;
    QTimer pending;
    QElapsedTimer since_sent;
    std::optional<Progress> latest;
    std::optional<Progress> sent;
};

void set_platform_start_up(QProcess &process)
{
#if defined(Q_OS_WIN)
    // No console window flashes up for the child.
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *args) {
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_HIDE;
        args->flags |= CREATE_NO_WINDOW;
    });
#elif defined(Q_OS_LINUX)
    // If the application dies, the kernel ends the child with it. The check after
    // prctl covers a parent that died before the request was in place.
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        // A larger error pipe lets a child that writes much text hand it over in
        // fewer, larger reads (best effort: the system may refuse the size).
        fcntl(STDERR_FILENO, F_SETPIPE_SZ, 1 << 20);
    });
#else
    Q_UNUSED(process);
#endif
}

#if defined(Q_OS_WIN)
// The job object that holds every FFmpeg child. Its only handle is this process's
// and is never closed by hand, so the system closes it when the application ends,
// however it ends, and the job's limit then kills whatever still runs in it.
HANDLE children_job()
{
    static const HANDLE job = [] {
        HANDLE handle = CreateJobObjectW(nullptr, nullptr);
        if (!handle)
            return HANDLE(nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!SetInformationJobObject(handle, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
            CloseHandle(handle);
            return HANDLE(nullptr);
        }
        return handle;
    }();
    return job;
}
#endif

// Ties a started child's life to the application's where the system needs to be told
// after the start (on Linux the child asked for it before it became FFmpeg).
void tie_to_application(const QProcess &process)
{
#if defined(Q_OS_WIN)
    const HANDLE job = children_job();
    if (!job)
        return;
    const HANDLE child = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(process.processId()));
    if (!child)
        return;
    // Fails only for a child that has ended already or may not join a job: it then
    // runs as it would without one.
    AssignProcessToJobObject(job, child);
    CloseHandle(child);
#else
    Q_UNUSED(process);
#endif
}

#if defined(Q_OS_WIN)
using NtProcessCall = LONG(NTAPI *)(HANDLE);

NtProcessCall ntdll_call(const char *name)
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll ? reinterpret_cast<NtProcessCall>(GetProcAddress(ntdll, name)) : nullptr;
}

// Suspends or resumes every thread of a process at once.
NtProcessCall suspend_call(bool suspend)
{
    static const NtProcessCall suspend_process = ntdll_call("NtSuspendProcess");
    static const NtProcessCall resume_process = ntdll_call("NtResumeProcess");
    return suspend ? suspend_process : resume_process;
}
#endif

// Stops a running child where it is, or lets a stopped one go on from there. False when
// the system refuses. Only for a child not yet reaped, so its process id is still its own.
bool hold_child(const QProcess &process, bool hold)
{
#if defined(Q_OS_WIN)
    const NtProcessCall call = suspend_call(hold);
    if (!call)
        return false;
    const HANDLE child = OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, DWORD(process.processId()));
    if (!child)
        return false;
    const bool done = call(child) >= 0;
    CloseHandle(child);
    return done;
#elif defined(Q_OS_UNIX)
    // A stopped process still ends at once on SIGKILL (cancel, time-out, the
    // application's death), so none is ever left stopped behind.
    return ::kill(pid_t(process.processId()), hold ? SIGSTOP : SIGCONT) == 0;
#else
    Q_UNUSED(process);
    Q_UNUSED(hold);
    return false;
#endif
}

// One spelling per file, also for a file that does not exist yet (an output): the
// canonical path of an existing file; else its name in the canonical path of its
// folder, so that "./a/../tone.wav", "tone.wav" and the name reached through a linked
// folder are one file before and after it is written; else the clean absolute path.
// Windows file names are one file whatever their letter case.
QString file_key(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    QString key = canonical;
    if (key.isEmpty()) {
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        key = folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : QDir(folder).filePath(info.fileName());
    }
#if defined(Q_OS_WIN)
    return key.toCaseFolded();
#else
    return key;
#endif
}

// A job that did not succeed leaves nothing under its unfinished name: a file there is
// half-written, or left by an earlier run that was killed. Only that name is ever
// removed, never a folder, and never when it is an input of the job.
void remove_unfinished(const EncodingJob &job, const QString &unfinished)
{
    const QFileInfo info(unfinished);
    if (!info.exists() && !info.isSymLink())
        return;
    if (info.isDir() || file_key(unfinished) == file_key(job.input_file))
        return;
    QFile::remove(unfinished);
}

} // namespace

QString EncodingThread::ffmpeg_error_prefix()
{
    return tr("FFmpeg error: ");
}

QString EncodingThread::unknown_error_message()
{
    return tr("Unknown error");
}

QString EncodingThread::cancelled_message()
{
    return tr("Cancelled by user");
}

QString EncodingThread::already_converted_message()
{
    return tr("Skipped: its output file already exists");
}

QString EncodingThread::unfinished_name_taken_message(const QString &unfinished_name)
{
    return tr("Skipped: the file it would write while converting (%1) is also a file of this batch, so it was "
              "left untouched")
        .arg(unfinished_name);
}

QString EncodingThread::output_folder_message(const QString &reason)
{
    return tr("Could not create the output folder: %1").arg(reason);
}

QString EncodingThread::overwrites_input_message()
{
    return tr("Skipped: the output file is also an input file of this batch, so it was left untouched");
}

QString EncodingThread::same_output_message(const QString &earlier_input)
{
    return tr("Skipped: another file of this batch writes the same output (%1)").arg(earlier_input);
}

EncodingThread::EncodingThread(QList<EncodingJob> job_list, QObject *parent)
    : QThread(parent), jobs(std::move(job_list)), time_limit_ms(default_time_limit.count())
{
}

EncodingThread::~EncodingThread()
{
    cancel();
    wait();
}

void EncodingThread::set_time_limit(std::chrono::milliseconds limit)
{
    time_limit_ms = limit.count();
}

std::chrono::milliseconds EncodingThread::time_limit() const
{
    return std::chrono::milliseconds(time_limit_ms.load());
}

bool EncodingThread::can_pause()
{
#if defined(Q_OS_WIN)
    return suspend_call(true) && suspend_call(false);
#elif defined(Q_OS_UNIX)
    return true;
#else
    return false;
#endif
}

void EncodingThread::cancel()
{
    is_cancelled = true;
    QMutexLocker lock(&process_mutex);
    // A batch held between two jobs ends at once.
    unpaused.wakeAll();
    if (QProcess *process = current_process) {
        // The child is only ever touched from its own thread: post the kill there.
        // The record is cleared before the child is destroyed, so it is alive here,
        // and a kill still queued when it is destroyed is dropped with it.
        QMetaObject::invokeMethod(process, [process] { process->kill(); }, Qt::QueuedConnection);
        current_process = nullptr;
    }
}

void EncodingThread::pause()
{
    set_paused(true);
}

void EncodingThread::resume()
{
    set_paused(false);
}

void EncodingThread::set_paused(bool paused)
{
    // A batch that held itself resumes whatever the system can do to a child.
    if (paused && !can_pause())
        return;
    QMutexLocker lock(&process_mutex);
    if (is_paused.exchange(paused) == paused)
        return;
    if (!paused)
        unpaused.wakeAll();
    if (QProcess *process = current_process) {
        // As with a kill, the child is only ever touched from its own thread. The
        // running job brings it to the state asked for last, so pauses and resumes that
        // overtake each other end where the user left them. A call still queued when
        // the child is destroyed is dropped with it.
        QMetaObject::invokeMethod(
            process,
            [this] {
                if (follow_pause)
                    follow_pause();
            },
            Qt::QueuedConnection);
    }
}

void EncodingThread::wait_while_paused()
{
    QMutexLocker lock(&process_mutex);
    while (is_paused && !is_cancelled)
        unpaused.wait(&process_mutex);
}

void EncodingThread::forget_process()
{
    QMutexLocker lock(&process_mutex);
    current_process = nullptr;
    follow_pause = nullptr;
}

void EncodingThread::set_skip_existing(bool skip)
{
    skip_existing = skip;
}

QHash<QString, QString> EncodingThread::prepare_output_folders()
{
    // A folder chosen for the outputs may have gone since (deleted, or its drive
    // unmounted): it is made again, once, before the first job. Where that fails, the
    // jobs that write there fail with the reason without running.
    QHash<QString, QString> failed;
    QSet<QString> seen;
    for (const EncodingJob &job : jobs) {
        const QString folder = QFileInfo(job.output_file).absolutePath();
        const QString key = file_key(folder);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        if (QFileInfo(folder).isDir())
            continue;
        const QString reason = create_folder(folder);
        if (!reason.isEmpty()) {
            failed.insert(key, reason);
            emit output_folder_failed(QDir::toNativeSeparators(folder), reason);
        }
    }
    return failed;
}

void EncodingThread::run()
{
    const int total = int(jobs.size());
    const QHash<QString, QString> folder_failures = prepare_output_folders();
    watch_folders();

    // FFmpeg overwrites without asking, so an output that is another job's input
    // would destroy that input; likewise for the unfinished file each job writes first
    // (and removes when it fails), which must be no input, no output of the batch and
    // no other job's unfinished file.
    // Each job's output and unfinished file, spelt as file_key() spells them.
    struct Keys {
        QString output;
        QString unfinished;
    };
    QList<Keys> keys;
    keys.reserve(total);
    QSet<QString> inputs;
    QSet<QString> outputs;
    // Each unfinished file's key, and the output of the first job that writes it.
    QHash<QString, QString> unfinished_owner;
    for (const EncodingJob &job : jobs) {
        inputs.insert(file_key(job.input_file));
        const Keys &key = keys.emplaceBack(Keys{file_key(job.output_file), file_key(unfinished_path(job.output_file))});
        outputs.insert(key.output);
        if (!unfinished_owner.contains(key.unfinished))
            unfinished_owner.insert(key.unfinished, key.output);
    }
    // For the same reason two jobs that write one output would leave only the later
    // result: the first job of the batch that names an output keeps it.
    QHash<QString, int> first_writer;

    for (int index = 0; index < total; ++index) {
        wait_while_paused();
        if (is_cancelled)
            break;
        const EncodingJob &job = jobs.at(index);
        const QScopedValueRollback<int> numbered(running_job, index + 1);
        emit job_started(index + 1, total, QFileInfo(job.input_file).fileName());

        const QString &output = keys.at(index).output;
        const QString &unfinished_key = keys.at(index).unfinished;
        const auto writer = first_writer.constFind(output);
        // A job that is not run: why, and whether that is a success (its output is
        // there from an earlier run).
        QString skip;
        bool skip_succeeds = false;
        if (inputs.contains(output)) {
            skip = overwrites_input_message();
        } else if (writer != first_writer.cend()) {
            skip = same_output_message(jobs.at(*writer).input_file);
        } else {
            first_writer.insert(output, index);
            if (inputs.contains(unfinished_key) || outputs.contains(unfinished_key)
                || unfinished_owner.value(unfinished_key) != output) {
                skip = unfinished_name_taken_message(QFileInfo(unfinished_path(job.output_file)).fileName());
            } else if (skip_existing && QFileInfo(job.output_file).isFile()
                       && !QFileInfo::exists(unfinished_path(job.output_file))) {
                // An unfinished file beside the output: that run was interrupted, and
                // the output there is an older one.
                skip = already_converted_message();
                skip_succeeds = true;
            }
        }

        JobResult result;
        if (!skip.isEmpty()) {
            result = {skip_succeeds ? JobKind::already_converted : JobKind::not_run, skip, QString()};
        } else {
            const auto folder_failure =
                folder_failures.isEmpty()
                    ? folder_failures.cend()
                    : folder_failures.constFind(file_key(QFileInfo(job.output_file).absolutePath()));
            if (folder_failure != folder_failures.cend())
                result = {JobKind::failed, output_folder_message(*folder_failure), QString()};
            else
                result = encode_until_done(job, index + 1, total);
        }
        if (result.kind != JobKind::converted && result.kind != JobKind::cancelled
            && result.kind != JobKind::already_converted && result.cause.isEmpty())
            result.cause = BatchOutcome::reason(job, result.message);
        const int completed = ++completed_jobs;
        if (result.skipped())
            emit job_skipped(completed);
        emit job_finished(completed, result);
        emit job_complete(job.output_file, result.success(), result.message, completed);
    }
    emit all_complete();
}

void EncodingThread::watch_folders()
{
    // Where each folder of the batch is now, to tell later whether it is still there:
    // a drive that goes away mid-batch leaves an empty folder of the disk above in its
    // place, or none at all.
    for (const EncodingJob &job : jobs) {
        for (const QString &folder : {QFileInfo(job.output_file).absolutePath(), QFileInfo(job.input_file).absolutePath()}) {
            const QString key = file_key(folder);
            if (places.contains(key))
                continue;
            if (const std::optional<FolderPlace> place = FolderPlace::of(folder))
                places.insert(key, *place);
        }
    }
}

std::optional<BatchHold> EncodingThread::unreachable_folder(const EncodingJob &job)
{
    for (const QString &folder : {QFileInfo(job.output_file).absolutePath(), QFileInfo(job.input_file).absolutePath()}) {
        const auto place = places.find(file_key(folder));
        if (place != places.end() && !FolderPlace::still_reachable(folder, *place))
            return BatchHold{BatchHold::Kind::folder_unreachable, QDir::toNativeSeparators(folder)};
    }
    return std::nullopt;
}

bool EncodingThread::hold_batch(int current, const BatchHold &hold)
{
    {
        QMutexLocker lock(&process_mutex);
        if (is_cancelled)
            return false;
        is_paused = true;
    }
    emit batch_held(current, hold);
    wait_while_paused();
    return !is_cancelled;
}

JobResult EncodingThread::encode_until_done(const EncodingJob &job, int current, int total)
{
    // A job whose file cannot be written or read now holds the batch: every later job
    // would fail the same way. After "Resume" it runs again from its beginning, as
    // often as it is held.
    for (bool again = false;; again = true) {
        if (again)
            emit job_started(current, total, QFileInfo(job.input_file).fileName());
        std::optional<BatchHold> hold = unreachable_folder(job);
        JobResult result;
        if (!hold) {
            CausePicker::SystemError error = CausePicker::SystemError::none;
            result = encode_job(job, &error);
            if (result.kind != JobKind::failed)
                return result;
            hold = unreachable_folder(job);
            if (!hold && error == CausePicker::SystemError::no_space)
                hold = BatchHold{BatchHold::Kind::disk_full,
                                 QDir::toNativeSeparators(QFileInfo(job.output_file).absolutePath())};
            if (!hold)
                return result;
        }
        if (!hold_batch(current, *hold))
            return {JobKind::cancelled, cancelled_message(), QString()};
    }
}

QString EncodingThread::move_into_place(const QString &unfinished, const QString &output, JobResult *result)
{
    bool in_use = false;
    QString reason = replace_file(unfinished, output, &in_use);
    // A program that holds the older output open (a player) mostly lets go of it soon.
    QDeadlineTimer patience(in_use_patience);
    while (in_use && !patience.hasExpired() && !is_cancelled) {
        QThread::msleep(in_use_retry_interval.count());
        reason = replace_file(unfinished, output, &in_use);
    }
    // Else the batch waits for the user to close it; the conversion is kept meanwhile.
    while (in_use && running_job > 0) {
        if (!hold_batch(running_job, {BatchHold::Kind::file_in_use, QFileInfo(output).fileName()})) {
            *result = {JobKind::cancelled, cancelled_message(), QString()};
            return QString();
        }
        reason = replace_file(unfinished, output, &in_use);
    }
    return reason;
}

QPair<bool, QString> EncodingThread::encode_file(const EncodingJob &job)
{
    const JobResult result = encode_job(job);
    return {result.success(), result.message};
}

JobResult EncodingThread::encode_job(const EncodingJob &job, CausePicker::SystemError *error)
{
    // FFmpeg writes the unfinished file; the argument list is otherwise exactly the
    // job's, whose last element is the output.
    const QString unfinished = unfinished_path(job.output_file);
    JobResult result;
    try {
        QStringList args = build_command(job);
        args.last() = unfinished;
        result = run_child(args, error);
        // Decided by the result itself, never by the cancel flag read again: a cancel
        // that comes the moment FFmpeg exits 0 either made this job "Cancelled by user"
        // or came too late to, and the result takes the output's name or not with that.
        if (result.kind == JobKind::converted) {
            const QString reason = move_into_place(unfinished, job.output_file, &result);
            if (!reason.isEmpty())
                result = {JobKind::failed, tr("Could not save the converted file under its name: %1").arg(reason),
                          QString()};
        }
    } catch (const std::exception &e) {
        // The child's record has been cleared by the unwinding of run_child.
        result = {JobKind::failed, QString::fromLocal8Bit(e.what()), QString()};
    } catch (...) {
        result = {JobKind::failed, unknown_error_message(), QString()};
    }
    if (result.kind != JobKind::converted)
        remove_unfinished(job, unfinished);
    return result;
}

JobResult EncodingThread::run_child(const QStringList &args, CausePicker::SystemError *error)
{
    const QString program = find_program(args.first());
    if (program.isEmpty())
        return {JobKind::failed, not_found_message(), QString()};

    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(args.mid(1));
    // FFmpeg must never touch the terminal the application may have been started
    // from: in a background job that stops it with SIGTTOU.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    set_platform_start_up(*process);

    // Clears the record, and the pause handling that uses the locals below, before the
    // child is destroyed (declared after it).
    struct Forget {
        EncodingThread *self;
        ~Forget() { self->forget_process(); }
    } forget{this};

    ErrorTail tail;
    CausePicker cause;
    ProgressParser progress;
    QEventLoop loop;
    bool timed_out = false;
    StallGuard guard(time_limit(), [&] {
        timed_out = true;
        loop.quit();
    });
    // Reported only for a job of the batch, between its job_started and job_complete.
    const int current = running_job;
    ProgressThrottle throttle([this, current](const ProgressThrottle::Progress &p) {
        emit job_progress(current, p.first, p.second);
    });

    const auto read_error_output = [&] {
        const QByteArray chunk = process->readAllStandardError();
        tail.append(chunk);
        cause.feed(chunk);
        progress.feed(chunk);
        if (current > 0 && (progress.reported_ms() >= 0 || progress.duration_ms() >= 0))
            throttle.update({progress.position_ms(), progress.duration_ms()});
    };
    QObject::connect(process.get(), &QProcess::readyReadStandardError, process.get(), [&] {
        read_error_output();
        guard.saw(progress.reported_ms());
    });
    QObject::connect(process.get(), &QProcess::finished, &loop, &QEventLoop::quit);

    // Whether this job's child is stopped now. A stopped child reports nothing, so the
    // stall guard is held meanwhile and starts a full limit again on resume. After a
    // cancel the child is left as it is: the kill ends it, stopped or not.
    bool child_stopped = false;
    follow_pause = [&] {
        const bool hold = is_paused;
        if (is_cancelled || hold == child_stopped || process->state() != QProcess::Running)
            return;
        if (!hold_child(*process, hold))
            return;
        child_stopped = hold;
        if (hold)
            guard.hold();
        else
            guard.restart();
    };

    {
        QMutexLocker lock(&process_mutex);
        current_process = process.get();
    }

    process->start(QIODevice::ReadOnly);
    if (!process->waitForStarted(-1)) {
        if (process->error() == QProcess::FailedToStart && find_program(args.first()).isEmpty())
            return {JobKind::failed, not_found_message(), QString()};
        return {JobKind::failed, process->errorString(), QString()};
    }
    tie_to_application(*process);

    // A cancel that came before the record was set found nothing to kill.
    if (is_cancelled)
        process->kill();

    guard.restart();
    // Likewise a pause that came before the record was set.
    follow_pause();
    if (process->state() != QProcess::NotRunning)
        loop.exec();
    guard.hold();

    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(-1);
    }
    read_error_output();

    if (is_cancelled)
        return {JobKind::cancelled, cancelled_message(), QString()};
    // The last position reached, if it is still waiting, before the job's end.
    throttle.flush();
    if (timed_out)
        return {JobKind::timed_out, tr("Encoding timed out (over 1 hour)"), QString()};
    if (process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0)
        return {JobKind::converted, tr("Success"), QString()};

    const QString text = tail.text();
    if (error)
        *error = cause.system_error();
    // FFmpeg names the input and the file it writes as they were given to it.
    return {JobKind::failed, ffmpeg_error_prefix() + (text.isEmpty() ? unknown_error_message() : text),
            cause.cause({args.value(args.indexOf(QStringLiteral("-i")) + 1), args.last()})};
}
