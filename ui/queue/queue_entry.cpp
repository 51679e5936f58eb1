// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/queue/queue_entry.h"

#include "engine/files/one_line.h"

#include <QApplication>
#include <QHash>
#include <QListWidgetItem>
#include <QListWidget>
#include <QPainter>
#include <QStyle>

namespace {

// Turns an entry's state and its file's probe result into the icon, words, tooltip and accessible
// description a row shows, and draws the row. A QueueEntry stores just its state and looks its
// path up in the shared probe results whenever a role is asked for, so new results show at the
// next repaint. Setting a state bumps a counter role, the list repaints, and the delegate reads
// the words back through the item's roles. Items of other classes get the same values stored on
// them instead.
struct IconSource {
    const char *theme_name;
    QStyle::StandardPixmap standard;
};

// The switch has no default, so a compiler can warn when a new kind lacks an icon; the return
// after it serves values outside the enumeration.
IconSource icon_source(EntryState::Kind kind)
{
    using Kind = EntryState::Kind;
    switch (kind) {
    case Kind::none:
    case Kind::waiting:
        return {"appointment-soon", QStyle::SP_FileIcon};
    case Kind::converting:
        return {"media-playback-start", QStyle::SP_MediaPlay};
    case Kind::held:
        return {"media-playback-pause", QStyle::SP_MediaPause};
    case Kind::converted:
        return {"emblem-default", QStyle::SP_DialogApplyButton};
    case Kind::failed:
        return {"dialog-error", QStyle::SP_MessageBoxCritical};
    case Kind::timed_out:
        return {"appointment-missed", QStyle::SP_MessageBoxWarning};
    case Kind::cancelled:
        return {"process-stop", QStyle::SP_BrowserStop};
    case Kind::not_started:
        return {"media-playback-stop", QStyle::SP_MediaStop};
    case Kind::not_run:
        return {"dialog-warning", QStyle::SP_MessageBoxWarning};
    case Kind::already_converted:
        return {"emblem-ok-symbolic", QStyle::SP_DialogYesButton};
    }
    return {"", QStyle::SP_FileIcon};
}

// Leaves a role that already holds the value alone, so showing the same state again gives the list
// nothing to signal or redraw.
void set_if_changed(QListWidgetItem *item, int role, const QVariant &value)
{
    if (item->data(role) != value)
        item->setData(role, value);
}

} // namespace

namespace queue_entry {

QIcon icon_for(EntryState::Kind kind, const QStyle *style)
{
    if (kind == EntryState::Kind::none)
        return QIcon();
    // Looked up once per state and style: a list of many thousand entries shares them.
    static QHash<QPair<const QStyle *, int>, QIcon> made;
    // The style is part of the key because the fallback icon comes from it.
    const auto key = qMakePair(style, int(kind));
    auto found = made.constFind(key);
    if (found != made.constEnd())
        return *found;
    const IconSource source = icon_source(kind);
    const QIcon icon = QIcon::fromTheme(QLatin1String(source.theme_name), style->standardIcon(source.standard));
    made.insert(key, icon);
    return icon;
}

QString detail(const EntryState &status, const QString &what_it_is)
{
    const QString state = status.short_text();
    // With either part empty, joining them yields the other one alone, without a separator.
    if (what_it_is.isEmpty() || state.isEmpty())
        return state + what_it_is;
    return state + QStringLiteral(" · ") + what_it_is;
}

void show(QListWidgetItem *item, const EntryState &status, const QString &what_it_is)
{
    // A QueueEntry takes the state only; `what_it_is` is ignored here, since the entry finds it by
    // its path.
    if (auto *entry = dynamic_cast<QueueEntry *>(item)) {
        entry->set(status);
        return;
    }
    const QStyle *style = item->listWidget() ? item->listWidget()->style() : QApplication::style();
    const QIcon icon = icon_for(status.kind, style);
    // QIcon has no equality operator. Icons from icon_for() are copies of one cached icon and
    // share its key, so an unchanged state compares equal.
    if (icon.cacheKey() != item->icon().cacheKey())
        item->setIcon(icon);
    set_if_changed(item, detail_role, detail(status, what_it_is));
    set_if_changed(item, Qt::ToolTipRole, status.tooltip(item->text(), what_it_is));
    set_if_changed(item, Qt::AccessibleDescriptionRole, status.accessible_description(what_it_is));
}

} // namespace queue_entry

std::pair<EntryState, QString> QueueEntry::said() const
{
    // The empty iterator only gives both branches one type; the null check below comes first, so
    // it is never compared.
    const auto found = probed ? probed->constFind(text()) : ProbedFiles::const_iterator();
    if (!probed || found == probed->constEnd())
        return {state, QString()};
    if (state.kind == EntryState::Kind::failed && found->kind == ProbeResult::Kind::not_media) {
        // Changes a copy, so status() still returns the cause that was set.
        EntryState shown = state;
        shown.cause = ProbeResult::not_media_words();
        return {shown, QString()};
    }
    return {state, found->words()};
}

void QueueEntry::set(const EntryState &status)
{
    // Stored before the role changes, as that change notifies the list, which may ask for data()
    // at once. The counter makes each value new: setData() does nothing for an equal one.
    state = status;
    // A role of no other use whose change has the list draw the entry again.
    QListWidgetItem::setData(Qt::UserRole + 2, ++version);
}

// The computed roles call text(), which asks for the display role and so ends in the default
// branch, without recursion.
QVariant QueueEntry::data(int role) const
{
    switch (role) {
    case Qt::DecorationRole:
        if (state.kind == EntryState::Kind::none)
            return QVariant();
        return queue_entry::icon_for(state.kind, listWidget() ? listWidget()->style() : QApplication::style());
    case Qt::ToolTipRole: {
        const auto [shown, what] = said();
        return shown.tooltip(text(), what);
    }
    case Qt::AccessibleDescriptionRole: {
        const auto [shown, what] = said();
        return shown.accessible_description(what);
    }
    case queue_entry::detail_role: {
        const auto [shown, what] = said();
        return queue_entry::detail(shown, what);
    }
    default:
        return QListWidgetItem::data(role);
    }
}

// initStyleOption() fills the option's text through this, so paint() measures the same single line
// that is drawn.
QString QueueEntryDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    // Qt's own would turn a line break into a line separator, which still breaks the line.
    if (value.typeId() == QMetaType::QString)
        return one_line(value.toString());
    return QStyledItemDelegate::displayText(value, locale);
}

void QueueEntryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString detail = index.data(queue_entry::detail_role).toString();
    if (detail.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The row's background and selection across the whole width.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int gap = opt.fontMetrics.horizontalAdvance(QLatin1Char(' ')) * 3;
    // The path as wide as it needs and the words beside it the rest; where both do not
    // fit, the words get two fifths of the row and the path is elided in the middle.
    const int icon = opt.icon.isNull() ? 0 : opt.decorationSize.width() + 2 * margin;
    const int path_needs = icon + opt.fontMetrics.horizontalAdvance(opt.text) + 2 * margin;
    // In a row 500 wide with margin 3 and gap 12, a path needing 400 leaves max(200, 100) - 15 =
    // 185 for the words; one needing 150 leaves 335. In a very narrow row this goes negative,
    // which the next step raises to 0.
    const int room = qMax(option.rect.width() * 2 / 5, option.rect.width() - path_needs) - gap - margin;
    // A pixel or two more than measured: the text is laid out at fractional widths.
    const int width = qMax(0, qMin(opt.fontMetrics.horizontalAdvance(detail) + 2, room));
    // Starts from the untouched `option`, because the base paint() fills in the text and icon
    // itself; only the narrower rectangle makes it elide the path.
    QStyleOptionViewItem left = option;
    left.rect.setRight(option.rect.right() - width - gap - margin);
    QStyledItemDelegate::paint(painter, left, index);

    const QRect right(option.rect.right() - width - margin, option.rect.top(), width, option.rect.height());
    const bool selected = opt.state & QStyle::State_Selected;
    // The view paints its other rows with the same painter, so font and pen must be put back.
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
    painter->drawText(right, Qt::AlignRight | Qt::AlignVCenter, opt.fontMetrics.elidedText(detail, Qt::ElideRight, width));
    painter->restore();
}
