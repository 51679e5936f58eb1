// SPDX-License-Identifier: GPL-3.0-or-later
// The running file's bar value and texts from the time spent and the position
// reached, and the clock that measures the time spent.

#include "ui/batch/file_progress.h"
#include "ui/batch/run_clock.h"

#include <QElapsedTimer>
#include <QtTest>

// Checks the FileProgress functions against tables of inputs and expected results, then RunClock
// in two ways. QtTest pairs a slot with the one of the same name ending in _data and runs it once
// per row, fetching the columns by name. One clock test runs on real time, so it can only compare
// bounds; the other replays scripted steps on a settable time and compares exact totals. That
// settable time is shared by the whole file and outlives a row, so it must be set back before a
// clock is built on it.
class TestFileProgress : public QObject
{
    Q_OBJECT

private slots:
    void clock_text_data();
    void clock_text();
    void running_data();
    void running();
    void finished_data();
    void finished();
    void clock_counts_only_running_time();
    void clock_total_after_pauses_data();
    void clock_total_after_pauses();
};

namespace {

// The time a RunClock under test reads, set by the test, in nanoseconds.
qint64 fake_now_ns = 0;
// Reads a file-level variable because RunClock is given a plain function, which cannot carry state
// of its own.
qint64 fake_now()
{
    return fake_now_ns;
}

} // namespace

void TestFileProgress::clock_text_data()
{
    // The type given here must match both the values streamed into the rows and the QFETCH, which
    // is why plain numbers are wrapped in qint64().
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0:00";
    QTest::newRow("seconds") << qint64(7) << "0:07";
    QTest::newRow("last second of a minute") << qint64(59) << "0:59";
    QTest::newRow("minutes") << qint64(723) << "12:03";
    QTest::newRow("last second of an hour") << qint64(3599) << "59:59";
    QTest::newRow("an hour") << qint64(3600) << "1:00:00";
    QTest::newRow("hours, minutes padded") << qint64(2 * 3600 + 5 * 60 + 9) << "2:05:09";
    QTest::newRow("a day and more stays in hours") << qint64(27 * 3600 + 3 * 60 + 10) << "27:03:10";
    // 359999 s, one second short of 100 hours: the hours are neither cut to one digit nor turned
    // into days.
    QTest::newRow("ten hours and more") << qint64(100 * 3600 - 1) << "99:59:59";
}

void TestFileProgress::clock_text()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(FileProgress::clock_text(seconds), text);
}

void TestFileProgress::running_data()
{
    QTest::addColumn<qint64>("elapsed_ms");
    QTest::addColumn<qint64>("position_ms");
    QTest::addColumn<qint64>("duration_ms");
    QTest::addColumn<int>("bar");
    QTest::addColumn<QString>("text");

    QTest::newRow("just started, length unknown") << qint64(0) << qint64(0) << qint64(-1) << 0 << "0:00 elapsed";
    QTest::newRow("length unknown, an hour in")
        << qint64(3723400) << qint64(3600000) << qint64(-1) << 0 << "1:02:03 elapsed";
    // Zero is handled like -1: no percentage and no time left, so nothing is divided by the
    // length.
    QTest::newRow("a length of zero is unknown") << qint64(5000) << qint64(0) << qint64(0) << 0 << "0:05 elapsed";
    QTest::newRow("no position yet")
        << qint64(5000) << qint64(0) << qint64(60000) << 0 << "0% · 0:05 elapsed · estimating time left";
    // One millisecond short of the 2000 ms in the next row, where an estimate first appears; the
    // percentage is shown either way.
    QTest::newRow("too early to estimate")
        << qint64(1999) << qint64(1000) << qint64(10000) << 100 << "10% · 0:01 elapsed · estimating time left";
    // Time left is the time spent scaled by what remains: 2000 ms * 9000 / 1000 = 18000 ms, so
    // 0:18.
    QTest::newRow("first estimate")
        << qint64(2000) << qint64(1000) << qint64(10000) << 100 << "10% · 0:02 elapsed · about 0:18 left";
    // 723000 ms * 5800000 / 4200000 is about 998429 ms, rounded up to 999 s, or 16:39.
    QTest::newRow("12 minutes in, 42% done")
        << qint64(723000) << qint64(4200000) << qint64(10000000) << 420 << "42% · 12:03 elapsed · about 16:39 left";
    QTest::newRow("elapsed rounds down, left rounds up")
        << qint64(2999) << qint64(1000) << qint64(2000) << 500 << "50% · 0:02 elapsed · about 0:03 left";
    // 9999 of 10000 is 999.9 thousandths, cut to 999 on the bar and 99 in the text. About 1 ms
    // remains, which still shows as a full second.
    QTest::newRow("percent rounds down, never 100 before the end")
        << qint64(10000) << qint64(9999) << qint64(10000) << 999 << "99% · 0:10 elapsed · about 0:01 left";
    QTest::newRow("two-hour film at half speed")
        << qint64(2 * 3600000) << qint64(3600000) << qint64(2 * 3600000) << 500
        << "50% · 2:00:00 elapsed · about 2:00:00 left";
    QTest::newRow("at the end, still finishing")
        << qint64(10000) << qint64(10000) << qint64(10000) << 1000 << "100% · 0:10 elapsed · almost done";
    // The position is limited to the length, so 12000 of 10000 gives neither a bar above 1000 nor
    // a negative time left.
    QTest::newRow("past the end counts as the end")
        << qint64(10000) << qint64(12000) << qint64(10000) << 1000 << "100% · 0:10 elapsed · almost done";
    QTest::newRow("before the start counts as the start")
        << qint64(5000) << qint64(-500) << qint64(10000) << 0 << "0% · 0:05 elapsed · estimating time left";
}

void TestFileProgress::running()
{
    QFETCH(qint64, elapsed_ms);
    QFETCH(qint64, position_ms);
    QFETCH(qint64, duration_ms);
    QFETCH(int, bar);
    QFETCH(QString, text);
    QCOMPARE(FileProgress::bar_value(position_ms, duration_ms), bar);
    QCOMPARE(FileProgress::running_text(elapsed_ms, position_ms, duration_ms), text);
}

void TestFileProgress::finished_data()
{
    QTest::addColumn<bool>("success");
    QTest::addColumn<qint64>("position_ms");
    QTest::addColumn<qint64>("duration_ms");
    QTest::addColumn<QString>("text");

    // Success reads 100% even though the last position, 59000 of 60000, falls short of the end.
    QTest::newRow("success") << true << qint64(59000) << qint64(60000) << "100% · done in 0:42";
    QTest::newRow("success, length unknown") << true << qint64(59000) << qint64(-1) << "100% · done in 0:42";
    // 25200 of 60000 is 42%; without a known length the percentage is left out, as in the next
    // row.
    QTest::newRow("stopped part way") << false << qint64(25200) << qint64(60000) << "Stopped at 42% after 0:42";
    QTest::newRow("stopped, length unknown") << false << qint64(25200) << qint64(-1) << "Stopped after 0:42";
    QTest::newRow("failed before any progress") << false << qint64(0) << qint64(-1) << "Stopped after 0:42";
}

void TestFileProgress::finished()
{
    QFETCH(bool, success);
    QFETCH(qint64, position_ms);
    QFETCH(qint64, duration_ms);
    QFETCH(QString, text);
    // The time spent is the same for every row: 42900 ms rounds down to 0:42.
    QCOMPARE(FileProgress::finished_text(success, 42900, position_ms, duration_ms), text);
}

// Paused time must not count, or a paused file would look slower than it is and its
// time left would be overestimated.
void TestFileProgress::clock_counts_only_running_time()
{
    RunClock clock;
    QVERIFY(!clock.is_running());
    QCOMPARE(clock.elapsed_ms(), qint64(0));

    clock.start();
    QVERIFY(clock.is_running());
    // Waits for a time clearly above zero, so that the checks on the held value below mean
    // something.
    QTRY_VERIFY_WITH_TIMEOUT(clock.elapsed_ms() >= 20, 10000);

    clock.pause();
    QVERIFY(!clock.is_running());
    const qint64 held = clock.elapsed_ms();
    QTest::qWait(60);
    QCOMPARE(clock.elapsed_ms(), held);
    // A second pause must not add the time since the first one.
    clock.pause();
    QCOMPARE(clock.elapsed_ms(), held);

    // After a resume only the time since then is added.
    QElapsedTimer outside;
    // Started before the resume and read after the pause, so it spans the whole resumed stretch
    // and bounds what the clock may add.
    outside.start();
    clock.resume();
    QVERIFY(clock.is_running());
    clock.resume();
    QTRY_VERIFY_WITH_TIMEOUT(clock.elapsed_ms() > held, 10000);
    clock.pause();
    const qint64 added = clock.elapsed_ms() - held;
    QVERIFY2(added <= outside.elapsed(), qPrintable(QString::number(added)));

    // A new start counts from zero again.
    outside.restart();
    // The clock already holds at least 20 ms here; had start() kept them, the total would exceed
    // the outside timer, which has only just restarted.
    clock.start();
    clock.pause();
    QVERIFY(clock.elapsed_ms() <= outside.elapsed());
}

void TestFileProgress::clock_total_after_pauses_data()
{
    // Steps at given milliseconds of the outside clock: "start", "pause", "resume", or
    // "=N" for the elapsed time the clock must show then.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("never paused") << QStringList{"0 start", "2500 =2500", "9000 =9000"};
    QTest::newRow("paused once: the time before the pause stays")
        << QStringList{"1000 start", "2500 pause", "2500 =1500", "60000 =1500", "60000 resume", "60000 =1500",
                       "61000 =2500"};
    // Two stretches of 1000 and 2000 ms make 3000; 500 ms after the second resume make 3500.
    QTest::newRow("paused twice") << QStringList{"0 start",   "1000 pause",  "5000 resume", "7000 pause",
                                                 "7000 =3000", "8000 resume", "8500 =3500"};
    // The stretches are 0 to 1000 and 2000 to 3000. If the second resume began a new stretch at
    // 2500, the total would be 1500.
    QTest::newRow("pause and resume twice over change nothing")
        << QStringList{"0 start", "1000 pause", "1500 pause", "2000 resume", "2500 resume", "3000 =2000"};
    QTest::newRow("a new start forgets the time before")
        << QStringList{"0 start", "4000 pause", "5000 start", "5000 =0", "5700 =700"};
    // 3600000 ms before the pause and 82800000 after it make 86400000, exactly 24 hours.
    QTest::newRow("held over hours, counted to the day")
        << QStringList{"0 start", "3600000 pause", "90000000 resume", "172800000 =86400000"};
}

// "done in" and the time left rest on this total, so it must hold every stretch run.
void TestFileProgress::clock_total_after_pauses()
{
    QFETCH(QStringList, steps);
    // Set back before the clock is built, since the last row left its final time here.
    fake_now_ns = 0;
    RunClock clock(&fake_now);
    for (const QString &step : steps) {
        const QStringList parts = step.split(QLatin1Char(' '));
        // Steps are in milliseconds but the clock's source counts nanoseconds. The time moves
        // before the action runs, so the action happens at the moment written in its step.
        fake_now_ns = parts.at(0).toLongLong() * 1000000;
        // Anything other than the three action words is taken as an expected time, with its first
        // character dropped: "=2500" becomes 2500.
        const QString what = parts.at(1);
        if (what == QLatin1String("start"))
            clock.start();
        else if (what == QLatin1String("pause"))
            clock.pause();
        else if (what == QLatin1String("resume"))
            clock.resume();
        else
            QVERIFY2(clock.elapsed_ms() == what.mid(1).toLongLong(),
                     qPrintable(QStringLiteral("at %1: %2 ms").arg(parts.at(0)).arg(clock.elapsed_ms())));
    }
}

// Needs no display, as only text functions and a clock are run. The moc include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestFileProgress)
#include "test_file_progress.moc"
