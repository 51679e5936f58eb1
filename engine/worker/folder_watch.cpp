// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/worker/folder_watch.h"

#include "engine/files/output_files.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Remembers where a batch's folders are and later reports the first one of a job that is no longer
// there. watch() fills two maps: the places of folders found, and for a missing output folder the
// key of a folder above it. watch_made() moves an entry from the second map to the first, and
// unreachable() looks in them in that order.
QStringList folders_of(const EncodingJob &job)
{
    return {QFileInfo(job.output_file).absolutePath(), QFileInfo(job.input_file).absolutePath()};
}

// A folder that is not there yet spelt one way before and after it is made.
QString spelt_alike(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

void FolderWatch::watch(const QList<EncodingJob> &jobs)
{
    for (const EncodingJob &job : jobs) {
        const QStringList folders = folders_of(job);
        for (const QString &folder : folders) {
            const QString key = file_key(folder);
            if (places.contains(key) || standing_in.contains(spelt_alike(folder)))
                continue;
            if (const std::optional<FolderPlace> place = FolderPlace::of(folder)) {
                places.insert(key, *place);
                continue;
            }
            // A missing output folder: the nearest folder above that is there stands
            // for it.
            if (folder != folders.first())
                continue;
            // With only /out there, /out/a/b tries /out/a, then /out, and is stored with the key
            // of /out.
            for (QString above = QFileInfo(folder).absolutePath();; above = QFileInfo(above).absolutePath()) {
                const QString above_key = file_key(above);
                if (!places.contains(above_key)) {
                    if (const std::optional<FolderPlace> place = FolderPlace::of(above))
                        places.insert(above_key, *place);
                }
                if (places.contains(above_key)) {
                    standing_in.insert(spelt_alike(folder), {above_key, above});
                    break;
                }
                // The parent of a root is the root itself, so without this the climb would never
                // end.
                if (QFileInfo(above).isRoot())
                    break;
            }
        }
    }
}

void FolderWatch::watch_made(const QString &folder)
{
    QMutexLocker lock(&mutex);
    if (!standing_in.contains(spelt_alike(folder)))
        return;
    if (const std::optional<FolderPlace> place = FolderPlace::of(folder)) {
        places.insert(file_key(folder), *place);
        standing_in.remove(spelt_alike(folder));
    }
}

std::optional<BatchHold> FolderWatch::unreachable(const EncodingJob &job)
{
    QMutexLocker lock(&mutex);
    // The output's folder comes first, so it is the one named when both are gone.
    for (const QString &folder : folders_of(job)) {
        QString watched = folder;
        auto place = places.find(file_key(folder));
        if (place == places.end()) {
            const auto stand_in = standing_in.constFind(spelt_alike(folder));
            if (stand_in == standing_in.cend())
                continue;
            // The check and the hold's text both use the folder above, the one the place was taken
            // from.
            watched = stand_in->second;
            place = places.find(stand_in->first);
        }
        if (place != places.end() && !FolderPlace::still_reachable(watched, *place))
            return BatchHold{BatchHold::Kind::folder_unreachable, QDir::toNativeSeparators(watched)};
    }
    return std::nullopt;
}
