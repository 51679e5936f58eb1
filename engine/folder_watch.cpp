// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/folder_watch.h"

#include "engine/output_files.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The output's folder comes first, so unreachable() names it rather than the input's when both are
// gone.
QStringList folders_of(const EncodingJob &job)
{
    return {QFileInfo(job.output_file).absolutePath(), QFileInfo(job.input_file).absolutePath()};
}

} // namespace

void FolderWatch::watch(const QList<EncodingJob> &jobs)
{
    for (const EncodingJob &job : jobs) {
        for (const QString &folder : folders_of(job)) {
            const QString key = file_key(folder);
            // Jobs of a batch often share folders. The first record of a folder stands, also when
            // watch() runs again later.
            if (places.contains(key))
                continue;
            // A folder that yields no place is not recorded, and unreachable() then never holds a
            // job because of it.
            if (const std::optional<FolderPlace> place = FolderPlace::of(folder))
                places.insert(key, *place);
        }
    }
}

std::optional<BatchHold> FolderWatch::unreachable(const EncodingJob &job)
{
    QMutexLocker lock(&mutex);
    for (const QString &folder : folders_of(job)) {
        const auto place = places.find(file_key(folder));
        if (place != places.end() && !FolderPlace::still_reachable(folder, *place))
            return BatchHold{BatchHold::Kind::folder_unreachable, QDir::toNativeSeparators(folder)};
    }
    return std::nullopt;
}
