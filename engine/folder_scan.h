// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/background_thread.h"
#include "engine/media_files.h"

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
    void scanned(const QList<ListedFile> &files);

private:
    int waiting = 0;
    BackgroundThread background{QStringLiteral("folder scan"), this};
};
