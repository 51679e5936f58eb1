// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ffmpeg/ffmpeg_words.h"
#include "engine/results/job_result.h"

#include <QStringList>

#include <chrono>
#include <functional>

class RunControl;

// How one FFmpeg child ended: the job's result (converted, failed, timed out or
// cancelled, with the message and the cause FFmpeg named), and the kind of system
// error it named, where the batch acts on it.
struct FfmpegEnd {
    JobResult result;
    ffmpeg_words::SystemError system_error = ffmpeg_words::SystemError::none;
    // The input's duration as FFmpeg read it, or -1 when unknown.
    qint64 input_duration_ms = -1;
};

// One FFmpeg child, run to its end in the calling thread: started with its console
// hidden and tied to the application's life, its error output read as it comes (the
// bounded tail for the message, the cause picker, the progress parser), its progress
// handed on paced, stopped and continued as `control` asks, killed on a cancel or when
// it stalls. A child that goes the stall limit without advancing the position it
// reports (from its start, until its first report) is killed as stalled; time paused
// does not count. Exit status 0 is a conversion only when FFmpeg did not say it failed
// to write its output to the end (CausePicker::write_failed()); a child ended by a
// signal is told so, by the signal's name.
class FfmpegRun
{
public:
    // Position and duration in milliseconds; the duration is -1 while unknown.
    using ProgressSink = std::function<void(qint64 position_ms, qint64 duration_ms)>;

    // `progress` may be null: nothing is reported.
    FfmpegRun(RunControl &control, std::chrono::milliseconds stall_limit, ProgressSink progress = {});

    // Runs FFmpeg with `args`: the program's name first (found on the search path),
    // then its arguments, of which the one after "-i" is the input and the last the
    // file it writes. Standard input and output are the null device.
    FfmpegEnd run(const QStringList &args);

private:
    RunControl &control;
    const std::chrono::milliseconds stall_limit;
    const ProgressSink progress;
};
