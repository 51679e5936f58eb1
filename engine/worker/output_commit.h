// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/results/job_result.h"

#include <QString>

#include <functional>

class RunControl;

// Puts a finished conversion in its output's place, or clears away what a job that
// did not succeed left. FFmpeg writes the unfinished file (unfinished_path()); only a
// complete result is moved over the output's name, so that an older file there
// survives any other end.
class OutputCommit
{
public:
    // Holds the batch while another program holds the older output (named) open;
    // false when the batch was cancelled meanwhile.
    using WaitUntilFree = std::function<bool(const QString &output)>;

    // `wait_until_free` is null for a job run outside a batch: it then fails instead of
    // waiting.
    OutputCommit(const RunControl &control, WaitUntilFree wait_until_free);

    // Moves the unfinished file over the output's name: its data on disk, the rename,
    // the folder on disk. While another program holds the older output open (a player
    // mostly lets go of it soon) the move is tried again for a few seconds, then the
    // batch waits. Returns `converted` when the file has its name, a failure with the
    // system's reason when it could not take it, or the job's cancel when the batch
    // was cancelled while it waited.
    JobResult move_into_place(const QString &unfinished, const QString &output, const JobResult &converted) const;

    // A job that did not succeed leaves nothing under its unfinished name: a file there
    // is half-written, or left by an earlier run that was killed. Only that name is
    // ever removed, never a folder, and never when it is the job's input.
    static void remove_unfinished(const QString &unfinished, const QString &input);

private:
    const RunControl &control;
    const WaitUntilFree wait_until_free;
};
