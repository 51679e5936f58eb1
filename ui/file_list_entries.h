// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/file_status.h"

#include <QIcon>
#include <QListWidgetItem>
#include <QStyledItemDelegate>

class QStyle;

// An entry of the file list as the window makes them: its text is the path, and its
// state and what the file is are kept in a few fields, from which the icon, the words
// beside the path, the tooltip and the accessible description are made when asked for.
// So a list of a hundred thousand files costs little, and all its entries can be set
// back to one state at once.
class FileEntry : public QListWidgetItem
{
public:
    static constexpr int entry_type = QListWidgetItem::UserType + 1;

    explicit FileEntry(const QString &path) : QListWidgetItem(path, nullptr, entry_type) {}

    const FileStatus &status() const { return state; }
    const QString &what_it_is() const { return what; }
    // Changes what the entry shows and has the list draw it again.
    void set(const FileStatus &status, const QString &what_it_is);
    // The same without telling the list: for many entries at once, after which the
    // caller repaints the list once.
    void set_quietly(const FileStatus &status) { state = status; }

    QVariant data(int role) const override;

private:
    FileStatus state;
    QString what;
    int version = 0;
};

// The file list's entries keep their path as their text; where each stands and what it
// is are the item's other roles, drawn by FileListDelegate.
namespace file_entries {

// The words drawn to the right of the path: the short state, then what the file is.
constexpr int detail_role = Qt::UserRole + 1;

// The words beside the path of an entry in `status`, of a file that is `what_it_is`.
QString detail(const FileStatus &status, const QString &what_it_is);

// Puts the state and what the file is on the entry: a FileEntry keeps them, any other
// item gets its icon, the words beside the path, the tooltip and the accessible
// description set as its roles.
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
