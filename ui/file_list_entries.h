// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/file_status.h"

#include <QIcon>
#include <QStyledItemDelegate>

class QListWidgetItem;
class QStyle;

// The file list's entries keep their path as their text; where each stands and what it
// is are the item's other roles, drawn by FileListDelegate.
namespace file_entries {

// The words drawn to the right of the path: the short state, then what the file is.
constexpr int detail_role = Qt::UserRole + 1;

// Puts the state and what the file is on the entry: its icon, the words beside the path,
// the tooltip and the accessible description. Sets only what changed.
void show(QListWidgetItem *item, const FileStatus &status, const QString &what_it_is);

// The icon of a state: from the icon theme, else the style's standard icon; none for
// FileStatus::Kind::none.
QIcon icon_for(FileStatus::Kind kind, const QStyle *style);

} // namespace file_entries

// Draws an entry as the list's own delegate does (icon, then the path, elided in the
// middle when it does not fit), with its detail_role words right-aligned after it in a
// quieter colour; the path keeps at least half the width.
class FileListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
