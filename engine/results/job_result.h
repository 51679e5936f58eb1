// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

// How one job of a batch ended.
enum class JobKind {
    // FFmpeg converted the file and the result has its output's name.
    converted,
    // FFmpeg failed, could not be started, or the result could not be saved.
    failed,
    // FFmpeg stopped making progress for longer than the time limit.
    timed_out,
    // Stopped by a cancel while it ran.
    cancelled,
    // Not run, because it would have overwritten a file of its batch (an input, an
    // earlier job's output, or through its unfinished file).
    not_run,
    // Not run, because its output is there from an earlier run and the batch skips
    // files already converted.
    already_converted,
};

// The end of one job as the worker reports it beside job_complete.
struct JobResult {
    JobKind kind = JobKind::failed;
    // Exactly the message job_complete carries.
    QString message;
    // On one line, what went wrong, for the user: FFmpeg's words that name the cause
    // (without its component prefix and the job's paths), or the worker's own reason.
    // Empty when the job was converted or cancelled.
    QString cause;
    // The cause is about the job's input (FFmpeg named it, or the input is no regular
    // file), not about the file it writes: the end of a batch names the input then.
    bool about_input = false;
    // For a job that kept all it could of its input: what it kept and what it left out
    // (StreamPlan::words()). Empty otherwise.
    QString kept;
    // Further lines for the log about the job: what FFmpeg refused to keep, a date
    // that could not be set.
    QStringList notes;

    // Whether job_complete reports the job as a success.
    bool success() const { return kind == JobKind::converted || kind == JobKind::already_converted; }
    // Whether the job was left out without running FFmpeg.
    bool skipped() const { return kind == JobKind::not_run || kind == JobKind::already_converted; }
};

Q_DECLARE_METATYPE(JobResult)
