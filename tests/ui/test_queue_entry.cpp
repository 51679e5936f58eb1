// SPDX-License-Identifier: GPL-3.0-or-later
// An entry of the list in each state: its text stays its path, its icon, words,
// tooltip and accessible description follow the state, on a plain item as on the
// window's own QueueEntry.

#include "entry_state_rows.h"

#include "ui/queue/queue_entry.h"

#include <QApplication>
#include <QListWidget>
#include <QtTest>

class TestQueueEntry : public QObject
{
    Q_OBJECT

private slots:
    void entry_keeps_its_path_data() { entry_state_rows::add(); }
    void entry_keeps_its_path();
    void a_file_that_is_no_media_says_so_once();
    void a_line_break_in_a_name_is_shown();
};

void TestQueueEntry::entry_keeps_its_path()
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

void TestQueueEntry::a_file_that_is_no_media_says_so_once()
{
    const QString path = QStringLiteral("/media/notes.wav");
    const QString invalid = QStringLiteral("Invalid data found when processing input");
    ProbedFiles probed;
    probed[path].kind = ProbeResult::Kind::not_media;
    probed[path].reason = invalid;
    QueueEntry entry(path, &probed);
    EntryState failed;
    failed.kind = EntryState::Kind::failed;
    failed.cause = invalid;
    failed.message = QStringLiteral("FFmpeg error: ") + path + QStringLiteral(": ") + invalid;
    entry.set(failed);
    QCOMPARE(entry.data(queue_entry::detail_role).toString(), QStringLiteral("Failed: not a media file"));
    QCOMPARE(entry.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Failed: not a media file"));
    QCOMPARE(entry.data(Qt::ToolTipRole).toString(),
             path + QStringLiteral("\nFailed: not a media file\n") + failed.message);
    // Before it ran, and for any other end, the probe's words stay beside the state.
    entry.set(EntryState{});
    QCOMPARE(entry.data(queue_entry::detail_role).toString(), QStringLiteral("not a media file: ") + invalid);
}

void TestQueueEntry::a_line_break_in_a_name_is_shown()
{
    // The entry keeps its path; the list draws it on one line, its line break as a sign.
    QListWidget list;
    auto *delegate = new QueueEntryDelegate(&list);
    list.setItemDelegate(delegate);
    const QString path = QStringLiteral("/music/new\nline.wav");
    list.addItem(new QueueEntry(path, nullptr));
    QCOMPARE(list.item(0)->text(), path);
    QCOMPARE(delegate->displayText(list.item(0)->data(Qt::DisplayRole), QLocale()),
             QStringLiteral("/music/new\u240aline.wav"));
}

QTEST_MAIN(TestQueueEntry)
#include "test_queue_entry.moc"
