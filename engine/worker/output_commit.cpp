// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/worker/output_commit.h"

#include "engine/results/job_messages.h"
#include "engine/files/output_files.h"
#include "engine/worker/run_control.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <chrono>

namespace {

// How long the move of a finished file over an older output that another program
// holds open is tried again before the batch waits, and how often.
constexpr std::chrono::milliseconds in_use_patience(5000);
constexpr std::chrono::milliseconds in_use_retry_interval(250);

} // namespace

OutputCommit::OutputCommit(const RunControl &control, WaitUntilFree wait_until_free)
    : control(control), wait_until_free(std::move(wait_until_free))
{
}

JobResult OutputCommit::move_into_place(const QString &unfinished, const QString &output,
                                        const JobResult &converted) const
{
    bool in_use = false;
    QString reason = replace_file(unfinished, output, &in_use);
    QDeadlineTimer patience(in_use_patience);
    while (in_use && !patience.hasExpired() && !control.cancelled()) {
        QThread::msleep(in_use_retry_interval.count());
        reason = replace_file(unfinished, output, &in_use);
    }
    // Else the batch waits for the user to close it; the conversion is kept meanwhile.
    while (in_use && wait_until_free) {
        if (!wait_until_free(output))
            return {JobKind::cancelled, job_messages::cancelled(), QString()};
        reason = replace_file(unfinished, output, &in_use);
    }
    if (!reason.isEmpty())
        return {JobKind::failed, job_messages::not_saved(reason), QString()};
    return converted;
}

void OutputCommit::remove_unfinished(const QString &unfinished, const QString &input)
{
    const QFileInfo info(unfinished);
    if (!info.exists() && !info.isSymLink())
        return;
    if (info.isDir() || file_key(unfinished) == file_key(input))
        return;
    QFile::remove(unfinished);
}
