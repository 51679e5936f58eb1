// SPDX-License-Identifier: GPL-3.0-or-later
// The running file's bar and its text in the window: driven through the handlers as
// the worker's notifications would drive them, through whole batches against a
// stand-in ffmpeg that reports its progress as FFmpeg does, and by the real ffmpeg.

#include "tests/ui/stand_in_window.h"

#include "ui/batch/file_progress.h"
#include "ui/window/encoder_window.h"
#include "tests/support/test_media.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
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

class TestWindowFileProgress : public StandInWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void follows_the_running_job_only();
    void time_moves_on_without_progress();
    void follows_a_batch();
    void unknown_length_shows_the_time_alone();
    void cancel_leaves_the_bar_where_the_file_got_to();
    void real_ffmpeg_shows_its_progress();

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

    bool batch_bar_busy() const
    {
        return window->progress_bar->minimum() == 0 && window->progress_bar->maximum() == 0;
    }

    // PATH without the stand-in, for the real ffmpeg.
    QByteArray real_path;
};

void TestWindowFileProgress::initTestCase()
{
    real_path = qgetenv("PATH");
    QVERIFY(install_stand_in());
}

void TestWindowFileProgress::init()
{
    QVERIFY(open_window());
}

void TestWindowFileProgress::cleanup()
{
    close_window();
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

void TestWindowFileProgress::follows_a_batch()
{
    const QString first = path("progress1.wav");
    const QString second = path("progress2.wav");
    window->file_list->addItems({first, second});
    // Nothing beside the batch's bar before the first batch.
    QVERIFY(window->batch_time_label->text().isEmpty());
    window->encode_btn->click();
    const QString batch_left = "(estimating time left in this batch|about " + any_time + " left in this batch)";

    // Each file shows 0% from the Duration line on, then its position; the batch's
    // bar stays busy meanwhile and the status line is the batch's.
    QVERIFY(wait_for_status("Encoding file 1/2: progress1.wav"));
    QVERIFY(eventually(0, "0% · " + any_time + " elapsed · estimating time left"));
    QVERIFY(batch_bar_busy());
    QVERIFY(stand_in::release(first, 1));
    QVERIFY(eventually(FileProgress::bar_steps / 4,
                       "25% · " + any_time + " elapsed · (estimating time left|about " + any_time + " left)"));
    QVERIFY(batch_bar_busy());
    QCOMPARE(window->status_label->text(), QStringLiteral("Encoding file 1/2: progress1.wav"));
    QVERIFY2(shows(window->batch_time_label, batch_left), qPrintable(window->batch_time_label->text()));
    QVERIFY(window->progress_bar->moving());

    // The next file starts again from empty.
    QVERIFY(stand_in::release(first, 2));
    QVERIFY(wait_for_status("Encoding file 2/2: progress2.wav"));
    QVERIFY(eventually(0, "0% · " + any_time + " elapsed · estimating time left"));
    QVERIFY(batch_bar_busy());
    QVERIFY(stand_in::release(second, 1));
    QVERIFY(eventually(FileProgress::bar_steps / 4, "25% · .*"));
    QVERIFY(stand_in::release(second, 2));

    // Full once the file has succeeded; the batch's bar, status and log as always.
    QVERIFY(QTest::qWaitFor([&] { return watcher->count("Complete") == 1; }, 30000));
    QVERIFY(eventually(FileProgress::bar_steps, "100% · done in " + any_time));
    QCOMPARE(log_lines(*window),
             (QStringList{"Starting batch encode of 2 file(s)...", opening_line_2,
                          "--- Starting file 1/2: progress1.wav ---", success_mark + " progress1_encoded.mp3: Success",
                          "Completed 1/2 files", "--- Starting file 2/2: progress2.wav ---",
                          success_mark + " progress2_encoded.mp3: Success", "Completed 2/2 files",
                          "Done: 2 converted."}));
    QCOMPARE(window->progress_bar->maximum(), 2);
    QCOMPARE(window->progress_bar->value(), 2);
    QCOMPARE(window->status_label->text(), QStringLiteral("Encoding complete!"));
    // The batch's line says how long it took; the pattern has stopped with the batch.
    QVERIFY2(shows(window->batch_time_label, "this batch took " + any_time),
             qPrintable(window->batch_time_label->text()));
    QTRY_VERIFY_WITH_TIMEOUT(!window->progress_bar->moving(), 10000);

    // A new batch starts with an empty file bar and no text.
    window->encode_btn->click();
    QCOMPARE(bar()->value(), 0);
    QVERIFY(label()->text().isEmpty());
    QCOMPARE(window->batch_time_label->text(), QStringLiteral("estimating time left in this batch"));
    QVERIFY(QTest::qWaitFor([&] { return watcher->count("Complete") == 2; }, 30000));
    QVERIFY(eventually(FileProgress::bar_steps, "100% · done in " + any_time));
}

void TestWindowFileProgress::unknown_length_shows_the_time_alone()
{
    const QString input = path("unknown.wav");
    window->file_list->addItem(input);
    window->encode_btn->click();
    QVERIFY(wait_for_status("Encoding file 1/1: unknown.wav"));
    QVERIFY(stand_in::release(input, 1));
    // The time moves on; no percentage, and the bar stays empty.
    QVERIFY(eventually(0, "0:0[1-9] elapsed"));
    QVERIFY(batch_bar_busy());
    QVERIFY(stand_in::release(input, 2));
    QVERIFY(QTest::qWaitFor([&] { return watcher->count("Complete") == 1; }, 30000));
    QVERIFY(eventually(FileProgress::bar_steps, "100% · done in " + any_time));
    QCOMPARE(log_lines(*window).at(3), success_mark + " unknown_encoded.mp3: Success");
}

void TestWindowFileProgress::cancel_leaves_the_bar_where_the_file_got_to()
{
    const QString input = path("progress_cancelled.wav");
    window->file_list->addItems({input, path("a.wav")});
    window->encode_btn->click();
    QVERIFY(wait_for_status("Encoding file 1/2: progress_cancelled.wav"));
    QVERIFY(stand_in::release(input, 1));
    QVERIFY(eventually(FileProgress::bar_steps / 4, "25% · .*"));

    window->cancel_btn->click();
    QVERIFY(QTest::qWaitFor([&] { return watcher->count("Complete") == 1; }, 30000));
    QVERIFY(eventually(FileProgress::bar_steps / 4, "Stopped at 25% after " + any_time));
    QCOMPARE(log_lines(*window).mid(3),
             (QStringList{"Cancelling encoding...", failure_mark + " progress_cancelled_encoded.mp3: Cancelled by user",
                          "Completed 1/2 files", "Done: 1 cancelled, 1 not started (cancelled)."}));
    QCOMPARE(window->progress_bar->value(), 2);
}

// The real ffmpeg's Duration line and statistics, through the worker, move the bar.
void TestWindowFileProgress::real_ffmpeg_shows_its_progress()
{
    const QByteArray stand_in_path = qgetenv("PATH");
    qputenv("PATH", real_path);
    struct RestorePath {
        QByteArray path;
        ~RestorePath() { qputenv("PATH", path); }
    } restore{stand_in_path};

    // An hour of 8 kHz 8-bit tone is made at once and takes FFmpeg many seconds to
    // turn into 44.1 kHz mp3, which it reports twice a second.
    const QString input = path("hour of tone.wav");
    QVERIFY(support::make_media(input,
                                support::lavfi("sine=frequency=440:sample_rate=8000:duration=3600")
                                    + QStringList{"-c:a", "pcm_u8"},
                                120000));

    window->file_list->addItem(input);
    window->encode_btn->click();
    QVERIFY(wait_for_status("Encoding file 1/1: hour of tone.wav"));
    const QRegularExpression running(QRegularExpression::anchoredPattern(
        "(\\d+)% · " + any_time + " elapsed · (estimating time left|about " + any_time + " left)"));
    int percent = -1;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     const QRegularExpressionMatch match = running.match(label()->text());
                     percent = match.hasMatch() ? match.captured(1).toInt() : -1;
                     return bar()->value() > 0 && percent >= 0 && percent < 100;
                 },
                 60000),
             qPrintable(label()->text()));
    QCOMPARE(percent, bar()->value() * 100 / FileProgress::bar_steps);
    QVERIFY(batch_bar_busy());

    window->cancel_btn->click();
    QVERIFY(QTest::qWaitFor([&] { return watcher->count("Complete") == 1; }, 30000));
    const QRegularExpression stopped(QRegularExpression::anchoredPattern("Stopped at (\\d+)% after " + any_time));
    QTRY_VERIFY_WITH_TIMEOUT(stopped.match(label()->text()).hasMatch(), 10000);
    QVERIFY(bar()->value() > 0 && bar()->value() < FileProgress::bar_steps);
    QCOMPARE(stopped.match(label()->text()).captured(1).toInt(), bar()->value() * 100 / FileProgress::bar_steps);
    QCOMPARE(log_lines(*window).at(4), failure_mark + " hour of tone_encoded.mp3: Cancelled by user");
}

QTEST_MAIN(TestWindowFileProgress)
#include "test_window_file_progress.moc"
