// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/worker/batch_plan.h"

#include "engine/results/job_messages.h"
#include "engine/files/name_limit.h"
#include "engine/files/output_files.h"

#include <QDir>
#include <QFileInfo>

// Gathers the keys of all inputs, outputs and unfinished files before any job is decided, so
// decide() can refuse job 0 for overwriting the input of job 5. decide() then adds to what it
// knows as jobs take their turns, while make_output_folder() looks at the disk again at each call.
// The job list is held by reference and must outlive the plan.
BatchPlan::BatchPlan(const QList<EncodingJob> &jobs, bool skip_existing, const QList<OutputProblem> &problems)
    : jobs(jobs), skip_existing(skip_existing)
{
    for (const OutputProblem &problem : problems)
        refused.insert(problem.job, problem);
    keys.reserve(jobs.size());
    for (const EncodingJob &job : jobs) {
        inputs.insert(file_key(job.input_file));
        const QString folder = QFileInfo(job.output_file).absolutePath();
        const QString folder_key = file_key(folder);
        // Looked up once per folder: a thousand outputs in one folder ask its file system once.
        auto limit = name_limits.constFind(folder_key);
        if (limit == name_limits.cend())
            limit = name_limits.insert(folder_key, name_limit(folder));
        const QString unfinished = unfinished_path(job.output_file, *limit);
        const Keys &key = keys.emplaceBack(Keys{file_key(job.output_file), file_key(unfinished), unfinished});
        outputs.insert(key.output);
        // Jobs with the same output share this entry; decide() tells them apart through
        // first_writer.
        if (!unfinished_owner.contains(key.unfinished))
            unfinished_owner.insert(key.unfinished, key.output);
    }
}

// A second call for the same index would find the job's own entry in first_writer and refuse it as
// a duplicate.
std::optional<JobResult> BatchPlan::decide(int index)
{
    const EncodingJob &job = jobs.at(index);
    const QString &output = keys.at(index).output;
    const QString &unfinished = keys.at(index).unfinished;
    // Said once in the entry: "Not run: <reason>", the log's "Skipped: <reason>".
    const auto not_run = [](const QString &reason) {
        return JobResult{JobKind::not_run, job_messages::skipped(reason), reason};
    };

    // Comes before the output is claimed, so a later job with the same output can still run.
    if (const auto problem = refused.constFind(index); problem != refused.cend())
        return JobResult{JobKind::not_run, problem->message(), problem->reason};
    if (inputs.contains(output))
        return not_run(job_messages::overwrites_input_reason());
    if (const auto writer = first_writer.constFind(output); writer != first_writer.cend())
        return not_run(job_messages::same_output_reason(jobs.at(*writer).input_file));
    // Claimed before the checks below: a job they turn away still keeps later jobs off its output.
    first_writer.insert(output, index);
    // If outputs A and B, in that order, share an unfinished key, its owner is A, so B is refused
    // even when A itself does not run.
    if (inputs.contains(unfinished) || outputs.contains(unfinished) || unfinished_owner.value(unfinished) != output)
        return not_run(job_messages::unfinished_name_taken_reason(QFileInfo(keys.at(index).unfinished_path).fileName()));
    // An unfinished file beside the output: that run was interrupted, and the output
    // there is an older one.
    if (skip_existing && QFileInfo(job.output_file).isFile() && !QFileInfo::exists(keys.at(index).unfinished_path))
        return JobResult{JobKind::already_converted, job_messages::already_converted(), QString()};
    return std::nullopt;
}

std::optional<JobResult> BatchPlan::make_output_folder(
    int index, const std::function<void(const QString &folder, const QString &reason)> &failed)
{
    const QString folder = QFileInfo(jobs.at(index).output_file).absolutePath();
    // Asked before the remembered failures, so a folder that has appeared since is used.
    if (QFileInfo(folder).isDir())
        return std::nullopt;
    const QString key = file_key(folder);
    auto failure = folder_failures.constFind(key);
    if (failure == folder_failures.cend()) {
        const QString reason = create_folder(folder);
        // An empty reason means the folder was made.
        if (reason.isEmpty())
            return std::nullopt;
        failure = folder_failures.insert(key, reason);
        failed(QDir::toNativeSeparators(folder), reason);
    }
    return JobResult{JobKind::failed, job_messages::output_folder(*failure), QString()};
}
