// SPDX-License-Identifier: GPL-3.0-or-later
// The running file's bar and its text in the window: driven through the handlers as
// the worker's notifications would drive them, and through whole batches against a
// stand-in ffmpeg that reports its progress as FFmpeg does.

#include "window_test_support.h"

#include "ui/encoder_window.h"
#include "ui/file_progress.h"

#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

// The elapsed time may have moved on by the time a check reads the text.
const QString any_time = QStringLiteral("\\d+:\\d\\d");

bool shows(const QLabel *label, const QString &pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(label->text()).hasMatch();
}

} // namespace

class TestWindowFileProgress : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void follows_the_running_job_only();
    void time_moves_on_without_progress();

private:
    QProgressBar *bar() const { return window->file_progress_bar; }
    QLabel *label() const { return window->file_progress_label; }
    // Waits until the file bar shows `value` and its text matches `pattern`; says what
    // they showed instead when they do not.
    bool eventually(int value, const QString &pattern)
    {
        if (QTest::qWaitFor([&] { return bar()->value() == value && shows(label(), pattern); }, 15000))
            return true;
        qWarning("file bar at %d, text \"%s\"; wanted %d, \"%s\"", bar()->value(), qPrintable(label()->text()),
                 value, qPrintable(pattern));
        return false;
    }

    std::unique_ptr<EncoderWindow> window;
};

void TestWindowFileProgress::init()
{
    window = std::make_unique<EncoderWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestWindowFileProgress::cleanup()
{
    window.reset();
}

void TestWindowFileProgress::follows_the_running_job_only()
{
    window->on_job_started(1, 2, QStringLiteral("a.wav"));
    QVERIFY(eventually(0, any_time + " elapsed"));

    window->on_job_progress(1, 30000, 60000);
    QVERIFY(eventually(FileProgress::bar_steps / 2,
                       "50% · " + any_time + " elapsed · (estimating time left|about " + any_time + " left)"));

    // Another job's progress is not shown, also once the display has been refreshed.
    window->on_job_progress(2, 45000, 60000);
    window->on_job_progress(0, 45000, 60000);
    const QString before = label()->text();
    QTRY_VERIFY_WITH_TIMEOUT(label()->text() != before, 10000);
    QCOMPARE(bar()->value(), FileProgress::bar_steps / 2);
    QVERIFY2(label()->text().startsWith("50% · "), qPrintable(label()->text()));

    // The batch's own bar stays busy and its status line is the job's.
    QCOMPARE(window->progress_bar->minimum(), 0);
    QCOMPARE(window->progress_bar->maximum(), 0);
    QCOMPARE(window->status_label->text(), QStringLiteral("Encoding file 1/2: a.wav"));

    // Full after a success, also when the last position had not been shown yet; a
    // progress that comes late changes nothing.
    window->on_job_progress(1, 54000, 60000);
    window->on_job_complete(QStringLiteral("/media/a_encoded.mp3"), true, QStringLiteral("Success"), 1);
    QVERIFY(eventually(FileProgress::bar_steps, "100% · done in " + any_time));
    const QString done = label()->text();
    window->on_job_progress(1, 10000, 60000);
    QTest::qWait(1200);
    QCOMPARE(bar()->value(), FileProgress::bar_steps);
    QCOMPARE(label()->text(), done);

    // The next file starts empty; unknown length shows the time alone.
    window->on_job_started(2, 2, QStringLiteral("b.wav"));
    QVERIFY(eventually(0, any_time + " elapsed"));
    window->on_job_progress(2, 5000, -1);
    QTest::qWait(400);
    QVERIFY(eventually(0, any_time + " elapsed"));
    window->on_job_progress(2, 15000, 60000);
    QVERIFY(eventually(FileProgress::bar_steps / 4, "25% · .*"));

    // After a failure the bar stays where the file got to, also when that position
    // had not been shown yet.
    window->on_job_progress(2, 18000, 60000);
    window->on_job_complete(QStringLiteral("/media/b_encoded.mp3"), false, QStringLiteral("Cancelled by user"), 2);
    QVERIFY(eventually(300, "Stopped at 30% after " + any_time));

}

void TestWindowFileProgress::time_moves_on_without_progress()
{
    window->on_job_started(1, 1, QStringLiteral("film.mkv"));
    window->on_job_progress(1, 1000, 4000);

    // No further progress arrives, yet the elapsed time moves on and, once it can be
    // estimated, so does the time left: at 1 s of 4 reached in 2 to 3 s, the
    // remaining 3 s take 6 to 9 s.
    QVERIFY(eventually(250, "25% · 0:02 elapsed · about 0:0[6-9] left"));
    QVERIFY(eventually(250, "25% · 0:03 elapsed · about " + any_time + " left"));

    // Once the file has ended its time stands still.
    window->on_job_complete(QStringLiteral("/media/film_encoded.mp4"), false, QStringLiteral("Cancelled by user"), 1);
    QVERIFY(eventually(250, "Stopped at 25% after 0:0[3-9]"));
    const QString stopped = label()->text();
    QTest::qWait(1200);
    QCOMPARE(label()->text(), stopped);
}

QTEST_MAIN(TestWindowFileProgress)
#include "test_window_file_progress.moc"
