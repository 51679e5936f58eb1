// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/worker/encoding_thread.h"
#include "engine/files/output_files.h"

#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

// Records a worker's notifications in the thread that creates the recorder, by
// queued delivery, as the window receives them: one line per notification, in the
// order they arrive.
//   "started 2/5 b.wav"
//   "skipped 2"
//   "complete b_out.mp3 false 2 Cancelled by user"
//   "all_complete"
//   "held 2 disk_full /out"           (batch_held: the job, the kind, where)
// Each job_complete must follow a job_finished of the same job, message and success;
// where it does not, its line reads "untyped complete ..." instead. The kinds of the
// job_finished reports are kept in `kinds`, their positions in `positions`, their
// causes in `causes`.
//   "finished"
// With progress, job_progress too, as "progress 2 1500/3000" (position/duration in
// ms), and each report's figures in `progress` as well.
class BatchRecorder
{
public:
    enum Progress { without_progress, with_progress };
    struct Report {
        int current;
        qint64 position_ms;
        qint64 duration_ms;
    };

    explicit BatchRecorder(EncodingThread &thread, Progress mode = without_progress)
    {
        if (mode == with_progress) {
            QObject::connect(&thread, &EncodingThread::job_progress, &context,
                             [this](int current, qint64 position_ms, qint64 duration_ms) {
                                 progress.append({current, position_ms, duration_ms});
                                 events << QStringLiteral("progress %1 %2/%3")
                                               .arg(current)
                                               .arg(position_ms)
                                               .arg(duration_ms);
                             });
        }
        QObject::connect(&thread, &EncodingThread::job_started, &context,
                         [this](int current, int total, const QString &filename) {
                             events << QStringLiteral("started %1/%2 %3").arg(current).arg(total).arg(filename);
                         });
        QObject::connect(&thread, &EncodingThread::job_skipped, &context,
                         [this](int current) { events << QStringLiteral("skipped %1").arg(current); });
        QObject::connect(&thread, &EncodingThread::job_finished, &context,
                         [this](int current, const JobResult &result) {
                             finished_job = current;
                             positions << current;
                             last = result;
                             kinds << result.kind;
                             causes << result.cause;
                         });
        QObject::connect(&thread, &EncodingThread::job_complete, &context,
                         [this](const QString &output, bool success, const QString &message, int completed) {
                             // With one file at once its position is the count of files ended.
                             const bool typed = finished_job > 0 && (several_at_once || finished_job == completed)
                                                && last.message == message && last.success() == success;
                             finished_job = 0;
                             events << QString::fromLatin1(typed ? "complete %1 %2 %3 %4" : "untyped complete %1 %2 %3 %4")
                                           .arg(QFileInfo(output).fileName(),
                                                success ? QStringLiteral("true") : QStringLiteral("false"))
                                           .arg(completed)
                                           .arg(message);
                         });
        QObject::connect(&thread, &EncodingThread::batch_held, &context, [this](int current, const BatchHold &hold) {
            static const char *const kinds[] = {"disk_full", "folder_unreachable", "file_in_use"};
            events << QStringLiteral("held %1 %2 %3").arg(current).arg(kinds[int(hold.kind)], hold.where);
            holds << hold;
        });
        QObject::connect(&thread, &EncodingThread::all_complete, &context,
                         [this] { events << QStringLiteral("all_complete"); });
        QObject::connect(&thread, &QThread::finished, &context, [this] {
            events << QStringLiteral("finished");
            done = true;
        });
    }

    QObject context;
    QStringList events;
    QList<Report> progress;
    QList<JobKind> kinds;
    // The position of each job_finished, in the order they arrived.
    QList<int> positions;
    // Several files run at once: a job_finished's position need not be its count.
    bool several_at_once = false;
    QStringList causes;
    QList<BatchHold> holds;
    bool done = false;

private:
    int finished_job = 0;
    JobResult last;
};

// Starts the worker and holds the batch right after the job `job` (1-based) has ended,
// before the next one starts (pause() is called from the worker's own thread as it
// reports that job's end); true once that end has reached the recorder.
inline bool start_held_after_job(EncodingThread &worker, BatchRecorder &recorder, int job, int timeout_ms)
{
    QObject::connect(&worker, &EncodingThread::job_finished, &worker, [&worker, job](int completed) {
        if (completed == job)
            worker.pause();
    }, Qt::DirectConnection);
    worker.start();
    return QTest::qWaitFor([&] { return recorder.kinds.size() >= job; }, timeout_ms) && worker.paused();
}

// Whether FFmpeg is well into writing the first job's output (`job`) as a recorder made
// with_progress has seen it: its unfinished file holds data and a progress report is
// past the start; or whether the batch has ended already.
inline bool well_into_first_job(const BatchRecorder &recorder, const EncodingJob &job)
{
    return recorder.done
           || (QFileInfo(unfinished_path(job.output_file)).size() > 0
               && !recorder.events.filter(QRegularExpression(QStringLiteral("^progress 1 [1-9]"))).isEmpty());
}
