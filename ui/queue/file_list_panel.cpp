// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/queue/file_list_panel.h"

#include "engine/files/media_files.h"
#include "engine/probe/media_probe.h"
#include "ui/queue/file_list_filler.h"
#include "ui/widgets/widget_helpers.h"

#include <QCheckBox>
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
    // One line per entry, a long path elided in the middle: the list never widens the
    // window, and a hundred thousand entries are laid out at once.
    file_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    file_list->setTextElideMode(Qt::ElideMiddle);
    file_list->setUniformItemSizes(true);
    file_list->setItemDelegate(new QueueEntryDelegate(file_list));
    file_list->setContextMenuPolicy(Qt::CustomContextMenu);
    probe = new MediaProbe(this);
    filler = new FileListFiller(file_list, &probed, this);
    connect(filler, &FileListFiller::added, probe, &MediaProbe::probe);
    connect(filler, &FileListFiller::left_out, this,
            [this](const LeftOutFiles &files) { emit log_line(left_out_line(files)); });
    connect(probe, &MediaProbe::probed, this, [this](const QString &path, const ProbeResult &result) {
        probed.insert(path, result);
        // The entries make their words when drawn or asked.
        file_list->viewport()->update();
        emit probed_more();
    });
    // Files and folders dropped from a file manager are appended (see eventFilter);
    // the list itself starts no drags, so its entries are never reordered by one.
    file_list->viewport()->setAcceptDrops(true);
    file_list->viewport()->installEventFilter(this);
    // The Delete key removes the selected entry while the list has the focus.
    auto *delete_key = new QShortcut(QKeySequence::Delete, file_list);
    delete_key->setContext(Qt::WidgetShortcut);
    connect(delete_key, &QShortcut::activated, this, &FileListPanel::remove_files);
    keys << delete_key;
    file_list->setAccessibleName(tr("Files to convert"));
    file_list->setAccessibleDescription(tr("The input files of the next batch, converted from top to bottom"));
    layout->addWidget(file_list);
    add_btn = new QPushButton(tr("Add Files"), this);
    add_folder_btn = new QPushButton(tr("Add Folder..."), this);
    add_folder_btn->setObjectName(QStringLiteral("add_folder_btn"));
    add_folder_btn->setToolTip(tr("Add the media files of a folder and of all folders inside it"));
    remove_btn = new QPushButton(tr("Remove Selected"), this);
    clear_btn = new QPushButton(tr("Clear All"), this);
    connect(add_btn, &QPushButton::clicked, this, &FileListPanel::add_files);
    connect(add_folder_btn, &QPushButton::clicked, this, &FileListPanel::add_folder);
    connect(remove_btn, &QPushButton::clicked, this, &FileListPanel::remove_files);
    connect(clear_btn, &QPushButton::clicked, this, &FileListPanel::clear_files);
    // Ctrl+O, as in every program that opens files, anywhere in the window.
    auto *open_key = new QShortcut(QKeySequence::Open, this);
    connect(open_key, &QShortcut::activated, this, &FileListPanel::add_files);
    keys << open_key;
    add_btn->setToolTip(tr("Add files to the list (%1)").arg(open_key->key().toString(QKeySequence::NativeText)));
    // Where the outputs of the files added from a folder go; it takes effect, and is
    // enabled by the window, only with an output folder chosen.
    mirror_folders_check = new QCheckBox(tr("Keep the folders' layout"), this);
    mirror_folders_check->setObjectName(QStringLiteral("mirror_folders_check"));
    mirror_folders_check->setEnabled(false);
    mirror_folders_check->setToolTip(
        tr("In the output directory, write the files added from a folder into a folder of that folder's "
           "name, with the folders inside it as they are. Files added on their own go straight into the "
           "output directory. Only with an output directory chosen."));
    mirror_folders_check->setAccessibleDescription(
        tr("Files added from a folder keep its folders inside the output directory"));
    layout->addLayout(row({add_btn, add_folder_btn, remove_btn, clear_btn, nullptr, mirror_folders_check}));
}

QString FileListPanel::left_out_line(const LeftOutFiles &files)
{
    constexpr qsizetype shown = 5;
    QStringList kinds;
    for (const QString &extension : files.extensions.first(qMin(shown, files.extensions.size())))
        kinds << (extension.isEmpty() ? tr("no extension") : extension);
    if (files.extensions.size() > shown)
        kinds << QStringLiteral("\u2026");
    const QString list = kinds.join(QStringLiteral(", "));
    if (files.count == 1)
        return tr("Left out 1 file that is not media: %1").arg(list);
    return tr("Left out %n files that are not media: %1", nullptr, files.count).arg(list);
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

QList<ListedFile> FileListPanel::listed_files() const
{
    QList<ListedFile> list;
    list.reserve(file_list->count());
    for (int i = 0; i < file_list->count(); ++i) {
        const QListWidgetItem *item = file_list->item(i);
        const auto *entry = dynamic_cast<const QueueEntry *>(item);
        list.append({item->text(), entry ? entry->root() : QString()});
    }
    return list;
}

qint64 FileListPanel::probed_duration_ms(const QString &path) const
{
    const auto found = probed.constFind(path);
    return found != probed.constEnd() && found->kind == ProbeResult::Kind::media ? found->duration_ms : -1;
}

bool FileListPanel::filling() const
{
    return filler->busy();
}

void FileListPanel::set_editable(bool can_edit)
{
    editable = can_edit;
    for (QWidget *button : {add_btn, add_folder_btn, remove_btn, clear_btn})
        button->setEnabled(can_edit);
    for (QShortcut *key : std::as_const(keys))
        key->setEnabled(can_edit);
}

void FileListPanel::add_files()
{
    add_paths(QFileDialog::getOpenFileNames(window(), tr("Select Media Files"), QString(), media_filter()));
}

void FileListPanel::add_folder()
{
    const QString folder = QFileDialog::getExistingDirectory(window(), tr("Select a Folder of Media Files"));
    if (!folder.isEmpty() && editable)
        filler->add_dropped({QUrl::fromLocalFile(folder)});
}

void FileListPanel::add_paths(const QStringList &paths)
{
    if (editable)
        filler->add(paths);
}

void FileListPanel::remove_files()
{
    if (editable)
        qDeleteAll(file_list->selectedItems());
}

// Also what is still on its way in, and what is still to be probed.
void FileListPanel::clear_files()
{
    if (!editable)
        return;
    filler->cancel();
    probe->cancel();
    probed.clear();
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
        if (action == Qt::IgnoreAction || !editable || !has_local_files(urls)) {
            drop->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop)
            filler->add_dropped(urls);
        drop->setDropAction(action);
        drop->accept();
        return true;
    }
    default:
        return QGroupBox::eventFilter(watched, event);
    }
}
