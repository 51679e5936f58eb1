// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/folder_scan.h"

#include "engine/files/media_files.h"

FolderScan::FolderScan(QObject *parent) : QObject(parent) {}

void FolderScan::scan(const QList<QUrl> &urls)
{
    ++waiting;
    BackgroundThread *thread = &background;
    // Taken when the scan is given; the listing is told to stop once the thread's round differs
    // from it.
    const int from = thread->round();
    thread->run([this, thread, from, urls] {
        LeftOutFiles left_out;
        const QList<ListedFile> files =
            files_from_drop(urls, [thread, from] { return thread->round() != from; }, &left_out);
        thread->answer(from, [this, files, left_out] {
            --waiting;
            emit scanned(files, left_out);
        });
    });
}

void FolderScan::cancel()
{
    // The answers that would have counted these scans down no longer arrive, so the count is reset
    // here.
    waiting = 0;
    background.cancel();
}
