// SPDX-License-Identifier: GPL-3.0-or-later
// "Pause" and "Resume" in the window, with a stand-in ffmpeg: the button's text and
// state through a batch, the status line while paused and after, the running file's
// clock standing still, no next file while paused, and a cancel or a close while
// paused ending the batch at once with no child left behind.

#include "tests/robustness/fault_support.h"
#include "tests/ui/stand_in_window.h"

#include "desktop/batch_desktop.h"
#include "ui/window/encoder_window.h"
#include "tests/support/processes.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <unistd.h>

namespace {

const QString complete = QStringLiteral("Complete");

} // namespace

class TestWindowPause : public StandInWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pause_and_resume_a_batch();
    void paused_batch_ends_at_once_data();
    void paused_batch_ends_at_once();
    void full_disk_pauses_the_batch();

private:
    // Starts a batch of a file that waits on the stand-in's holds and a quick one, and
    // pauses it while the first runs; returns its stopped child, or 0.
    qint64 start_and_pause();

};

void TestWindowPause::initTestCase()
{
    QVERIFY(install_stand_in());
}

void TestWindowPause::init()
{
    QVERIFY(open_window());
}

void TestWindowPause::cleanup()
{
    close_window();
    QVERIFY(support::children_of(getpid()).isEmpty());
}

qint64 TestWindowPause::start_and_pause()
{
    window->file_list->addItems({path("a-progress.wav"), path("c.wav")});
    window->encode_btn->click();
    if (!window->pause_btn->isEnabled() || window->pause_btn->text() != QStringLiteral("Pause"))
        return 0;
    // Running: the stand-in waits on its first hold.
    if (!QTest::qWaitFor(
            [&] {
                return window->status_label->text() == QStringLiteral("Encoding file 1/2: a-progress.wav")
                       && support::children_of(getpid()).size() == 1;
            },
            20000))
        return 0;
    window->pause_btn->click();
    if (!window->batch_paused() || window->pause_btn->text() != QStringLiteral("Resume"))
        return 0;
    return QTest::qWaitFor([] { return support::stopped_child() != 0; }, 20000) ? support::stopped_child() : 0;
}

void TestWindowPause::pause_and_resume_a_batch()
{
    QCOMPARE(window->pause_btn->text(), QStringLiteral("Pause"));
    QVERIFY(!window->pause_btn->isEnabled());
    const qint64 child = start_and_pause();
    QVERIFY(child > 0);
    QVERIFY(window->pause_btn->isEnabled());
    QCOMPARE(window->status_label->text(), QStringLiteral("Paused: file 1/2: a-progress.wav"));
    QCOMPARE(log_lines(*window).last(), QStringLiteral("Paused."));
    QVERIFY(!window->desktop->sleep_inhibitor()->wanted());

    // The stopped stand-in cannot see its holds let go, and the file's clock stands
    // still: the time shown does not move on across whole seconds.
    QVERIFY(stand_in::release(path("a-progress.wav"), 1));
    QVERIFY(stand_in::release(path("a-progress.wav"), 2));
    QTest::qWait(300);
    const QString held = window->file_progress_label->text();
    QTest::qWait(2500);
    QCOMPARE(window->file_progress_label->text(), held);
    // The batch's busy pattern stands still where it was, and so does its time left.
    QVERIFY(window->progress_bar->busy());
    QVERIFY(!window->progress_bar->moving());
    const int frame = window->progress_bar->frame();
    const QString batch_held = window->batch_time_label->text();
    QTest::qWait(2 * PlainBar::frame_ms + 100);
    QCOMPARE(window->progress_bar->frame(), frame);
    QCOMPARE(window->batch_time_label->text(), batch_held);
    QCOMPARE(support::process_state(child), 'T');
    QVERIFY(!log_lines(*window).contains(QStringLiteral("--- Starting file 2/2: c.wav ---")));
    QCOMPARE(window->status_label->text(), QStringLiteral("Paused: file 1/2: a-progress.wav"));

    window->pause_btn->click();
    QVERIFY(!window->batch_paused());
    QCOMPARE(window->pause_btn->text(), QStringLiteral("Pause"));
    QCOMPARE(window->status_label->text(), QStringLiteral("Encoding file 1/2: a-progress.wav"));
    QCOMPARE(log_lines(*window).last(), QStringLiteral("Resumed."));
    QVERIFY(window->desktop->sleep_inhibitor()->wanted());
    // Moving again: the batch goes on.
    QTRY_VERIFY_WITH_TIMEOUT(window->progress_bar->frame() != frame, 30000);

    QTRY_COMPARE_WITH_TIMEOUT(watcher->count(complete), 1, 60000);
    QCOMPARE(window->status_label->text(), QStringLiteral("Encoding complete!"));
    QVERIFY(!window->pause_btn->isEnabled());
    QCOMPARE(window->pause_btn->text(), QStringLiteral("Pause"));
    // The batch's own lines are as without a pause, with the two lines of the pause
    // between them.
    QCOMPARE(log_lines(*window).mid(2), QStringList({
                                            "--- Starting file 1/2: a-progress.wav ---",
                                            "Paused.",
                                            "Resumed.",
                                            success_mark + " a-progress_encoded.mp3: Success",
                                            "Completed 1/2 files",
                                            "--- Starting file 2/2: c.wav ---",
                                            success_mark + " c_encoded.mp3: Success",
                                            "Completed 2/2 files",
                                            "Done: 2 converted.",
                                        }));
    QVERIFY(support::process_gone(child));
}

void TestWindowPause::paused_batch_ends_at_once_data()
{
    QTest::addColumn<bool>("closed");
    QTest::newRow("cancel") << false;
    QTest::newRow("window closed") << true;
}

void TestWindowPause::paused_batch_ends_at_once()
{
    QFETCH(bool, closed);
    const qint64 child = start_and_pause();
    QVERIFY(child > 0);

    if (closed) {
        window->close();
        // Once "Stop and Close" has been answered.
        QTRY_VERIFY_WITH_TIMEOUT(!window->pause_btn->isEnabled(), 10000);
        // The stopped stand-in would otherwise hold on for a minute.
        QTRY_VERIFY_WITH_TIMEOUT(!window->batch_running(), 20000);
        QVERIFY(!window->isVisible());
        QCOMPARE(watcher->count(complete), 0);
    } else {
        window->cancel_btn->click();
        QVERIFY(!window->pause_btn->isEnabled());
        QVERIFY(!window->cancel_btn->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(watcher->count(complete), 1, 20000);
        QCOMPARE(window->status_label->text(), QStringLiteral("Encoding complete!"));
        QCOMPARE(window->pause_btn->text(), QStringLiteral("Pause"));
        QVERIFY(!window->pause_btn->isEnabled());
    }
    const QStringList lines = log_lines(*window);
    QCOMPARE(lines.mid(2, 5), QStringList({
                                  "--- Starting file 1/2: a-progress.wav ---",
                                  "Paused.",
                                  "Cancelling encoding...",
                                  failure_mark + " a-progress_encoded.mp3: Cancelled by user",
                                  "Completed 1/2 files",
                              }));
    QVERIFY(!lines.contains(QStringLiteral("--- Starting file 2/2: c.wav ---")));
    QVERIFY(support::process_gone(child));
    QVERIFY(!window->desktop->sleep_inhibitor()->wanted());
}

void TestWindowPause::full_disk_pauses_the_batch()
{
    window->file_list->addItems({path("full.wav"), path("c.wav")});
    window->encode_btn->click();
    const QString why = "Paused: the disk of " + QDir::toNativeSeparators(dir.path())
                        + " is full. Free some space, then press Resume.";
    QTRY_COMPARE_WITH_TIMEOUT(window->status_label->text(), why, 20000);
    // Paused as by "Pause": "Resume" goes on, the computer may sleep, no next file.
    QVERIFY(window->batch_paused());
    QCOMPARE(window->pause_btn->text(), QStringLiteral("Resume"));
    QVERIFY(window->pause_btn->isEnabled());
    QVERIFY(window->cancel_btn->isEnabled());
    QVERIFY(!window->desktop->sleep_inhibitor()->wanted());
    QCOMPARE(log_lines(*window).last(), why);
    QVERIFY(!log_lines(*window).contains(QStringLiteral("--- Starting file 2/2: c.wav ---")));
    QCOMPARE(watcher->count(complete), 0);

    QVERIFY(support::write_file(path("full.wav.space"), QByteArray()));
    window->pause_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(watcher->count(complete), 1, 60000);
    QCOMPARE(window->status_label->text(), QStringLiteral("Encoding complete!"));
    // The file ran again from its beginning and was converted; nothing failed.
    QCOMPARE(log_lines(*window).count(QStringLiteral("--- Starting file 1/2: full.wav ---")), 2);
    QVERIFY(log_lines(*window).contains(QStringLiteral("Done: 2 converted.")));
    QCOMPARE(support::read_file(path("full_encoded.mp3")), QByteArray("encoded\n"));
}

QTEST_MAIN(TestWindowPause)
#include "test_window_pause.moc"
