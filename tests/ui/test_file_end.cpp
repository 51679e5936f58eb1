// SPDX-License-Identifier: GPL-3.0-or-later
// A file's two reports of its end, typed and in words, joined into one: the typed end's
// position and result, or without one the report's flag and the file at the count's
// place; each typed end used once, and none left over from an earlier batch.
#include "ui/batch/file_end.h"

#include <QtTest>

class TestFileEnd : public QObject
{
    Q_OBJECT

private slots:
    void joined_data();
    void joined();
    void each_typed_end_once();
};

void TestFileEnd::joined_data()
{
    // The typed end (-1: none came), then the report in words.
    QTest::addColumn<int>("typed_index");
    QTest::addColumn<JobKind>("typed_kind");
    QTest::addColumn<bool>("success");
    QTest::addColumn<int>("completed");
    QTest::addColumn<int>("index");
    QTest::addColumn<JobKind>("kind");

    QTest::newRow("typed, one at a time") << 0 << JobKind::converted << true << 1 << 0 << JobKind::converted;
    QTest::newRow("typed, ended out of order") << 4 << JobKind::timed_out << false << 2 << 4 << JobKind::timed_out;
    QTest::newRow("typed, left out") << 1 << JobKind::already_converted << true << 2 << 1
                                     << JobKind::already_converted;
    QTest::newRow("words only, a success") << -1 << JobKind::failed << true << 3 << 2 << JobKind::converted;
    QTest::newRow("words only, a failure") << -1 << JobKind::converted << false << 1 << 0 << JobKind::failed;
}

void TestFileEnd::joined()
{
    QFETCH(int, typed_index);
    QFETCH(JobKind, typed_kind);
    QFETCH(bool, success);
    QFETCH(int, completed);
    QFETCH(int, index);
    QFETCH(JobKind, kind);

    const QString message = success ? QStringLiteral("Success") : QStringLiteral("FFmpeg error: broken");
    FileEnds ends;
    if (typed_index >= 0) {
        JobResult typed{typed_kind, message, QStringLiteral("cause")};
        typed.notes = QStringList{QStringLiteral("a note")};
        ends.finished(typed_index, typed);
    }
    const FileEnd end = ends.complete(QStringLiteral("/out/a_encoded.mp3"), success, message, completed);
    QCOMPARE(end.index, index);
    QCOMPARE(end.result.kind, kind);
    QCOMPARE(end.result.message, message);
    QCOMPARE(end.result.success(), success);
    QCOMPARE(end.output_file, QStringLiteral("/out/a_encoded.mp3"));
    QCOMPARE(end.completed, completed);
    // The typed end comes whole, with what only it carries.
    QCOMPARE(end.result.cause, typed_index >= 0 ? QStringLiteral("cause") : QString());
    QCOMPARE(end.result.notes.size(), typed_index >= 0 ? 1 : 0);
}

void TestFileEnd::each_typed_end_once()
{
    FileEnds ends;
    ends.finished(3, JobResult{JobKind::failed, QStringLiteral("x"), QStringLiteral("cause")});
    QCOMPARE(ends.complete(QString(), false, QStringLiteral("x"), 1).index, 3);
    // The next report without a typed end is taken by its count.
    const FileEnd next = ends.complete(QString(), true, QStringLiteral("Success"), 2);
    QCOMPARE(next.index, 1);
    QCOMPARE(next.result.kind, JobKind::converted);

    // A typed end whose report never came does not reach into the next batch.
    ends.finished(5, JobResult{JobKind::cancelled, QStringLiteral("Cancelled by user"), QString()});
    ends.clear();
    const FileEnd first = ends.complete(QString(), true, QStringLiteral("Success"), 1);
    QCOMPARE(first.index, 0);
    QCOMPARE(first.result.kind, JobKind::converted);
}

QTEST_GUILESS_MAIN(TestFileEnd)
#include "test_file_end.moc"
