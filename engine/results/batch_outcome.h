// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/job/encoding_job.h"
#include "engine/results/job_result.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// What became of the jobs of one batch, as its worker reported them: how many were
// converted, failed, skipped or never started, and the first failures with their
// reasons. Filled from the worker's signals only, never from texts shown to the user.
struct BatchOutcome {
    Q_DECLARE_TR_FUNCTIONS(BatchOutcome)

public:
    // A failed job as the end of a batch names it: the output's file name, as the log
    // shows it, or the input's where the cause is about the input (JobResult's
    // about_input), and the last meaningful line of the job's message.
    struct Failure {
        QString name;
        QString reason;
    };

    // How many failures are listed by name; the rest are only counted.
    static constexpr int listed_failures = 5;

    BatchOutcome() = default;
    explicit BatchOutcome(int total_jobs) : total(total_jobs) {}

    // Counts one job's end by its kind. A job that was not run counts neither as
    // converted nor as failed; a timed-out job is a failure; a failure is listed with
    // its result's cause (or, where it has none, the reason() of its message).
    void record(const EncodingJob &job, const JobResult &result);

    // Jobs the worker has not reported. Once the batch has ended these are the jobs a
    // cancel kept from starting.
    int not_started() const { return total - converted - failed - cancelled - skipped; }

    // The non-zero counts: "3 converted, 2 failed, 1 cancelled, 1 skipped, 4 not started
    // (cancelled)".
    QString counts() const;
    // The log's last line of a batch: "Done: 3 converted, 2 failed."
    QString summary_line() const;
    // The counts, then, when files failed, one "name: reason" line for each of the
    // first five failures and "… and N more" for the rest.
    QString details() const;
    // The first failure's line of details() ("talk_encoded.mp3: Permission denied"), or
    // empty when none failed.
    QString first_failure() const;

    // The reason a failed job's message gives, on one line: the message without the
    // worker's "FFmpeg error: " prefix, its last non-empty line that names a cause
    // (FFmpeg's closing lines such as "Conversion failed!" and its statistics come
    // after it), without the component FFmpeg names in front ("[mp4 @ 0x5581...]") and
    // without the text up to the job's own path ("Error closing file /out/a.mp3: No
    // space left on device" gives "No space left on device"). A fixed message is its
    // own reason.
    // `about_input`, when given, is set to whether that text named the job's input.
    static QString reason(const EncodingJob &job, const QString &message, bool *about_input = nullptr);

    int total = 0;
    int converted = 0;
    int failed = 0;
    // Stopped by a cancel while it ran; not a failure of its own.
    int cancelled = 0;
    int skipped = 0;
    // The first listed_failures failures, in the order they were reported.
    QList<Failure> failures;
};
