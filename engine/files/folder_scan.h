// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/common/background_thread.h"
#include "engine/files/media_files.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

// Works out the files a drop adds (files_from_drop()) on a thread of its own, so that a
// folder of a hundred thousand files never holds up the thread that made the scan (the
// UI thread), where the results arrive.
class FolderScan : public QObject
{
    Q_OBJECT

public:
    explicit FolderScan(QObject *parent = nullptr);

    // Queues the drop; its files come with scanned(), drops in the order given.
    void scan(const QList<QUrl> &urls);
    // Drops every scan given so far: none of them arrives, the one under way stops.
    void cancel();
    // Scans given whose paths have not arrived yet.
    int in_hand() const { return waiting; }

signals:
    // The files the drop adds, and the files of its folders that are not media.
    void scanned(const QList<ListedFile> &files, const LeftOutFiles &left_out);

private:
    int waiting = 0;
    BackgroundThread background{QStringLiteral("folder scan"), this};
};
