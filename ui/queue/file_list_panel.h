// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/files/media_files.h"
#include "ui/queue/queue_entry.h"

#include <QGroupBox>
#include <QStringList>

class FileListFiller;
class QCheckBox;
class MediaProbe;
class QListWidget;
class QPushButton;
class QShortcut;

// "Input Files": the list of files to convert with its buttons, its keys (Ctrl+O adds,
// Delete removes the selected entry) and the drops of files and folders from a file
// manager. Entries are the paths as the system writes them (QueueEntry), added a piece
// at a time (FileListFiller) and probed in the background for what they are.
class FileListPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit FileListPanel(QWidget *parent = nullptr);

    // The open dialog's filter: "Media Files (*.mp4 ... *.aif);;All Files (*.*)".
    static QString media_filter();

    // The entries, top to bottom.
    QStringList paths() const;
    // The same with the folder each was added from.
    QList<ListedFile> listed_files() const;
    // What each file added is, as far as it has been probed.
    const ProbedFiles &probed_files() const { return probed; }
    // The probed duration of `path`, -1 when unknown.
    qint64 probed_duration_ms(const QString &path) const;
    // Whether files are still on their way into the list.
    bool filling() const;
    // Whether the list may be changed: the buttons, keys, drops and "Remove" work.
    void set_editable(bool editable);
    bool is_editable() const { return editable; }

    QListWidget *file_list = nullptr;
    QPushButton *add_btn = nullptr;
    QPushButton *add_folder_btn = nullptr;
    QPushButton *remove_btn = nullptr;
    QPushButton *clear_btn = nullptr;
    // "Keep the folders' layout": set by the user, enabled by the window.
    QCheckBox *mirror_folders_check = nullptr;
    FileListFiller *filler = nullptr;
    MediaProbe *probe = nullptr;

public slots:
    void add_files();
    // Adds the media files of a folder chosen in a dialog, as a drop of it does.
    void add_folder();
    void remove_files();
    void clear_files();
    // Appends the paths, in native form, in that order, after any still on their way.
    void add_paths(const QStringList &paths);

    // The log's line for the files a drop's folders held that are not media: "Left out
    // 12 files that are not media: .txt, .jpg" (at most five extensions, the most
    // frequent first).
    static QString left_out_line(const LeftOutFiles &files);

signals:
    // Probing has told more of what some files are.
    void probed_more();
    // A line for the log: what a drop of folders left out (left_out_line()).
    void log_line(const QString &line);

protected:
    // Drops of local files and folders on the list's viewport.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ProbedFiles probed;
    QList<QShortcut *> keys;
    bool editable = true;
};
