// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/folder_scan.h"

#include "engine/media_files.h"

FolderScan::FolderScan(QObject *parent) : QObject(parent) {}

void FolderScan::scan(const QList<QUrl> &urls)
{
    ++waiting;
    BackgroundThread *thread = &background;
    // Taken before the work is queued, so that a cancel() coming before the thread starts on it
    // still counts.
    const int from = thread->round();
    thread->run([this, thread, from, urls] {
        const QList<ListedFile> files = files_from_drop(urls, [thread, from] { return thread->round() != from; });
        thread->answer(from, [this, files] {
            --waiting;
            emit scanned(files);
        });
    });
}

void FolderScan::cancel()
{
    // Reset here because the answers of dropped scans, which would count it down, do not arrive.
    waiting = 0;
    background.cancel();
}
