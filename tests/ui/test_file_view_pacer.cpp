// SPDX-License-Identifier: GPL-3.0-or-later
// When the running file's view is shown again: now() at once with nothing left
// waiting, changes paced and gathered, and the whole seconds of the file's time only
// while it counts (on a clock the test holds still).
#include "ui/batch/file_view_pacer.h"
#include "ui/batch/running_file.h"

#include <QtTest>

namespace {

qint64 still_ns = 5999000000; // 5.999 s: the next whole second is 1 ms away.
qint64 still_now()
{
    return still_ns;
}

} // namespace

class TestFileViewPacer : public QObject
{
    Q_OBJECT

private slots:
    void now_leaves_nothing_waiting();
    void changes_are_gathered();
    void whole_seconds_while_the_file_counts_data();
    void whole_seconds_while_the_file_counts();
};

void TestFileViewPacer::now_leaves_nothing_waiting()
{
    RunningFile file(&still_now);
    int shown = 0;
    FileViewPacer view(file, [&shown] { ++shown; });
    view.now();
    QCOMPARE(shown, 1);
    view.soon();
    view.soon();
    view.now();
    const int after_now = shown;
    QTest::qWait(2 * FileViewPacer::refresh_ms);
    QCOMPARE(shown, after_now);
}

void TestFileViewPacer::changes_are_gathered()
{
    RunningFile file(&still_now);
    int shown = 0;
    FileViewPacer view(file, [&shown] { ++shown; });
    // The first change goes out at once; the others of its interval wait for its end
    // and go out as one.
    view.soon();
    QCOMPARE(shown, 1);
    for (int i = 0; i < 10; ++i)
        view.soon();
    QTRY_COMPARE_WITH_TIMEOUT(shown, 2, 20000);
    QTest::qWait(2 * FileViewPacer::refresh_ms);
    QCOMPARE(shown, 2);
}

void TestFileViewPacer::whole_seconds_while_the_file_counts_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("ticks");
    QTest::newRow("running") << "running" << true;
    QTest::newRow("paused") << "paused" << false;
    QTest::newRow("ended") << "ended" << false;
    QTest::newRow("none") << "none" << false;
}

void TestFileViewPacer::whole_seconds_while_the_file_counts()
{
    QFETCH(QString, state);
    QFETCH(bool, ticks);
    RunningFile file(&still_now);
    if (state != QLatin1String("none"))
        file.start(1, false);
    if (state == QLatin1String("paused"))
        file.pause();
    if (state == QLatin1String("ended"))
        file.end(true, false);
    int shown = 0;
    FileViewPacer view(file, [&shown] { ++shown; });
    view.tick();
    if (ticks) {
        QTRY_VERIFY_WITH_TIMEOUT(shown > 0, 20000);
        // Held: no more seconds.
        file.pause();
        view.stop_ticks();
        const int held = shown;
        QTest::qWait(1200);
        QCOMPARE(shown, held);
    } else {
        // The next whole second would have come within 1005 ms.
        QTest::qWait(1200);
        QCOMPARE(shown, 0);
    }
}

QTEST_GUILESS_MAIN(TestFileViewPacer)
#include "test_file_view_pacer.moc"
