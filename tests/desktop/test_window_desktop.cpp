// SPDX-License-Identifier: GPL-3.0-or-later
// The window's batches as the desktop sees them, with a stand-in ffmpeg and stand-in
// services on private buses: the computer is kept awake from the start until the batch
// has finished, been cancelled or its window closed, and also when the application is
// killed, and may sleep while the batch is paused; the dock shows the batch's progress
// and hides it at the end; a notice comes when the batch ends unseen, with the window's
// counts; a login manager that never answers holds up nothing; the log says once when
// nothing keeps the computer awake.

#include "private_buses.h"
#include "stand_in_services.h"
#include "tests/support/processes.h"
#include "tests/ui/stand_in_window.h"

#include "desktop/batch_desktop.h"
#include "ui/window/encoder_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

const QString complete = QStringLiteral("Complete");
const QString awake_warning =
    QStringLiteral("Could not keep the computer awake: it may go to sleep during this batch. To be safe, turn off "
                   "automatic sleep in the power settings until it has finished.");

QByteArray session_address()
{
    return qgetenv("DBUS_SESSION_BUS_ADDRESS");
}

QByteArray system_address()
{
    return qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

// The targets of a process's open descriptors, as /proc shows them.
QStringList open_descriptors(pid_t pid)
{
    QStringList targets;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
        targets << QFile::symLinkTarget(fds.filePath(fd)).section(QLatin1Char('/'), -1);
    return targets;
}

// How the batch of a case ends.
enum class End { Finished, Cancelled, WindowClosed };

} // namespace

Q_DECLARE_METATYPE(End)

class TestWindowDesktop : public StandInWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void awake_until_the_batch_ends_data();
    void awake_until_the_batch_ends();
    void killed_application_lets_the_computer_sleep();
    void paused_batch_lets_the_computer_sleep();
    void dock_shows_the_batch();
    void notice_when_the_batch_ends_unseen();
    void silent_login_manager_holds_up_nothing();
    void log_says_once_when_nothing_keeps_it_awake();

private:
    bool activate(QWidget *widget)
    {
        widget->activateWindow();
        return QTest::qWaitFor([&] { return QApplication::activeWindow() == widget; }, 60000);
    }

};

void TestWindowDesktop::initTestCase()
{
    QVERIFY(install_stand_in());
}

void TestWindowDesktop::init()
{
    QVERIFY(open_window());
}

void TestWindowDesktop::cleanup()
{
    close_window();
    // Only a child of this test's, never a process that has since taken its number.
    if (const pid_t slow = stand_in::slow_pid(dir.path()); support::is_own_child(slow))
        ::kill(slow, SIGKILL);
}

void TestWindowDesktop::awake_until_the_batch_ends_data()
{
    QTest::addColumn<End>("end");
    QTest::newRow("finished") << End::Finished;
    QTest::newRow("cancelled") << End::Cancelled;
    QTest::newRow("window closed") << End::WindowClosed;
}

void TestWindowDesktop::awake_until_the_batch_ends()
{
    QFETCH(End, end);
    StandInLoginManager login(system_address());
    QVERIFY(login.ready());
    LauncherListener listener(session_address());

    window->file_list->addItems({path("slow-1.wav"), path("slow-2.wav"), path("c.wav")});
    window->encode_btn->click();
    const pid_t first = wait_for_slow_run(60000);
    QVERIFY(first > 0);
    QTRY_COMPARE_WITH_TIMEOUT(window->desktop->sleep_inhibitor()->method(), SleepInhibitor::Method::LoginManager,
                              60000);
    QCOMPARE(login.locks_handed_out(), 1);
    QCOMPARE(login.calls.first().why, QStringLiteral("Converting 3 files"));
    QCOMPARE(login.calls.first().who, QStringLiteral("Tarnwhistle"));

    // The first file fails when its FFmpeg is killed; the second FFmpeg starts while the
    // lock is held, and does not hold it.
    ::kill(first, SIGKILL);
    QVERIFY(QTest::qWaitFor([&] { return stand_in::slow_pid(dir.path()) != first; }, 60000));
    const pid_t slow = wait_for_slow_run(60000);
    QVERIFY(!open_descriptors(slow).contains(login.lock_link(0)));
    QCOMPARE(login.locks_open(), 1);

    QPointer<EncoderWindow> shown = window.get();
    switch (end) {
    case End::Finished:
        ::kill(slow, SIGKILL);
        QTRY_COMPARE_WITH_TIMEOUT(watcher->count(complete), 1, 60000);
        break;
    case End::Cancelled:
        window->cancel_btn->click();
        QTRY_COMPARE_WITH_TIMEOUT(watcher->count(complete), 1, 60000);
        break;
    case End::WindowClosed:
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(!window->batch_running(), 60000);
        QVERIFY(!window->isVisible());
        QCOMPARE(watcher->count(complete), 0);
        break;
    }
    QTRY_COMPARE_WITH_TIMEOUT(login.locks_open(), 0, 60000);
    QCOMPARE(login.calls.size(), 1);
    QVERIFY(!window->desktop->sleep_inhibitor()->wanted());
    QTRY_VERIFY_WITH_TIMEOUT(!listener.updates.isEmpty() && !listener.updates.last().progress_visible(), 60000);
    QVERIFY(!listener.updates.last().count_visible());
}

// The application is killed in the middle of a batch: the lock goes with it.
void TestWindowDesktop::killed_application_lets_the_computer_sleep()
{
    StandInLoginManager login(system_address());
    QVERIFY(login.ready());

    QProcess application;
    application.setProcessChannelMode(QProcess::ForwardedChannels);
    application.start(QStringLiteral(WINDOW_DRIVER), {QStringLiteral("hold"), path("slow.wav")});
    QVERIFY(application.waitForStarted(60000));
    const pid_t slow = wait_for_slow_run(60000);
    QVERIFY(slow > 0);
    QTRY_COMPARE_WITH_TIMEOUT(login.locks_handed_out(), 1, 60000);
    QCOMPARE(login.calls.first().why, QStringLiteral("Converting 1 file"));
    QVERIFY(!open_descriptors(slow).contains(login.lock_link(0)));
    QCOMPARE(login.locks_open(), 1);

    ::kill(pid_t(application.processId()), SIGKILL);
    QVERIFY(application.waitForFinished(60000));
    QCOMPARE(application.exitStatus(), QProcess::CrashExit);
    QTRY_VERIFY_WITH_TIMEOUT(login.lock_closed(0), 60000);
}

// "Pause" gives the lock back; "Resume" takes a new one, also held only by the
// application, never by FFmpeg's child.
void TestWindowDesktop::paused_batch_lets_the_computer_sleep()
{
    StandInLoginManager login(system_address());
    QVERIFY(login.ready());
    window->file_list->addItems({path("a-progress.wav"), path("c.wav")});
    window->encode_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(login.locks_open(), 1, 60000);

    window->pause_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(login.locks_open(), 0, 60000);
    QCOMPARE(login.locks_handed_out(), 1);
    window->pause_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(login.locks_open(), 1, 60000);
    QCOMPARE(login.locks_handed_out(), 2);
    QCOMPARE(login.calls.last().why, QStringLiteral("Converting 2 files"));

    QVERIFY(stand_in::release(path("a-progress.wav"), 1));
    QVERIFY(stand_in::release(path("a-progress.wav"), 2));
    QTRY_COMPARE_WITH_TIMEOUT(watcher->count(complete), 1, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(login.locks_open(), 0, 60000);
    QCOMPARE(login.locks_handed_out(), 2);
}

void TestWindowDesktop::dock_shows_the_batch()
{
    LauncherListener listener(session_address());
    window->file_list->addItems({path("a.wav"), path("slow.wav"), path("c.wav")});
    window->encode_btn->click();
    const pid_t slow = wait_for_slow_run(60000);
    QVERIFY(slow > 0);

    auto shows = [&](double progress, qint64 count) {
        return QTest::qWaitFor(
            [&] {
                return !listener.updates.isEmpty() && listener.updates.last().progress_visible()
                       && qFuzzyCompare(listener.updates.last().progress(), progress)
                       && listener.updates.last().count() == count;
            },
            60000);
    };
    QVERIFY(shows(1.0 / 3, 2));
    // Half of the running second file, as the worker reports it.
    emit window->encoding_thread->job_progress(2, 30000, 60000);
    QVERIFY(shows(1.5 / 3, 2));

    ::kill(slow, SIGKILL);
    QTRY_COMPARE_WITH_TIMEOUT(watcher->count(complete), 1, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!listener.updates.last().progress_visible(), 60000);
    const LauncherListener::Update before_hiding = listener.updates.at(listener.updates.size() - 2);
    QVERIFY(before_hiding.progress_visible());
    QCOMPARE(before_hiding.progress(), 1.0);
    QCOMPARE(before_hiding.count(), 0);
    double last = 0;
    for (const LauncherListener::Update &update : std::as_const(listener.updates)) {
        QVERIFY(update.progress() >= last);
        last = update.progress();
    }
}

// Three batches: the first and the last end while another window is active, the
// second, of other files, while this one is. One connection's messages arrive in
// order, so once the third batch's notice is in, any notice of the second would be too.
void TestWindowDesktop::notice_when_the_batch_ends_unseen()
{
    StandInNotifications notifications(session_address());
    QVERIFY(notifications.ready());
    QWidget elsewhere;
    elsewhere.setWindowTitle(QStringLiteral("another application"));
    elsewhere.show();
    QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));

    // The second a.wav would write the first one's output: it is skipped, and the notice
    // counts it as the window does, neither converted nor failed. The file that failed
    // is named with its cause.
    const QStringList unseen_files{path("a.wav"), path("b.wav"), path("c.wav"), path("a.wav")};
    const QString unseen_body =
        QStringLiteral("2 files converted, 1 failed, 1 skipped.\nb_encoded.mp3: Invalid data found when processing input");
    const QList<QPair<QWidget *, QStringList>> batches{
        {&elsewhere, unseen_files}, {window.get(), {path("b.wav")}}, {&elsewhere, unseen_files}};
    for (const auto &[active, files] : batches) {
        window->file_list->clear();
        window->file_list->addItems(files);
        QVERIFY(activate(active));
        QVERIFY(run_batch(*window, *watcher));
    }
    auto bodies = [&] {
        QStringList list;
        for (const StandInNotifications::Notice &notice : std::as_const(notifications.notices))
            list << notice.body;
        return list;
    };
    QVERIFY2(QTest::qWaitFor([&] { return bodies().count(unseen_body) >= 2; }, 60000),
             qPrintable(QStringLiteral("notices: ") + bodies().join(QStringLiteral(" | "))));
    // Nothing for the batch that ended in view.
    QVERIFY2(bodies() == QStringList({unseen_body, unseen_body}),
             qPrintable(QStringLiteral("notices: ") + bodies().join(QStringLiteral(" | "))));
    for (const StandInNotifications::Notice &notice : std::as_const(notifications.notices)) {
        QCOMPARE(notice.app_name, QStringLiteral("Tarnwhistle"));
        QCOMPARE(notice.summary, QStringLiteral("Conversion finished"));
    }
    // The "Complete" box still came for every batch.
    QCOMPARE(watcher->count(complete), 3);
}

void TestWindowDesktop::silent_login_manager_holds_up_nothing()
{
    StandInLoginManager login(system_address(), StandInLoginManager::Answer::Late);
    QVERIFY(login.ready());
    window->file_list->addItems({path("a.wav"), path("b.wav")});
    window->encode_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(login.held_calls(), 1, 60000);
    // The whole batch runs and ends while the call is out.
    QTRY_COMPARE_WITH_TIMEOUT(watcher->count(complete), 1, 60000);
    QVERIFY(window->desktop->sleep_inhibitor()->asking());
    QCOMPARE(login.held_calls(), 1);

    // The late lock is given back as it arrives.
    login.answer_held_calls();
    QTRY_VERIFY_WITH_TIMEOUT(login.locks_handed_out() == 1 && login.lock_closed(0), 60000);
    QVERIFY(!log_lines(*window).contains(awake_warning));
}

// No service on either bus: one line in the log while the batch runs, among the
// usual ones. (A batch that is over before every service has said no needs no line.)
void TestWindowDesktop::log_says_once_when_nothing_keeps_it_awake()
{
    window->file_list->addItems({path("a.wav"), path("slow.wav")});
    window->encode_btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(log_lines(*window).contains(awake_warning), 60000);
    const pid_t slow = wait_for_slow_run(60000);
    QVERIFY(slow > 0);
    ::kill(slow, SIGKILL);
    QTRY_COMPARE_WITH_TIMEOUT(watcher->count(complete), 1, 60000);

    QStringList lines = log_lines(*window);
    QCOMPARE(lines.count(awake_warning), 1);
    lines.removeAll(awake_warning);
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines.at(7), QStringLiteral("Completed 2/2 files"));
    QCOMPARE(lines.last(), QStringLiteral("Done: 1 converted, 1 failed."));
}

DESKTOP_TEST_MAIN(TestWindowDesktop)
#include "test_window_desktop.moc"
