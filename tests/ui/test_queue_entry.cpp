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

QTEST_MAIN(TestQueueEntry)
#include "test_queue_entry.moc"
