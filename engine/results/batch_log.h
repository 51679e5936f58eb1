// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/job/encoding_job.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The batch's log kept as a text file, for a batch after which the application ends
// (the computer is powered off, or the application quits) so that what happened is
// still there the next morning. The only file the application writes besides its
// outputs.

// "Tarnwhistle 2026-12-21 02-14.log" for `app_name` "Tarnwhistle", at `when` in local
// time: a name every system allows, sorted by time.
QString batch_log_name(const QString &app_name, const QDateTime &when);

// The folder of the first job's output: the output folder, or beside the first input
// when outputs go beside their inputs; in native separators. Empty for no jobs.
QString batch_log_folder(const QList<EncodingJob> &jobs);

// Where the log was written, or why it was not.
struct BatchLogFile {
    QString path;
    // Empty when written, else the system's reason.
    QString error;
    bool written() const { return error.isEmpty(); }
};

// Writes `lines` as UTF-8 text, one per line with the system's line ends, to a new
// file `name` in `folder`. A file of that name already there is never replaced: the
// name then gets " (2)", " (3)"… before its extension. `path` is the one tried last.
BatchLogFile write_batch_log(const QString &folder, const QString &name, const QStringList &lines);
