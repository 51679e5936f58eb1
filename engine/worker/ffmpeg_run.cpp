// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/worker/ffmpeg_run.h"

#include "engine/ffmpeg/cause_picker.h"
#include "engine/ffmpeg/child_control.h"
#include "engine/ffmpeg/error_tail.h"
#include "engine/results/job_messages.h"
#include "engine/ffmpeg/program_lookup.h"
#include "engine/ffmpeg/progress_parser.h"
#include "engine/worker/run_control.h"
#include "engine/common/update_pacer.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

// The shortest time between two progress reports of a child.
constexpr int progress_interval_ms = 100;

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

// The input and the output FFmpeg names as they were given to it.
QStringList own_paths(const QStringList &args)
{
    return {args.value(args.indexOf(QStringLiteral("-i")) + 1), args.last()};
}

} // namespace

FfmpegRun::FfmpegRun(RunControl &control, std::chrono::milliseconds stall_limit, ProgressSink progress)
    : control(control), stall_limit(stall_limit), progress(std::move(progress))
{
}

FfmpegEnd FfmpegRun::run(const QStringList &args)
{
    const QString program = find_program(args.first());
    if (program.isEmpty())
        return {{JobKind::failed, job_messages::not_found(), QString()}};

    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(args.mid(1));
    // FFmpeg must never touch the terminal the application may have been started
    // from: in a background job that stops it with SIGTTOU.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());

    // Clears the record, and the pause handling that uses the locals below, before the
    // child is destroyed (declared after it).
    struct Detach {
        RunControl &control;
        QProcess *process;
        ~Detach() { control.detach(process); }
    } detach{control, process.get()};

    ErrorTail tail;
    CausePicker cause;
    ProgressParser parser;
    QEventLoop loop;
    bool timed_out = false;
    StallGuard guard(stall_limit, [&] {
        timed_out = true;
        loop.quit();
    });
    // The latest progress, handed on paced; the latest value wins and none goes out
    // twice.
    using Progress = std::pair<qint64, qint64>;
    std::optional<Progress> latest;
    std::optional<Progress> sent;
    UpdatePacer pacer(progress_interval_ms, [&] {
        if (latest && latest != sent) {
            sent = latest;
            progress(latest->first, latest->second);
        }
    });

    const auto read_error_output = [&] {
        const QByteArray chunk = process->readAllStandardError();
        tail.append(chunk);
        cause.feed(chunk);
        parser.feed(chunk);
        if (progress && (parser.reported_ms() >= 0 || parser.duration_ms() >= 0)) {
            latest = Progress{parser.position_ms(), parser.duration_ms()};
            if (latest != sent)
                pacer.request();
        }
    };
    QObject::connect(process.get(), &QProcess::readyReadStandardError, process.get(), [&] {
        read_error_output();
        guard.saw(parser.reported_ms());
    });
    QObject::connect(process.get(), &QProcess::finished, &loop, &QEventLoop::quit);

    // Whether the child is stopped now. A stopped child reports nothing, so the stall
    // guard is held meanwhile and starts a full limit again on resume. After a cancel
    // the child is left as it is: the kill ends it, stopped or not.
    bool child_stopped = false;
    const auto follow_pause = [&] {
        const bool stop = control.paused();
        if (control.cancelled() || stop == child_stopped || process->state() != QProcess::Running)
            return;
        if (!child_control::stop(*process, stop))
            return;
        child_stopped = stop;
        if (stop)
            guard.hold();
        else
            guard.restart();
    };
    control.attach(process.get(), follow_pause);

    child_control::start(*process, QIODevice::ReadOnly);
    if (!process->waitForStarted(-1)) {
        if (process->error() == QProcess::FailedToStart && find_program(args.first()).isEmpty())
            return {{JobKind::failed, job_messages::not_found(), QString()}};
        return {{JobKind::failed, process->errorString(), QString()}};
    }

    // A cancel that came before the record was set found nothing to kill.
    if (control.cancelled())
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

    if (control.cancelled())
        return {{JobKind::cancelled, job_messages::cancelled(), QString()}};
    // The last position reached, if it is still waiting, before the job's end.
    pacer.flush();
    if (timed_out)
        return {{JobKind::timed_out, job_messages::timed_out(), QString()}};
    if (process->exitStatus() == QProcess::CrashExit) {
        // Its error output then ends in its banner or its statistics: no cause.
        return {{JobKind::failed, job_messages::ffmpeg_error(tail.text()),
                 child_control::crash_message(process->exitCode())},
                ffmpeg_words::SystemError::none, parser.duration_ms()};
    }
    // FFmpeg may exit with 0 although it could not write the end of its output.
    if (process->exitCode() == 0 && !cause.write_failed())
        return {{JobKind::converted, job_messages::success(), QString()}, ffmpeg_words::SystemError::none,
                parser.duration_ms()};

    // FFmpeg names the input and the file it writes as they were given to it.
    int named = -1;
    JobResult failed{JobKind::failed, job_messages::ffmpeg_error(tail.text()), cause.cause(own_paths(args), &named)};
    failed.about_input = named == 0;
    return {failed, cause.system_error(), parser.duration_ms()};
}
