// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Each state of an entry with its words beside the path and in the tooltip: the table
// of the tests of EntryState's words and of an entry of the list showing them.

#include "ui/batch/entry_state.h"

#include <QString>
#include <QTest>

// Builds one table of states paired with expected strings, so that two displays of the same state
// can be held to the same wording. A test's _data function calls add(), which declares the columns
// and then streams one row per case; the test function fetches them by column name. States come
// from status() or, for holds, from EntryState::held_by(), and two get a number set afterwards.
// The metatype declaration has to stay at global scope, ahead of add(), because a column of
// EntryState needs it.
Q_DECLARE_METATYPE(EntryState)

namespace entry_state_rows {

// Fields without a parameter here, such as percent and elapsed_ms, keep EntryState's own defaults;
// a row that needs them sets them on the returned copy.
inline EntryState status(EntryState::Kind kind, const QString &cause = QString(), const QString &message = QString())
{
    EntryState made;
    made.kind = kind;
    made.cause = cause;
    made.message = message;
    return made;
}

// Columns: status, short_text, tooltip (of "/media/talk.wav", nothing known of what it is).
inline void add()
{
    using Kind = EntryState::Kind;
    // Columns must exist before the first row, and each row streams its values in this order with
    // matching types, or QTest aborts the run.
    QTest::addColumn<EntryState>("status");
    QTest::addColumn<QString>("short_text");
    QTest::addColumn<QString>("tooltip");

    const QString path = QStringLiteral("/media/talk.wav");
    EntryState converting = status(Kind::converting);
    converting.percent = 42;
    EntryState converted = status(Kind::converted, QString(), QStringLiteral("Success"));
    // 62500 ms is 62.5 s, expected as "1:02": the half second is dropped, not rounded up to 1:03.
    converted.elapsed_ms = 62500;

    // With no state to tell, the tooltip is the path alone, without a trailing line break.
    QTest::newRow("none") << status(Kind::none) << "" << path;
    QTest::newRow("waiting") << status(Kind::waiting) << "Waiting" << path + "\nWaiting";
    QTest::newRow("converting") << converting << "Converting 42%" << path + "\nConverting 42%";
    // Percent is left at its default here, and the text must then carry no figure at all.
    QTest::newRow("converting, length unknown") << status(Kind::converting) << "Converting" << path + "\nConverting";
    QTest::newRow("held, disk full")
        << EntryState::held_by(BatchHold{BatchHold::Kind::disk_full, QStringLiteral("/media/usb")})
        << "Paused: disk full"
        << path + "\nPaused: disk full\nPaused: the disk of /media/usb is full. Free some space, then press Resume.";
    QTest::newRow("held, folder unreachable")
        << EntryState::held_by(BatchHold{BatchHold::Kind::folder_unreachable, QStringLiteral("/media/usb")})
        << "Paused: folder unreachable"
        << path + "\nPaused: folder unreachable\nPaused: /media/usb is not reachable. Reconnect it, then press Resume.";
    QTest::newRow("held, output in use")
        << EntryState::held_by(BatchHold{BatchHold::Kind::file_in_use, QStringLiteral("talk_encoded.mp3")})
        << "Paused: output in use"
        << path + "\nPaused: output in use\nPaused: talk_encoded.mp3 is in use by another program. Close it, then "
                  "press Resume.";
    QTest::newRow("converted") << converted << "Converted in 1:02" << path + "\nConverted in 1:02\nSuccess";
    // The short text takes the cause, while the tooltip adds the longer message as a third line.
    QTest::newRow("failed") << status(Kind::failed, "No space left on device",
                                      "FFmpeg error: Error closing file /out/talk.mp3: No space left on device")
                            << "Failed: No space left on device"
                            << path + "\nFailed: No space left on device\nFFmpeg error: Error closing file "
                                      "/out/talk.mp3: No space left on device";
    // Unlike a failure, the cause "stalled" must not follow "Timed out"; only the message reaches
    // the tooltip.
    QTest::newRow("timed out") << status(Kind::timed_out, "stalled", "Encoding stalled") << "Timed out"
                               << path + "\nTimed out\nEncoding stalled";
    QTest::newRow("cancelled") << status(Kind::cancelled, QString(), "Cancelled by user") << "Cancelled"
                               << path + "\nCancelled\nCancelled by user";
    QTest::newRow("not started") << status(Kind::not_started) << "Not started" << path + "\nNot started";
    // No message is given, so the tooltip ends after the line with the cause.
    QTest::newRow("not run") << status(Kind::not_run, "another file of this batch writes the same output")
                             << "Not run: another file of this batch writes the same output"
                             << path + "\nNot run: another file of this batch writes the same output";
    QTest::newRow("already converted") << status(Kind::already_converted) << "Already converted"
                                       << path + "\nAlready converted";
}

} // namespace entry_state_rows
