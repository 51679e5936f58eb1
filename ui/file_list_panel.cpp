// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/file_list_panel.h"

#include "engine/media_files.h"
#include "ui/widget_helpers.h"

#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// A drop on the file list only reads the dropped files' names: it takes them as a copy
// (or a link), never as a move, so a file manager never deletes what was dropped.
Qt::DropAction drop_action_for(Qt::DropActions possible)
{
    if (possible & Qt::CopyAction)
        return Qt::CopyAction;
    if (possible & Qt::LinkAction)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

} // namespace

FileListPanel::FileListPanel(QWidget *parent) : QGroupBox(tr("Input Files"), parent)
{
    auto *layout = new QVBoxLayout(this);
    file_list = new QListWidget(this);
    file_list->setObjectName(QStringLiteral("file_list"));
    file_list->setMinimumHeight(120);
    file_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Files and folders dropped from a file manager are appended (see eventFilter);
    // the list itself starts no drags, so its entries are never reordered by one.
    file_list->viewport()->setAcceptDrops(true);
    file_list->viewport()->installEventFilter(this);
    // The Delete key removes the selected entry while the list has the focus.
    auto *delete_key = new QShortcut(QKeySequence::Delete, file_list);
    delete_key->setContext(Qt::WidgetShortcut);
    connect(delete_key, &QShortcut::activated, this, &FileListPanel::remove_files);
    file_list->setAccessibleName(tr("Files to convert"));
    file_list->setAccessibleDescription(tr("The input files of the next batch, converted from top to bottom"));
    layout->addWidget(file_list);
    add_btn = new QPushButton(tr("Add Files"), this);
    remove_btn = new QPushButton(tr("Remove Selected"), this);
    clear_btn = new QPushButton(tr("Clear All"), this);
    connect(add_btn, &QPushButton::clicked, this, &FileListPanel::add_files);
    connect(remove_btn, &QPushButton::clicked, this, &FileListPanel::remove_files);
    connect(clear_btn, &QPushButton::clicked, this, &FileListPanel::clear_files);
    // Ctrl+O, as in every program that opens files, anywhere in the window.
    auto *open_key = new QShortcut(QKeySequence::Open, this);
    connect(open_key, &QShortcut::activated, this, &FileListPanel::add_files);
    add_btn->setToolTip(tr("Add files to the list (%1)").arg(open_key->key().toString(QKeySequence::NativeText)));
    layout->addLayout(row({add_btn, remove_btn, clear_btn, nullptr}));
}

QString FileListPanel::media_filter()
{
    // The patterns come from the same list that picks the media files of a dropped folder.
    return tr("Media Files (%1);;All Files (*.*)").arg(media_name_patterns());
}

QStringList FileListPanel::paths() const
{
    QStringList list;
    list.reserve(file_list->count());
    for (int i = 0; i < file_list->count(); ++i)
        list << file_list->item(i)->text();
    return list;
}

void FileListPanel::add_files()
{
    add_paths(QFileDialog::getOpenFileNames(window(), tr("Select Media Files"), QString(), media_filter()));
}

// Paths are listed, and handed to FFmpeg, as the system writes them (backslashes on
// Windows), so the list, the log and FFmpeg's own messages show them alike.
void FileListPanel::add_paths(const QStringList &paths)
{
    for (const QString &path : paths)
        file_list->addItem(QDir::toNativeSeparators(path));
}

void FileListPanel::remove_files()
{
    qDeleteAll(file_list->selectedItems());
}

void FileListPanel::clear_files()
{
    file_list->clear();
}

bool FileListPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (!file_list || watched != file_list->viewport())
        return QGroupBox::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // QDragEnterEvent derives from QDragMoveEvent, which derives from QDropEvent.
        auto *drop = static_cast<QDropEvent *>(event);
        const QList<QUrl> urls = drop->mimeData() ? drop->mimeData()->urls() : QList<QUrl>();
        const Qt::DropAction action = drop_action_for(drop->possibleActions());
        if (action == Qt::IgnoreAction || !has_local_files(urls)) {
            drop->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop)
            add_paths(paths_from_drop(urls));
        drop->setDropAction(action);
        drop->accept();
        return true;
    }
    default:
        return QGroupBox::eventFilter(watched, event);
    }
}
