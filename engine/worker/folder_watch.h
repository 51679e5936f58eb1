// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/results/batch_hold.h"
#include "engine/job/encoding_job.h"
#include "engine/files/folder_place.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>

#include <optional>

// Where each folder of a batch (its inputs' and its outputs') was at the batch's
// start, to tell later whether it is still there: a drive that goes away mid-batch
// leaves an empty folder of the disk above in its place, or none at all. An output
// folder that is made only when its first output is written (one of the folders'
// layout) is watched through the nearest folder above it that was there at the start,
// and itself once it has been made. watch() comes before the batch's files run; the
// rest may then be called from the threads of several files at once.
class FolderWatch
{
public:
    // Remembers where the folders of `jobs` are now.
    void watch(const QList<EncodingJob> &jobs);

    // Remembers where an output folder made during the batch is; nothing for one
    // watched already.
    void watch_made(const QString &folder);

    // The hold for a folder of the job (its output's, or the folder above it that
    // stands for it while it is not made yet, then its input's) that is no longer
    // where it was, if any.
    std::optional<BatchHold> unreachable(const EncodingJob &job);

private:
    // By file_key(); under the mutex once the files run.
    QHash<QString, FolderPlace> places;
    // For each output folder missing at the start, by its clean absolute path: the
    // nearest folder above it that was there, as a key of `places`, and as given.
    // Under the mutex too.
    QHash<QString, QPair<QString, QString>> standing_in;
    QMutex mutex;
};
