// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/batch_plan.h"

#include "engine/job_messages.h"
#include "engine/output_files.h"

#include <QDir>
#include <QFileInfo>

// Collects the keys of all inputs, outputs and unfinished files up front, so that a job can be
// checked against later jobs in the list as well as earlier ones. decide() reads these sets and
// fills first_writer as it goes, so its answers depend on the order of calls. make_output_folder()
// works apart from them and remembers only the folders that failed. The job list is held by
// reference and matched to keys by index, so it must outlive the plan and stay unchanged.
BatchPlan::BatchPlan(const QList<EncodingJob> &jobs, bool skip_existing, const QList<OutputProblem> &problems)
    : jobs(jobs), skip_existing(skip_existing)
{
    for (const OutputProblem &problem : problems)
        refused.insert(problem.job, problem);
    keys.reserve(jobs.size());
    for (const EncodingJob &job : jobs) {
        inputs.insert(file_key(job.input_file));
        const Keys &key = keys.emplaceBack(Keys{file_key(job.output_file), file_key(unfinished_path(job.output_file))});
        outputs.insert(key.output);
        if (!unfinished_owner.contains(key.unfinished))
            unfinished_owner.insert(key.unfinished, key.output);
    }
}

std::optional<JobResult> BatchPlan::decide(int index)
{
    const EncodingJob &job = jobs.at(index);
    const QString &output = keys.at(index).output;
    const QString &unfinished = keys.at(index).unfinished;
    const auto not_run = [](const QString &message) {
        return JobResult{JobKind::not_run, message, QString()};
    };

    if (const auto problem = refused.constFind(index); problem != refused.cend())
        return JobResult{JobKind::not_run, problem->message(), problem->reason};
    if (inputs.contains(output))
        return not_run(job_messages::overwrites_input());
    if (const auto writer = first_writer.constFind(output); writer != first_writer.cend())
        return not_run(job_messages::same_output(jobs.at(*writer).input_file));
    // Claimed before the checks below, so a job that is then refused or skipped still holds its
    // output, and a later job naming it gets same_output. The jobs turned away above claim
    // nothing.
    first_writer.insert(output, index);
    if (inputs.contains(unfinished) || outputs.contains(unfinished) || unfinished_owner.value(unfinished) != output)
        return not_run(job_messages::unfinished_name_taken(QFileInfo(unfinished_path(job.output_file)).fileName()));
    // An unfinished file beside the output: that run was interrupted, and the output
    // there is an older one.
    if (skip_existing && QFileInfo(job.output_file).isFile() && !QFileInfo::exists(unfinished_path(job.output_file)))
        return JobResult{JobKind::already_converted, job_messages::already_converted(), QString()};
    return std::nullopt;
}

std::optional<JobResult> BatchPlan::make_output_folder(
    int index, const std::function<void(const QString &folder, const QString &reason)> &failed)
{
    const QString folder = QFileInfo(jobs.at(index).output_file).absolutePath();
    // Looked at before the remembered failures, so a folder that has appeared since its failure is
    // used after all.
    if (QFileInfo(folder).isDir())
        return std::nullopt;
    const QString key = file_key(folder);
    auto failure = folder_failures.constFind(key);
    if (failure == folder_failures.cend()) {
        const QString reason = create_folder(folder);
        if (reason.isEmpty())
            return std::nullopt;
        failure = folder_failures.insert(key, reason);
        failed(QDir::toNativeSeparators(folder), reason);
    }
    return JobResult{JobKind::failed, job_messages::output_folder(*failure), QString()};
}
