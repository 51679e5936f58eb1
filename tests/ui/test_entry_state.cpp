// SPDX-License-Identifier: GPL-3.0-or-later
// Each state of an entry of the list in words (beside the path, in the tooltip, for a
// screen reader), and which states have ended and which a second try runs.

#include "entry_state_rows.h"

#include "ui/batch/entry_state.h"

#include <QtTest>

using entry_state_rows::status;

class TestEntryState : public QObject
{
    Q_OBJECT

private slots:
    void words_data() { entry_state_rows::add(); }
    void words();
    void retry_and_ended();
};

void TestEntryState::words()
{
    QFETCH(EntryState, status);
    QFETCH(QString, short_text);
    QFETCH(QString, tooltip);
    const QString path = QStringLiteral("/media/talk.wav");
    const QString what = QStringLiteral("audio pcm_s16le 44.1 kHz · 4:12");
    QCOMPARE(status.short_text(), short_text);
    QCOMPARE(status.tooltip(path, QString()), tooltip);
    QCOMPARE(status.tooltip(path, what), tooltip + QLatin1Char('\n') + what);
    QCOMPARE(status.accessible_description(QString()), short_text);
    QCOMPARE(status.accessible_description(what), short_text.isEmpty() ? what : short_text + " · " + what);
}

void TestEntryState::retry_and_ended()
{
    using Kind = EntryState::Kind;
    const QList<Kind> retried{Kind::failed, Kind::timed_out, Kind::cancelled, Kind::not_started};
    const QList<Kind> running{Kind::none, Kind::waiting, Kind::converting, Kind::held};
    for (Kind kind : {Kind::none, Kind::waiting, Kind::converting, Kind::held, Kind::converted, Kind::failed, Kind::timed_out,
                      Kind::cancelled, Kind::not_started, Kind::not_run, Kind::already_converted}) {
        QCOMPARE(status(kind).worth_retrying(), retried.contains(kind));
        QCOMPARE(status(kind).ended(), !running.contains(kind));
    }
}

QTEST_GUILESS_MAIN(TestEntryState)
#include "test_entry_state.moc"
