// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>
#include <QStringList>

class QListWidget;
class QPushButton;

// "Input Files": the list of files to convert with its buttons, its keys (Ctrl+O adds,
// Delete removes the selected entry) and the drops of files and folders from a file
// manager. Entries are the paths as the system writes them.
class FileListPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit FileListPanel(QWidget *parent = nullptr);

    // The open dialog's filter: "Media Files (*.mp4 ... *.aif);;All Files (*.*)".
    static QString media_filter();

    // The entries, top to bottom.
    QStringList paths() const;

    QListWidget *file_list = nullptr;
    QPushButton *add_btn = nullptr;
    QPushButton *remove_btn = nullptr;
    QPushButton *clear_btn = nullptr;

public slots:
    void add_files();
    void remove_files();
    void clear_files();
    // Appends the paths, in native form, in that order.
    void add_paths(const QStringList &paths);

protected:
    // Drops of local files and folders on the list's viewport.
    bool eventFilter(QObject *watched, QEvent *event) override;
};
