// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/batch_plan.h"

#include "engine/job_messages.h"
#include "engine/output_files.h"

#include <QDir>
#include <QFileInfo>

BatchPlan::BatchPlan(const QList<EncodingJob> &jobs, bool skip_existing) : jobs(jobs), skip_existing(skip_existing)
{
    keys.reserve(jobs.size());
    for (const EncodingJob &job : jobs) {
        inputs.insert(file_key(job.input_file));
        const Keys &key = keys.emplaceBack(Keys{file_key(job.output_file), file_key(unfinished_path(job.output_file))});
        outputs.insert(key.output);
        if (!unfinished_owner.contains(key.unfinished))
            unfinished_owner.insert(key.unfinished, key.output);
    }
}

void BatchPlan::make_output_folders(const std::function<void(const QString &, const QString &)> &failed)
{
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
            folder_failures.insert(key, reason);
            failed(QDir::toNativeSeparators(folder), reason);
        }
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

    if (inputs.contains(output))
        return not_run(job_messages::overwrites_input());
    if (const auto writer = first_writer.constFind(output); writer != first_writer.cend())
        return not_run(job_messages::same_output(jobs.at(*writer).input_file));
    first_writer.insert(output, index);
    if (inputs.contains(unfinished) || outputs.contains(unfinished) || unfinished_owner.value(unfinished) != output)
        return not_run(job_messages::unfinished_name_taken(QFileInfo(unfinished_path(job.output_file)).fileName()));
    // An unfinished file beside the output: that run was interrupted, and the output
    // there is an older one.
    if (skip_existing && QFileInfo(job.output_file).isFile() && !QFileInfo::exists(unfinished_path(job.output_file)))
        return JobResult{JobKind::already_converted, job_messages::already_converted(), QString()};

    if (!folder_failures.isEmpty()) {
        const auto failure = folder_failures.constFind(file_key(QFileInfo(job.output_file).absolutePath()));
        if (failure != folder_failures.cend())
            return JobResult{JobKind::failed, job_messages::output_folder(*failure), QString()};
    }
    return std::nullopt;
}
