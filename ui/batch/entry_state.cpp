// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/entry_state.h"

#include "engine/results/clock_text.h"

#include <QStringList>

namespace {

// Turns an entry's kind and details into the words shown for it. short_text() is the base: the
// tooltip adds the worker's message, the kept parts and the file's description to it, and the
// accessible description joins it to the file's description alone. The predicates at the end sort
// the kinds for the batch's bookkeeping, so a new kind has to be placed in them as well as in
// short_text().
QString with_cause(const QString &text, const QString &cause)
{
    // Both values go in through one arg() call, so a "%1" inside a cause is not taken for a
    // placeholder.
    return cause.isEmpty() ? text : EntryState::tr("%1: %2").arg(text, cause);
}

// The state with the worker's whole message where it says more than the short text.
QString state_in_full(const EntryState &status)
{
    const QString text = status.short_text();
    // A converted file's message ("Success") says no more than "Converted in 1:02".
    if (status.kind == EntryState::Kind::converted)
        return text;
    // A message equal to the cause, or one the short text already ends with, would only be
    // repeated: "Failed: disk error" with the message "disk error" stays one line.
    if (status.message.isEmpty() || status.message == status.cause || text.endsWith(status.message))
        return text;
    return text + QLatin1Char('\n') + status.message;
}

} // namespace

EntryState EntryState::held_by(const BatchHold &hold)
{
    // The braces fill the first member, so `kind` must stay first in the struct; percent and
    // elapsed_ms keep their -1.
    EntryState held{Kind::held};
    switch (hold.kind) {
    case BatchHold::Kind::disk_full:
        held.cause = tr("disk full");
        break;
    case BatchHold::Kind::folder_unreachable:
        held.cause = tr("folder unreachable");
        break;
    case BatchHold::Kind::file_in_use:
        held.cause = tr("output in use");
        break;
    }
    held.message = BatchHold::status_text(hold);
    return held;
}

QString EntryState::short_text() const
{
    switch (kind) {
    case Kind::none:
        return QString();
    case Kind::waiting:
        return tr("Waiting");
    case Kind::converting:
        return percent < 0 ? tr("Converting") : tr("Converting %1%").arg(percent);
    case Kind::held:
        return with_cause(tr("Paused"), cause);
    case Kind::converted:
        // Whole seconds, rounded down: 62999 ms gives 62, shown as 1:02.
        return elapsed_ms < 0 ? tr("Converted") : tr("Converted in %1").arg(clock_text(elapsed_ms / 1000));
    case Kind::failed:
        return with_cause(tr("Failed"), cause);
    case Kind::timed_out:
        return tr("Timed out");
    case Kind::cancelled:
        return tr("Cancelled");
    case Kind::not_started:
        return tr("Not started");
    case Kind::not_run:
        return with_cause(tr("Not run"), cause);
    case Kind::already_converted:
        return tr("Already converted");
    }
    return QString();
}

QString EntryState::tooltip(const QString &path, const QString &what_it_is) const
{
    QStringList lines{path};
    if (kind != Kind::none)
        lines << state_in_full(*this);
    if (!kept.isEmpty())
        lines << kept;
    if (!what_it_is.isEmpty())
        lines << what_it_is;
    return lines.join(QLatin1Char('\n'));
}

QString EntryState::accessible_description(const QString &what_it_is) const
{
    QStringList parts;
    if (kind != Kind::none)
        parts << short_text();
    if (!what_it_is.isEmpty())
        parts << what_it_is;
    return parts.join(QStringLiteral(" · "));
}

bool EntryState::ended() const
{
    // Lists the kinds that are not over, so a kind added later counts as ended unless it is named
    // here.
    return kind != Kind::none && kind != Kind::waiting && kind != Kind::converting && kind != Kind::held;
}

bool EntryState::worth_retrying() const
{
    switch (kind) {
    case Kind::failed:
    case Kind::timed_out:
    case Kind::cancelled:
    case Kind::not_started:
        return true;
    // A kind added later is not retried unless it is listed above; not_run and already_converted
    // also end here.
    default:
        return false;
    }
}
