// SPDX-License-Identifier: GPL-3.0-or-later
// Each state of a file of the list in words (beside the path, in the tooltip, for a
// screen reader), and on a list entry whose text stays its path.

#include "ui/batch/entry_state.h"
#include "ui/queue/queue_entry.h"

#include <QApplication>
#include <QListWidget>
#include <QtTest>

Q_DECLARE_METATYPE(EntryState)

namespace {

EntryState status(EntryState::Kind kind, const QString &cause = QString(), const QString &message = QString())
{
    EntryState made;
    made.kind = kind;
    made.cause = cause;
    made.message = message;
    return made;
}

} // namespace

class TestEntryState : public QObject
{
    Q_OBJECT

private slots:
    void words_data();
    void words();
    void entry_keeps_its_path_data() { words_data(); }
    void entry_keeps_its_path();
    void retry_and_ended();
};

void TestEntryState::words_data()
{
    using Kind = EntryState::Kind;
    QTest::addColumn<EntryState>("status");
    QTest::addColumn<QString>("short_text");
    QTest::addColumn<QString>("tooltip");

    const QString path = QStringLiteral("/media/talk.wav");
    EntryState converting = status(Kind::converting);
    converting.percent = 42;
    EntryState converted = status(Kind::converted, QString(), QStringLiteral("Success"));
    converted.elapsed_ms = 62500;

    QTest::newRow("none") << status(Kind::none) << "" << path;
    QTest::newRow("waiting") << status(Kind::waiting) << "Waiting" << path + "\nWaiting";
    QTest::newRow("converting") << converting << "Converting 42%" << path + "\nConverting 42%";
    QTest::newRow("converting, length unknown") << status(Kind::converting) << "Converting" << path + "\nConverting";
    QTest::newRow("converted") << converted << "Converted in 1:02" << path + "\nConverted in 1:02\nSuccess";
    QTest::newRow("failed") << status(Kind::failed, "No space left on device",
                                      "FFmpeg error: Error closing file /out/talk.mp3: No space left on device")
                            << "Failed: No space left on device"
                            << path + "\nFailed: No space left on device\nFFmpeg error: Error closing file "
                                      "/out/talk.mp3: No space left on device";
    QTest::newRow("timed out") << status(Kind::timed_out, "stalled", "Encoding stalled") << "Timed out"
                               << path + "\nTimed out\nEncoding stalled";
    QTest::newRow("cancelled") << status(Kind::cancelled, QString(), "Cancelled by user") << "Cancelled"
                               << path + "\nCancelled\nCancelled by user";
    QTest::newRow("not started") << status(Kind::not_started) << "Not started" << path + "\nNot started";
    QTest::newRow("not run") << status(Kind::not_run, "another file of this batch writes the same output")
                             << "Not run: another file of this batch writes the same output"
                             << path + "\nNot run: another file of this batch writes the same output";
    QTest::newRow("already converted") << status(Kind::already_converted) << "Already converted"
                                       << path + "\nAlready converted";
}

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

void TestEntryState::entry_keeps_its_path()
{
    QFETCH(EntryState, status);
    QFETCH(QString, short_text);
    QListWidget list;
    list.setItemDelegate(new QueueEntryDelegate(&list));
    const QString path = QStringLiteral("/media/a folder with a long name/") + QString(200, QLatin1Char('x'))
                         + QStringLiteral(".wav");
    // A plain item, as a test may add, and the window's own entry.
    list.addItem(path);
    ProbedFiles probed;
    probed[path].kind = ProbeResult::Kind::media;
    probed[path].duration_ms = 252000;
    probed[path].streams = {MediaStream{MediaStream::Kind::audio, QStringLiteral("flac"), 0, 0, 44100}};
    list.addItem(new QueueEntry(path, &probed));
    for (QListWidgetItem *item : {list.item(0), list.item(1)}) {
        queue_entry::show(item, status, QStringLiteral("audio flac 44.1 kHz · 4:12"));
        QCOMPARE(item->text(), path);
        QCOMPARE(item->data(Qt::AccessibleDescriptionRole).toString(),
                 status.accessible_description(QStringLiteral("audio flac 44.1 kHz · 4:12")));
        QVERIFY(item->toolTip().startsWith(path));
        QCOMPARE(item->icon().isNull(), short_text.isEmpty());
        QVERIFY(item->data(queue_entry::detail_role).toString().startsWith(short_text));
    }
    // Drawn at a narrow width without trouble.
    list.resize(300, 100);
    QVERIFY(!list.grab().isNull());

    // A later state replaces the earlier one's words.
    probed.clear();
    for (QListWidgetItem *item : {list.item(0), list.item(1)}) {
        queue_entry::show(item, EntryState(), QString());
        QCOMPARE(item->data(Qt::AccessibleDescriptionRole).toString(), QString());
        QCOMPARE(item->toolTip(), path);
        QVERIFY(item->icon().isNull());
    }
}

void TestEntryState::retry_and_ended()
{
    using Kind = EntryState::Kind;
    const QList<Kind> retried{Kind::failed, Kind::timed_out, Kind::cancelled, Kind::not_started};
    const QList<Kind> running{Kind::none, Kind::waiting, Kind::converting};
    for (Kind kind : {Kind::none, Kind::waiting, Kind::converting, Kind::converted, Kind::failed, Kind::timed_out,
                      Kind::cancelled, Kind::not_started, Kind::not_run, Kind::already_converted}) {
        QCOMPARE(status(kind).worth_retrying(), retried.contains(kind));
        QCOMPARE(status(kind).ended(), !running.contains(kind));
    }
}

QTEST_MAIN(TestEntryState)
#include "test_entry_state.moc"
