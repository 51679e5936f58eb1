// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/results/batch_hold.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

// Where one file of the list stands in its batch, and the words that tell it: a short
// text beside its path, the whole story in its tooltip, and what a screen reader says
// of it.
struct EntryState {
    Q_DECLARE_TR_FUNCTIONS(EntryState)

public:
    enum class Kind {
        // In no batch yet: the entry shows no state.
        none,
        waiting,
        converting,
        // Its batch holds itself at this file (BatchHold): the cause says why it waits.
        held,
        converted,
        failed,
        timed_out,
        cancelled,
        // Never reached: the batch was cancelled first.
        not_started,
        // Not run because it would have overwritten a file of its batch.
        not_run,
        already_converted,
    };

    Kind kind = Kind::none;
    // converting: how far, in whole percent, -1 while unknown.
    int percent = -1;
    // converted: how long it took.
    qint64 elapsed_ms = -1;
    // failed, timed out, not run, held: the cause in a few words (BatchOutcome::reason).
    QString cause;
    // The worker's whole message for the file, for the tooltip.
    QString message;
    // converted: what of the original it kept, where it kept all it could (JobResult).
    QString kept;

    // The entry whose batch holds itself at it: "Paused: disk full" and the like; Resume
    // runs its file again from its beginning (after file_in_use, only the move).
    static EntryState held_by(const BatchHold &hold);

    // Beside the path: "Waiting", "Converting 42%", "Converted in 1:02", "Failed: No
    // space left on device", ...; empty for none.
    QString short_text() const;
    // The entry's tooltip: the path, then the state with the whole message and what
    // the output kept, then what
    // the file is (`what_it_is`, MediaProbe's words) when known.
    QString tooltip(const QString &path, const QString &what_it_is) const;
    // What a screen reader says after the path: the short text, then what the file is.
    QString accessible_description(const QString &what_it_is) const;
    // Whether an event should tell a screen reader of the change from `before`: a new
    // state or cause, not a new percentage of the same conversion.
    bool announced_after(const EntryState &before) const
    {
        return kind != before.kind || cause != before.cause || elapsed_ms != before.elapsed_ms;
    }
    // Whether the file's batch is done with it, well or not.
    bool ended() const;
    // Whether a second try would run it: it failed, timed out, was cancelled or never ran.
    bool worth_retrying() const;
};
