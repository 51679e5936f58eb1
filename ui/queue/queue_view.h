// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class BatchController;
class FileListPanel;
class QListWidgetItem;
class QPoint;

// The file list as the queue of the batch: each entry shows where its file stands in
// the controller's batch (kept after it, until the list or the settings change), the
// running entry is scrolled into view unless the user has scrolled the list, and a
// converted entry leads to its result: double-click or "Show in Folder" shows it in the
// file manager, "Open" opens it; "Remove" takes entries off while no batch runs.
// Lives on, and is called from, the UI thread.
class QueueView : public QObject
{
    Q_OBJECT

public:
    QueueView(BatchController *controller, FileListPanel *panel, QObject *parent = nullptr);

    // The output of entry `row` when its batch converted it and it is there, else empty.
    QString result_of(int row) const;
    // Shows the result of entry `row` in the file manager, or opens it; false when
    // there is none.
    bool show_in_folder(int row) const;
    bool open(int row) const;

private:
    void show_status(int row);
    void show_all_statuses();
    void show_menu(const QPoint &at);
    void on_double_click(QListWidgetItem *item);

    BatchController *const controller;
    FileListPanel *const panel;
    // Whether the user has scrolled the list during the running batch.
    bool user_scrolled = false;
};
