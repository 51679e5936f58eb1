// SPDX-License-Identifier: GPL-3.0-or-later
// The files of a batch that run at once, event by event: which file the file bar
// shows as files start and end, a file that starts again after a hold, an end reported
// without its start, each file's running time; each file's log lines kept apart and its
// percentages not shown yet.
#include "ui/batch/running_files.h"

#include <QtTest>

namespace {

qint64 fake_ns = 0;
qint64 fake_now()
{
    return fake_ns;
}

} // namespace

class TestRunningFiles : public QObject
{
    Q_OBJECT

private slots:
    void files_and_the_bar_data();
    void files_and_the_bar();
    void lines_and_percentages();
};

void TestRunningFiles::files_and_the_bar_data()
{
    QTest::addColumn<int>("at_once");
    // "s2" the file at index 2 starts, "e2" it ends, "t5" five seconds go by.
    QTest::addColumn<QString>("events");
    // How many run, the first of them, the file the bar shows running (-1: none), and
    // the running time of the file that ended last.
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("bar");
    QTest::addColumn<int>("last_elapsed_s");

    QTest::newRow("one after another") << 1 << "s0 t3 e0 s1" << 1 << 1 << 1 << 3;
    QTest::newRow("the bar on the first file") << 3 << "s0 s1 s2" << 3 << 0 << 0 << 0;
    QTest::newRow("a file beside the bar ends")
        << 3 << "s0 t1 s1 s2 t4 e1" << 2 << 0 << 0 << 4;
    QTest::newRow("the bar goes on with the next running file")
        << 3 << "s0 s1 t2 s2 t3 e0" << 2 << 1 << 1 << 5;
    QTest::newRow("the bar's next file keeps its time")
        << 2 << "s0 s1 t2 e0 t3 e1" << 0 << -1 << -1 << 5;
    QTest::newRow("a file started again keeps its place") << 2 << "s0 s1 t2 s1" << 2 << 0 << 0 << 0;
    QTest::newRow("a free bar takes the next file") << 2 << "s0 s1 e0 e1 s2" << 1 << 2 << 2 << 0;
    QTest::newRow("an end without its start ends the bar's file") << 1 << "s0 t2 e5" << 1 << 0 << -1 << 2;
    QTest::newRow("nothing at all") << 2 << "" << 0 << -1 << -1 << 0;
}

void TestRunningFiles::files_and_the_bar()
{
    QFETCH(int, at_once);
    QFETCH(QString, events);
    QFETCH(int, size);
    QFETCH(int, first);
    QFETCH(int, bar);
    QFETCH(int, last_elapsed_s);

    fake_ns = 0;
    RunningFiles files(&fake_now);
    files.begin(at_once);
    QCOMPARE(files.at_once(), at_once);
    QCOMPARE(files.several(), at_once > 1);
    qint64 last_elapsed = 0;
    for (const QString &event : events.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int number = event.mid(1).toInt();
        switch (event.at(0).toLatin1()) {
        case 's':
            files.start(number, QStringLiteral("file%1.wav").arg(number), false);
            QCOMPARE(files.name(number), QStringLiteral("file%1.wav").arg(number));
            QVERIFY(files.view_of(number));
            break;
        case 'e':
            last_elapsed = files.end(number, true, false);
            QVERIFY(!files.view_of(number));
            QCOMPARE(files.name(number), QString());
            break;
        case 't':
            fake_ns += qint64(number) * 1000000000;
            break;
        default:
            QFAIL(qPrintable(event));
        }
    }
    QCOMPARE(files.size(), size);
    QCOMPARE(files.first(), first);
    QCOMPARE(files.shown().running(), bar >= 0);
    if (bar >= 0)
        QCOMPARE(files.view_of(bar), &files.shown());
    QCOMPARE(last_elapsed, qint64(last_elapsed_s) * 1000);
    // Every file that runs counts toward the batch's time left.
    if (files.shown().running() || files.size() == 0)
        QCOMPARE(files.estimates().size(), files.size());

    // Paused, no running file's time moves on.
    files.pause();
    const qint64 shown_elapsed = files.shown().elapsed_ms();
    fake_ns += qint64(60) * 1000000000;
    QCOMPARE(files.shown().elapsed_ms(), shown_elapsed);
    for (const BatchEstimate::Running &running : files.estimates())
        QVERIFY(running.elapsed_ms < 60000);

    // A new batch starts with none.
    files.begin(1);
    QCOMPARE(files.size(), 0);
    QCOMPARE(files.first(), -1);
    QVERIFY(!files.shown().running());
}

void TestRunningFiles::lines_and_percentages()
{
    RunningFiles one(&fake_now);
    one.begin(1);
    one.start(0, QStringLiteral("a.wav"), false);
    // One at a time, every line goes to the log at once.
    QVERIFY(!one.keep_line(0, QStringLiteral("--- Starting file 1/2: a.wav ---")));
    QVERIFY(one.take_lines(0).isEmpty());

    RunningFiles several(&fake_now);
    several.begin(3);
    several.start(0, QStringLiteral("a.wav"), false);
    several.start(1, QStringLiteral("b.wav"), false);
    QVERIFY(several.keep_line(1, QStringLiteral("b1")));
    QVERIFY(several.keep_line(0, QStringLiteral("a1")));
    QVERIFY(several.keep_line(1, QStringLiteral("b2")));
    // A file that does not run has no block: its line goes to the log at once.
    QVERIFY(!several.keep_line(2, QStringLiteral("c1")));
    QCOMPARE(several.take_lines(1), (QStringList{"b1", "b2"}));
    QVERIFY(several.take_lines(1).isEmpty());
    QVERIFY(several.keep_line(1, QStringLiteral("b3")));
    QCOMPARE(several.take_all_lines(), (QStringList{"a1", "b3"}));
    QVERIFY(several.take_all_lines().isEmpty());

    // The latest percentage of each running file, once; none of a file that has ended.
    several.percent_changed(0, 10);
    several.percent_changed(1, 20);
    several.percent_changed(0, 12);
    several.percent_changed(2, 30);
    several.end(1, true, false);
    QCOMPARE(several.take_percentages(), (QList<QPair<int, int>>{{0, 12}}));
    QVERIFY(several.take_percentages().isEmpty());
    several.percent_changed(0, -1);
    QCOMPARE(several.take_percentages(), (QList<QPair<int, int>>{{0, -1}}));
}

QTEST_GUILESS_MAIN(TestRunningFiles)
#include "test_running_files.moc"
