// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/encoding_thread.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>

#include <exception>
#include <memory>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#elif defined(Q_OS_LINUX)
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace {

constexpr std::chrono::milliseconds default_time_limit = std::chrono::hours(1);
constexpr int error_tail_characters = 500;

QString not_found_message()
{
    return QStringLiteral("FFmpeg not found. Please install FFmpeg and add it to PATH.");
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
        QStringDecoder decode(QStringDecoder::System);
        QString s = decode(bytes);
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

// One spelling per file, also for a file that does not exist yet (an output): the
// canonical path of an existing file; else its name in the canonical path of its
// folder, so that "./a/../tone.wav", "tone.wav" and the name reached through a linked
// folder are one file before and after it is written; else the clean absolute path.
QString file_key(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        return QDir(folder).filePath(info.fileName());
    return QDir::cleanPath(info.absoluteFilePath());
}

} // namespace

QString EncodingThread::overwrites_input_message()
{
    return QStringLiteral("Skipped: the output file is also an input file of this batch, so it was left untouched");
}

QString EncodingThread::same_output_message(const QString &earlier_input)
{
    return QStringLiteral("Skipped: another file of this batch writes the same output (") + earlier_input
           + QLatin1Char(')');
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

void EncodingThread::cancel()
{
    is_cancelled = true;
    QMutexLocker lock(&process_mutex);
    if (QProcess *process = current_process) {
        // The child is only ever touched from its own thread: post the kill there.
        // The record is cleared before the child is destroyed, so it is alive here,
        // and a kill still queued when it is destroyed is dropped with it.
        QMetaObject::invokeMethod(process, [process] { process->kill(); }, Qt::QueuedConnection);
        current_process = nullptr;
    }
}

void EncodingThread::forget_process()
{
    QMutexLocker lock(&process_mutex);
    current_process = nullptr;
}

void EncodingThread::run()
{
    const int total = int(jobs.size());

    // FFmpeg overwrites without asking, so an output that is another job's input
    // would destroy that input.
    QSet<QString> inputs;
    for (const EncodingJob &job : jobs)
        inputs.insert(file_key(job.input_file));
    // For the same reason two jobs that write one output would leave only the later
    // result: the first job of the batch that names an output keeps it.
    QHash<QString, int> first_writer;

    for (int index = 0; index < total; ++index) {
        if (is_cancelled)
            break;
        const EncodingJob &job = jobs.at(index);
        emit job_started(index + 1, total, QFileInfo(job.input_file).fileName());

        const QString output = file_key(job.output_file);
        const auto writer = first_writer.constFind(output);
        QString skip;
        if (inputs.contains(output))
            skip = overwrites_input_message();
        else if (writer != first_writer.cend())
            skip = same_output_message(jobs.at(*writer).input_file);
        else
            first_writer.insert(output, index);

        const auto result = skip.isEmpty() ? encode_file(job) : QPair<bool, QString>(false, skip);
        const int completed = ++completed_jobs;
        if (!skip.isEmpty())
            emit job_skipped(completed);
        emit job_complete(job.output_file, result.first, result.second, completed);
    }
    emit all_complete();
}

QPair<bool, QString> EncodingThread::encode_file(const EncodingJob &job)
{
    try {
        return run_child(build_command(job));
    } catch (const std::exception &e) {
        // The child's record has been cleared by the unwinding of run_child.
        return {false, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {false, QStringLiteral("Unknown error")};
    }
}

QPair<bool, QString> EncodingThread::run_child(const QStringList &args)
{
    const QString program = QStandardPaths::findExecutable(args.first());
    if (program.isEmpty())
        return {false, not_found_message()};

    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(args.mid(1));
    // FFmpeg must never touch the terminal the application may have been started
    // from: in a background job that stops it with SIGTTOU.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    set_platform_start_up(*process);

    // Clears the record before the child is destroyed (declared after it).
    struct Forget {
        EncodingThread *self;
        ~Forget() { self->forget_process(); }
    } forget{this};

    ErrorTail tail;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timed_out = false;

    QObject::connect(process.get(), &QProcess::readyReadStandardError, process.get(),
                     [&] { tail.append(process->readAllStandardError()); });
    QObject::connect(process.get(), &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timed_out = true;
        loop.quit();
    });

    {
        QMutexLocker lock(&process_mutex);
        current_process = process.get();
    }

    process->start(QIODevice::ReadOnly);
    if (!process->waitForStarted(-1)) {
        if (process->error() == QProcess::FailedToStart && QStandardPaths::findExecutable(args.first()).isEmpty())
            return {false, not_found_message()};
        return {false, process->errorString()};
    }
    tie_to_application(*process);

    // A cancel that came before the record was set found nothing to kill.
    if (is_cancelled)
        process->kill();

    deadline.start(time_limit());
    if (process->state() != QProcess::NotRunning)
        loop.exec();
    deadline.stop();

    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(-1);
    }
    tail.append(process->readAllStandardError());

    if (is_cancelled)
        return {false, QStringLiteral("Cancelled by user")};
    if (timed_out)
        return {false, QStringLiteral("Encoding timed out (over 1 hour)")};
    if (process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0)
        return {true, QStringLiteral("Success")};

    const QString text = tail.text();
    return {false, QStringLiteral("FFmpeg error: ") + (text.isEmpty() ? QStringLiteral("Unknown error") : text)};
}
