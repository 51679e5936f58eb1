// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/job/encoding_job.h"
#include "engine/results/job_result.h"
#include "engine/files/output_check.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The batch's pre-pass, made once before its first job, and each job's decision at
// its turn whether it runs. FFmpeg overwrites without asking, so an output that is
// another job's input would destroy that input; likewise for the unfinished file each
// job writes first (and removes when it fails), which must be no input, no output of
// the batch and no other job's unfinished file; and two jobs that write one output
// would leave only the later result, so the first job that names an output keeps it.
// Files are told apart by file_key(). Not thread-safe: the batch's lanes use it one at a
// time, under the mutex of their turns.
class BatchPlan
{
public:
    // `skip_existing`: a job whose output exists already is left out, as a result of
    // an earlier run, unless its unfinished file beside it says that run was
    // interrupted. `problems`: the jobs a check before the batch (check_outputs())
    // found cannot be written as planned; they are not run.
    BatchPlan(const QList<EncodingJob> &jobs, bool skip_existing, const QList<OutputProblem> &problems = {});

    // At job `index`'s turn (each job once, in order): the end of a job that is not
    // run (not_run or already_converted), or none for a job to run.
    std::optional<JobResult> decide(int index);

    // Makes the output folder of job `index` (and the folders above it) where it is
    // missing, when its output is about to be written, so that only folders that get
    // an output are made: gone since it was chosen, or one of the folders' layout.
    // Calls `failed` once for each folder (in native form) that could not be made, with
    // the system's reason; that job and every later one that writes there fail with
    // the reason (returned), without running.
    std::optional<JobResult> make_output_folder(
        int index, const std::function<void(const QString &folder, const QString &reason)> &failed);

private:
    // Each job's output and unfinished file, by file_key(), and the unfinished file's
    // path (within the name limit of its folder's file system).
    struct Keys {
        QString output;
        QString unfinished;
        QString unfinished_path;
    };

    const QList<EncodingJob> &jobs;
    const bool skip_existing;
    QList<Keys> keys;
    QSet<QString> inputs;
    QSet<QString> outputs;
    // Each unfinished file's key, and the output of the first job that writes it.
    QHash<QString, QString> unfinished_owner;
    // Each output's key, and the index of the first job that writes it, so far.
    QHash<QString, int> first_writer;
    // The name limit of each output folder's file system, by the folder's key.
    QHash<QString, int> name_limits;
    // The output folders that could not be made, by key, with the reason.
    QHash<QString, QString> folder_failures;
    // The jobs found not to be written as planned, by index.
    QHash<int, OutputProblem> refused;
};
