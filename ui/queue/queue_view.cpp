// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/queue/queue_view.h"

#include "desktop/show_in_folder.h"
#include "ui/batch/batch_controller.h"
#include "ui/queue/file_list_panel.h"
#include "ui/queue/queue_entry.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QDesktopServices>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QUrl>

namespace {

// Tells a screen reader that entry `row` of `list` reads differently now, as Qt's own
// widgets tell of a changed description: on the list's item, wherever the focus is.
void announce_change(QListWidget *list, int row)
{
    // Without an assistive tool listening, no accessibility objects are built for the list, which
    // matters as states change often during a batch.
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(list);
    // Each step of this chain can come back null, and then the change simply goes untold.
    QAccessibleTableInterface *table = view ? view->tableInterface() : nullptr;
    QAccessibleInterface *item = table ? table->cellAt(row, 0) : nullptr;
    if (!item)
        return;
    QAccessibleEvent event(list, QAccessible::DescriptionChanged);
    // The event is sent for the list widget, and the child index directs it to the entry, which is
    // no QObject of its own.
    event.setChild(view->indexOfChild(item));
    QAccessible::updateAccessibility(&event);
}

} // namespace

// The controller and the panel are borrowed, not owned. Row numbers passed between them mean the
// same entry on both sides: row n of the list has its state at index n of file_statuses().
QueueView::QueueView(BatchController *controller, FileListPanel *panel, QObject *parent)
    : QObject(parent), controller(controller), panel(panel)
{
    QListWidget *list = panel->file_list;
    connect(controller, &BatchController::file_status_changed, this, &QueueView::show_status);
    connect(controller, &BatchController::file_statuses_changed, this, &QueueView::show_all_statuses);
    // Each batch begins by following the running entry again, whatever was scrolled during the
    // last one.
    connect(controller, &BatchController::started, this, [this] { user_scrolled = false; });
    // A change of the list ends what its entries' states meant.
    QAbstractItemModel *model = list->model();
    // States are found by row number, so an entry put in or taken out would shift those below it
    // onto the wrong files.
    for (auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, change, controller, &BatchController::forget_entries);
    connect(model, &QAbstractItemModel::modelReset, controller, &BatchController::forget_entries);
    // Only the user's own moves of the scroll bar count (the wheel, the bar, the keys).
    connect(list->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] {
        if (this->controller->running())
            user_scrolled = true;
    });
    // QWidget emits this signal only under Qt::CustomContextMenu, so the list needs that policy
    // for the menu to appear.
    connect(list, &QWidget::customContextMenuRequested, this, &QueueView::show_menu);
    connect(list, &QListWidget::itemDoubleClicked, this, &QueueView::on_double_click);
}

void QueueView::show_status(int row)
{
    QListWidgetItem *item = panel->file_list->item(row);
    // The row may have no entry or no state, so both sides are checked before either is read.
    if (!item || row >= controller->file_statuses().size())
        return;
    const EntryState &status = controller->file_statuses().at(row);
    const auto *entry = dynamic_cast<const QueueEntry *>(item);
    // A new state is told; a new percentage of the same conversion is not.
    const bool told = !entry || status.announced_after(entry->status());
    // This overwrites the entry's state, so the comparison with the old one above has to come
    // first. The empty description is enough for a QueueEntry, which looks up its own.
    queue_entry::show(item, status, QString());
    if (told)
        announce_change(panel->file_list, row);
    // Updates with a percentage of 0 or more do not scroll, so progress alone does not move the
    // list.
    if (status.kind == EntryState::Kind::converting && status.percent < 0 && !user_scrolled)
        panel->file_list->scrollToItem(item);
}

void QueueView::show_all_statuses()
{
    QListWidget *list = panel->file_list;
    const QList<EntryState> &statuses = controller->file_statuses();
    const EntryState none;
    // Rows beyond the controller's states get a default one: with five entries and three states,
    // rows 3 and 4 are set back. An empty list of states therefore resets the whole queue.
    for (int row = 0; row < list->count(); ++row) {
        const EntryState &status = row < statuses.size() ? statuses.at(row) : none;
        // The window's own entries quietly, and the list drawn once.
        if (auto *entry = dynamic_cast<QueueEntry *>(list->item(row)))
            entry->set_quietly(status);
        else
            queue_entry::show(list->item(row), status, QString());
    }
    // Item views paint on their viewport, and set_quietly() told the list nothing, so without this
    // the old states would stay on screen.
    list->viewport()->update();
}

QString QueueView::result_of(int row) const
{
    const QList<EntryState> &statuses = controller->file_statuses();
    // QListWidget::row() gives -1 for an item it does not hold, so the lower bound matters too.
    if (row < 0 || row >= statuses.size())
        return QString();
    const EntryState::Kind kind = statuses.at(row).kind;
    if (kind != EntryState::Kind::converted && kind != EntryState::Kind::already_converted)
        return QString();
    const QString output = controller->output_of(row);
    // The disk is asked at each call, because the output may have been moved or deleted since the
    // batch.
    return QFileInfo::exists(output) ? QFileInfo(output).absoluteFilePath() : QString();
}

bool QueueView::show_in_folder(int row) const
{
    // The call below needs its leading :: because the plain name would find this method instead of
    // the free function.
    const QString output = result_of(row);
    if (output.isEmpty())
        return false;
    ::show_in_folder(output, panel, [](const QString &folder) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    });
    // True means that there was a result to show, not that a file manager did open.
    return true;
}

bool QueueView::open(int row) const
{
    const QString output = result_of(row);
    // Unlike show_in_folder(), this also returns false when the desktop reports that it could not
    // open the file.
    return !output.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(output));
}

void QueueView::on_double_click(QListWidgetItem *item)
{
    // The answer is ignored, so a double-click on an entry without a result does nothing.
    show_in_folder(panel->file_list->row(item));
}

void QueueView::show_menu(const QPoint &at)
{
    QListWidget *list = panel->file_list;
    QListWidgetItem *item = list->itemAt(at);
    if (!item)
        return;
    const int row = list->row(item);
    // Decides only what is enabled when the menu opens. The actions call result_of() again when
    // chosen, so a file deleted meanwhile is still noticed.
    const bool has_result = !result_of(row).isEmpty();
    QMenu menu(list);
    menu.setObjectName(QStringLiteral("file_menu"));
    QAction *show = menu.addAction(tr("Show in Folder"), this, [this, row] { show_in_folder(row); });
    show->setEnabled(has_result);
    QAction *open_it = menu.addAction(tr("Open"), this, [this, row] { open(row); });
    open_it->setEnabled(has_result);
    if (panel->is_editable()) {
        menu.addSeparator();
        menu.addAction(tr("Remove"), panel, &FileListPanel::remove_files);
    }
    // exec() returns once the menu has closed, so the menu can live on the stack. The position is
    // in viewport coordinates, as itemAt() above expects.
    menu.exec(list->viewport()->mapToGlobal(at));
}
