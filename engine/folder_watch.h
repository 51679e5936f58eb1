// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/batch_hold.h"
#include "engine/encoding_job.h"
#include "engine/folder_place.h"

#include <QHash>
#include <QList>
#include <QMutex>

#include <optional>

// Where each folder of a batch (its inputs' and its outputs') was at the batch's
// start, to tell later whether it is still there: a drive that goes away mid-batch
// leaves an empty folder of the disk above in its place, or none at all. watch() comes
// before the batch's files run; unreachable() may then be called from the threads of
// several files at once.
class FolderWatch
{
public:
    // Remembers where the folders of `jobs` are now.
    void watch(const QList<EncodingJob> &jobs);

    // The hold for a folder of the job (its output's, then its input's) that is no
    // longer where it was, if any.
    std::optional<BatchHold> unreachable(const EncodingJob &job);

private:
    // By file_key(); under the mutex once the files run.
    QHash<QString, FolderPlace> places;
    QMutex mutex;
};
