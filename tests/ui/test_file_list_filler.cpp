// SPDX-License-Identifier: GPL-3.0-or-later
// Files going into the list in pieces: dropped folders searched in the background,
// everything in the order given, each entry a QueueEntry with its path as text, and a
// cancel that leaves out whatever has not gone in yet.

#include "ui/queue/file_list_filler.h"
#include "ui/queue/queue_entry.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList make_files(const QString &dir, int count)
{
    QDir().mkpath(dir);
    QStringList made;
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(dir).filePath(QStringLiteral("clip%1.mp3").arg(i, 5, 10, QLatin1Char('0')));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        made << path;
    }
    return made;
}

QStringList listed(const QListWidget &list)
{
    QStringList paths;
    for (int i = 0; i < list.count(); ++i)
        paths << list.item(i)->text();
    return paths;
}

QStringList native(QStringList paths)
{
    for (QString &path : paths)
        path = QDir::toNativeSeparators(path);
    return paths;
}

} // namespace

class TestFileListFiller : public QObject
{
    Q_OBJECT

private slots:
    void in_the_order_given();
    void cancel_leaves_out_the_rest();
};

void TestFileListFiller::in_the_order_given()
{
    QTemporaryDir dir;
    const QStringList big = make_files(dir.filePath(QStringLiteral("big")), 3000);
    const QStringList small = make_files(dir.filePath(QStringLiteral("small")), 3);
    const QString single = dir.filePath(QStringLiteral("single.wav"));
    QListWidget list;
    FileListFiller filler(&list, nullptr);
    QSignalSpy done(&filler, &FileListFiller::done);
    QSignalSpy added(&filler, &FileListFiller::added);

    // A big folder, a file given straight after it, then a small folder and a web
    // address that adds nothing.
    filler.add_dropped({QUrl::fromLocalFile(dir.filePath(QStringLiteral("big")))});
    filler.add({single});
    filler.add_dropped({QUrl::fromLocalFile(dir.filePath(QStringLiteral("small"))),
                        QUrl(QStringLiteral("https://example.org/a.mp3"))});
    QVERIFY(filler.busy());
    QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), 60000);
    QVERIFY(!filler.busy());

    const QStringList expected = native(big + QStringList{single} + small);
    QCOMPARE(listed(list), expected);
    QStringList reported;
    for (const QList<QVariant> &piece : std::as_const(added))
        reported << piece.at(0).toStringList();
    QCOMPARE(reported, expected);
    for (int i = 0; i < list.count(); ++i)
        QVERIFY(dynamic_cast<QueueEntry *>(list.item(i)));
}

void TestFileListFiller::cancel_leaves_out_the_rest()
{
    QTemporaryDir dir;
    make_files(dir.filePath(QStringLiteral("big")), 2000);
    QListWidget list;
    FileListFiller filler(&list, nullptr);
    QSignalSpy done(&filler, &FileListFiller::done);
    filler.add_dropped({QUrl::fromLocalFile(dir.filePath(QStringLiteral("big")))});
    filler.add({dir.filePath(QStringLiteral("later.wav"))});
    filler.cancel();
    QVERIFY(!filler.busy());
    // Whatever was under way arrives within a few turns of the loop, and is left out.
    filler.add({dir.filePath(QStringLiteral("after.wav"))});
    QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), 60000);
    QTest::qWait(0);
    QCOMPARE(listed(list), native({dir.filePath(QStringLiteral("after.wav"))}));
}

QTEST_MAIN(TestFileListFiller)
#include "test_file_list_filler.moc"
