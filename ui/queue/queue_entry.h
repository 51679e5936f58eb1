// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/probe/probe_result.h"
#include "ui/batch/entry_state.h"

#include <QHash>

#include <QIcon>
#include <QListWidgetItem>
#include <QStyledItemDelegate>

#include <utility>

class QStyle;

// What MediaProbe found each file to be, by its path as listed.
using ProbedFiles = QHash<QString, ProbeResult>;

// An entry of the file list as the window makes them: its text is the path, its state
// is kept in a few fields and what the file is in the list's ProbedFiles, from which
// the icon, the words beside the path, the tooltip and the accessible description are
// made when asked for. So a list of a hundred thousand files costs little, and all its
// entries can be set back to one state at once.
class QueueEntry : public QListWidgetItem
{
public:
    static constexpr int entry_type = QListWidgetItem::UserType + 1;

    // `probed` outlives the entry; null for none. `root`: the folder the file was
    // added from, empty when it was added on its own.
    QueueEntry(const QString &path, const ProbedFiles *probed, const QString &root = QString())
        : QListWidgetItem(path, nullptr, entry_type), probed(probed), from_folder(root)
    {
    }

    // The folder the file was added from (dropped or chosen), as listed; empty for a
    // file added on its own.
    const QString &root() const { return from_folder; }

    const EntryState &status() const { return state; }
    // Changes the state shown and has the list draw the entry again.
    void set(const EntryState &status);
    // The same without telling the list: for many entries at once, after which the
    // caller repaints the list once.
    void set_quietly(const EntryState &status) { state = status; }

    QVariant data(int role) const override;

private:
    // The state and what the file is, as the entry says them: a file that failed as no
    // media file says so once, "Failed: not a media file", without FFmpeg's words and
    // the probe's beside it.
    std::pair<EntryState, QString> said() const;

    EntryState state;
    const ProbedFiles *probed;
    QString from_folder;
    int version = 0;
};

// The file list's entries keep their path as their text; where each stands and what it
// is are the item's other roles, drawn by QueueEntryDelegate.
namespace queue_entry {

// The words drawn to the right of the path: the short state, then what the file is.
constexpr int detail_role = Qt::UserRole + 1;

// The words beside the path of an entry in `status`, of a file that is `what_it_is`.
QString detail(const EntryState &status, const QString &what_it_is);

// Puts the state and what the file is on the entry: a QueueEntry keeps the state (what
// the file is it finds itself), any other item gets its icon, the words beside the
// path, the tooltip and the accessible description set as its roles.
void show(QListWidgetItem *item, const EntryState &status, const QString &what_it_is);

// The icon of a state: from the icon theme, else the style's standard icon; none for
// EntryState::Kind::none.
QIcon icon_for(EntryState::Kind kind, const QStyle *style);

} // namespace queue_entry

// Draws an entry as the list's own delegate does (icon, then the path, elided in the
// middle when it does not fit), with its detail_role words right-aligned after it in a
// quieter colour, which take what the path leaves and at least two fifths of the row.
class QueueEntryDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The path on one line: a line break in a name shown as its sign (one_line()).
    QString displayText(const QVariant &value, const QLocale &locale) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
