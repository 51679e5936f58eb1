// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/files/folder_scan.h"
#include "ui/queue/queue_entry.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUrl>

class QListWidget;

// Adds files to the file list without holding up the window: dropped folders are
// searched on a thread of their own, and the entries (QueueEntry, in the system's
// notation) go into the list a piece at a time, each piece at most `turn_ms` of the UI
// thread's time, so a hundred thousand files never keep the window from answering.
// Files come in the order they were given, drops and others alike.
class FileListFiller : public QObject
{
    Q_OBJECT

public:
    static constexpr int turn_ms = 10;

    // The entries find what their files are in `probed`, which outlives them.
    FileListFiller(QListWidget *list, const ProbedFiles *probed, QObject *parent = nullptr);

    // Appends the files after everything given before.
    void add(const QStringList &paths);
    // Appends what a drop of `urls` adds (files_from_drop()), after everything before;
    // the files found in a folder remember it as their root.
    void add_dropped(const QList<QUrl> &urls);
    // Forgets every file not yet in the list (as for "Clear All").
    void cancel();
    // Whether files given are still to go into the list.
    bool busy() const { return !parts.isEmpty(); }

signals:
    // A piece has gone into the list, the paths as listed.
    void added(const QStringList &paths);
    // Every file given is in the list.
    void done();
    // A drop's folders held files that are not media, which were left out.
    void left_out(const LeftOutFiles &files);

private:
    struct Part {
        bool ready = false;
        QList<ListedFile> files;
        qsizetype next = 0;
    };
    void on_scanned(const QList<ListedFile> &files, const LeftOutFiles &left_out_files);
    void fill();

    QListWidget *const list;
    const ProbedFiles *const probed;
    FolderScan scan;
    QList<Part> parts;
    QTimer turn;
};
