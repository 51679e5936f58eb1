// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/probe/media_probe.h"

#include "engine/ffmpeg/child_control.h"
#include "engine/files/media_files.h"
#include "engine/ffmpeg/program_lookup.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTimer>

#include <utility>

namespace {

// Starts ffprobe on `path` as every child is started (child_control), with nothing
// to read: it must never touch the terminal the application may have been started
// from.
void start_ffprobe(QProcess &process, const QString &ffprobe, const QString &path)
{
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProgram(ffprobe);
    process.setArguments(ProbeResult::ffprobe_arguments(path));
    child_control::start(process);
}

// What a finished ffprobe run says of `path`.
ProbeResult result_of(QProcess &process, const QString &path)
{
    return ProbeResult::from_ffprobe(path, process.exitStatus() == QProcess::CrashExit, process.exitCode(),
                                     process.readAllStandardOutput(), process.readAllStandardError());
}

} // namespace

// The queue and the ffprobe children, on the prober's thread: every member is used only
// there. The children are the thread's worker's, and end with the thread.
class ProbeRunner
{
public:
    explicit ProbeRunner(BackgroundThread &background, MediaProbe &probe) : background(background), probe(probe) {}

    void add(int round, const QStringList &paths)
    {
        for (const QString &path : paths)
            pending.append({path, round});
        latest = round;
        start_more();
    }

    void cancel(int round)
    {
        latest = round;
        pending.clear();
        for (QProcess *process : std::as_const(running))
            stop(process);
        running.clear();
    }

    // The prober is going: every child is stopped and gone before the thread ends.
    void finish_all()
    {
        cancel(latest);
        for (QProcess *process : std::as_const(stopping)) {
            process->waitForFinished(5000);
            delete process;
        }
        stopping.clear();
    }

private:
    struct Entry {
        QString path;
        int round = 0;
    };

    QObject *context() const { return background.worker(); }

    void start_more()
    {
        if (running.size() < MediaProbe::at_once && !pending.isEmpty()) {
            const QString ffprobe = find_program(QStringLiteral("ffprobe"));
            // Without it nothing can be told about any of them.
            if (ffprobe.isEmpty())
                pending.clear();
            while (running.size() < MediaProbe::at_once && !pending.isEmpty())
                start(ffprobe, pending.takeFirst());
        }
        if (running.isEmpty() && pending.isEmpty()) {
            MediaProbe *to = &probe;
            background.answer(latest, [to] { emit to->all_probed(); });
        }
    }

    void start(const QString &ffprobe, const Entry &entry)
    {
        // ffprobe would wait at the open of a FIFO until something writes to it.
        if (is_special_file(entry.path)) {
            MediaProbe *to = &probe;
            background.answer(entry.round, [to, path = entry.path] {
                emit to->probed(path, ProbeResult::not_a_regular_file());
            });
            return;
        }
        auto *process = new QProcess(context());
        running.append(process);
        auto *limit = new QTimer(process);
        limit->setSingleShot(true);
        QObject::connect(limit, &QTimer::timeout, context(), [this, process, entry] {
            ProbeResult late;
            late.reason = ProbeResult::tr("ffprobe took too long");
            end(process, entry, late);
        });
        QObject::connect(process, &QProcess::finished, context(),
                         [this, process, entry] { end(process, entry, result_of(*process, entry.path)); });
        QObject::connect(process, &QProcess::errorOccurred, context(),
                         [this, process, entry](QProcess::ProcessError error) {
                             if (error != QProcess::FailedToStart)
                                 return;
                             ProbeResult none;
                             none.reason = process->errorString();
                             end(process, entry, none);
                         });
        limit->start(MediaProbe::time_limit_ms);
        start_ffprobe(*process, ffprobe, entry.path);
    }

    // Stops a child of no more use; it is deleted once it has ended.
    void stop(QProcess *process)
    {
        process->disconnect(context());
        if (process->state() == QProcess::NotRunning) {
            process->deleteLater();
            return;
        }
        stopping.append(process);
        QObject::connect(process, &QProcess::finished, context(), [this, process] {
            stopping.removeOne(process);
            process->deleteLater();
        });
        process->kill();
    }

    // The run of `process` is over: its result goes out and the next file starts.
    void end(QProcess *process, const Entry &entry, const ProbeResult &result)
    {
        if (!running.removeOne(process))
            return;
        stop(process);
        MediaProbe *to = &probe;
        background.answer(entry.round, [to, path = entry.path, result] { emit to->probed(path, result); });
        start_more();
    }

    BackgroundThread &background;
    MediaProbe &probe;
    QList<Entry> pending;
    QList<QProcess *> running;
    // Killed, not yet ended.
    QList<QProcess *> stopping;
    int latest = 0;
};

MediaProbe::MediaProbe(QObject *parent)
    : QObject(parent), runner(std::make_unique<ProbeRunner>(background, *this))
{
    qRegisterMetaType<ProbeResult>();
}

// The children end on the runner's thread, then the thread ends (background is the
// last member), then the runner, which no longer runs anywhere.
MediaProbe::~MediaProbe()
{
    ProbeRunner *target = runner.get();
    background.run([target] { target->finish_all(); });
}

void MediaProbe::probe(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    ProbeRunner *target = runner.get();
    const int now = background.round();
    background.run([target, now, paths] { target->add(now, paths); });
}

void MediaProbe::cancel()
{
    ProbeRunner *target = runner.get();
    const int next = background.cancel();
    background.run([target, next] { target->cancel(next); });
}

ProbeResult probe_and_wait(const QString &path, const std::function<bool()> &stop)
{
    // ffprobe would wait at the open of a FIFO until something writes to it.
    if (is_special_file(path))
        return ProbeResult::not_a_regular_file();
    ProbeResult result;
    const QString ffprobe = find_program(QStringLiteral("ffprobe"));
    if (ffprobe.isEmpty()) {
        result.reason = ProbeResult::tr("ffprobe not found");
        return result;
    }
    QProcess process;
    start_ffprobe(process, ffprobe, path);
    if (!process.waitForStarted(-1)) {
        result.reason = process.errorString();
        return result;
    }
    // Asked now and then whether to stop, so that a cancel is heard.
    constexpr int poll_ms = 50;
    const QDeadlineTimer limit(MediaProbe::time_limit_ms);
    while (!process.waitForFinished(poll_ms) && process.state() != QProcess::NotRunning) {
        const bool stopped = stop && stop();
        if (stopped || limit.hasExpired()) {
            process.kill();
            process.waitForFinished(-1);
            if (!stopped)
                result.reason = ProbeResult::tr("ffprobe took too long");
            return result;
        }
    }
    return result_of(process, path);
}
