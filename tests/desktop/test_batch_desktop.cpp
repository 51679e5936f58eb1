// SPDX-License-Identifier: GPL-3.0-or-later
// The batch's desktop side, hook by hook, against stand-ins on private buses: the
// launcher entry's progress and count (rising to 1 and hidden at the end, reports of
// other jobs ignored, at most a few updates a second), the end notice and when it is
// sent, the computer kept awake through a pause, and the one log line when nothing
// keeps it awake.

#include "private_buses.h"
#include "stand_in_services.h"

#include "desktop/batch_desktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString app_id = QStringLiteral("org.brackenmoor.Tarnwhistle");

QByteArray session_address()
{
    return qgetenv("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace

class TestBatchDesktop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void launcher_entry_follows_the_batch();
    void launcher_entry_ignores_other_jobs();
    void launcher_entry_updates_a_few_times_a_second();
    void end_notice_data();
    void end_notice();
    void awake_through_a_pause();
    void notice_when_the_batch_waits();
    void one_log_line_when_nothing_keeps_it_awake();
    void gone_in_the_middle_of_a_batch();

private:
    // Waits until the latest update shows `progress` and `count`, visibly.
    bool shows(double progress, qint64 count)
    {
        return QTest::qWaitFor(
            [&] {
                if (listener->updates.isEmpty())
                    return false;
                const LauncherListener::Update &last = listener->updates.last();
                return last.progress_visible() && last.count_visible() && qFuzzyCompare(last.progress(), progress)
                       && last.count() == count;
            },
            60000);
    }
    bool hidden()
    {
        return QTest::qWaitFor(
            [&] {
                return !listener->updates.isEmpty() && !listener->updates.last().progress_visible()
                       && !listener->updates.last().count_visible();
            },
            60000);
    }

    std::unique_ptr<BatchDesktop> desktop;
    std::unique_ptr<LauncherListener> listener;
};

void TestBatchDesktop::init()
{
    listener = std::make_unique<LauncherListener>(session_address());
    desktop = std::make_unique<BatchDesktop>(QStringLiteral("Tarnwhistle"), app_id);
}

void TestBatchDesktop::cleanup()
{
    desktop.reset();
    listener.reset();
}

void TestBatchDesktop::launcher_entry_follows_the_batch()
{
    desktop->batch_started(3);
    QVERIFY(shows(0, 3));
    desktop->job_started(1);
    desktop->job_progress(1, 30000, 60000);
    QVERIFY(shows(0.5 / 3, 3));
    desktop->job_complete(1);
    QVERIFY(shows(1.0 / 3, 2));
    desktop->job_started(2);
    // Unknown duration: the file's share stays at 0 until it is done.
    desktop->job_progress(2, 5000, -1);
    desktop->job_complete(2);
    QVERIFY(shows(2.0 / 3, 1));
    desktop->job_started(3);
    desktop->job_progress(3, 45000, 60000);
    QVERIFY(shows(2.75 / 3, 1));
    // A position past the duration counts as the whole file.
    desktop->job_progress(3, 61000, 60000);
    QVERIFY(shows(1, 1));
    desktop->job_complete(3);
    QVERIFY(shows(1, 0));
    desktop->batch_ended(true, {});
    QVERIFY(hidden());

    double last_progress = 0;
    qint64 last_count = 3;
    for (const LauncherListener::Update &update : std::as_const(listener->updates)) {
        QCOMPARE(update.path, QStringLiteral("/org/brackenmoor/Tarnwhistle"));
        QCOMPARE(update.uri, QStringLiteral("application://org.brackenmoor.Tarnwhistle.desktop"));
        QCOMPARE(update.properties.value(QStringLiteral("progress")).metaType(), QMetaType::fromType<double>());
        QCOMPARE(update.properties.value(QStringLiteral("count")).metaType(), QMetaType::fromType<qlonglong>());
        QVERIFY(update.progress() >= last_progress);
        QVERIFY(update.count() <= last_count);
        last_progress = update.progress();
        last_count = update.count();
    }
}

// A report of a file already done, or of one not running, changes nothing; the end
// sends what was waiting before it hides.
void TestBatchDesktop::launcher_entry_ignores_other_jobs()
{
    desktop->batch_started(2);
    desktop->job_started(1);
    desktop->job_complete(1);
    desktop->job_progress(1, 900, 1000);
    desktop->job_started(2);
    desktop->job_progress(1, 900, 1000);
    desktop->job_progress(3, 900, 1000);
    desktop->batch_ended(true, {});
    QVERIFY(hidden());
    for (const LauncherListener::Update &update : std::as_const(listener->updates))
        QVERIFY2(update.progress() == 0 || update.progress() == 0.5, qPrintable(QString::number(update.progress())));
    const LauncherListener::Update before_hiding = listener->updates.at(listener->updates.size() - 2);
    QVERIFY(before_hiding.progress_visible());
    QCOMPARE(before_hiding.progress(), 0.5);
    QCOMPARE(before_hiding.count(), 1);

    // After the end nothing more is shown: the next batch's first update comes
    // straight after the hide, as one connection's messages arrive in order.
    const qsizetype sent = listener->updates.size();
    desktop->job_started(2);
    desktop->job_progress(2, 500, 1000);
    desktop->job_complete(2);
    desktop->batch_ended(true, {});
    desktop->batch_started(7);
    QVERIFY(shows(0, 7));
    QCOMPARE(listener->updates.size(), sent + 1);
}

void TestBatchDesktop::launcher_entry_updates_a_few_times_a_second()
{
    desktop->batch_started(1);
    desktop->job_started(1);
    // A report every millisecond or so for over a second.
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 position = 0;
    while (elapsed.elapsed() < 1200) {
        desktop->job_progress(1, ++position, 1000000);
        QTest::qWait(1);
    }
    const qint64 span_ms = elapsed.elapsed();
    desktop->job_complete(1);
    desktop->batch_ended(true, {});
    QVERIFY(hidden());

    // Updates are at least the interval apart, beside the first, the last one
    // before the end and the hide.
    const qint64 most = span_ms / LauncherEntry::min_interval_ms + 3;
    QVERIFY2(listener->updates.size() <= most,
             qPrintable(QStringLiteral("%1 updates in %2 ms").arg(listener->updates.size()).arg(span_ms)));
    QVERIFY(listener->updates.size() >= 3);
    QCOMPARE(listener->updates.at(listener->updates.size() - 2).progress(), 1.0);
}

void TestBatchDesktop::end_notice_data()
{
    // The window's counts of the batch: converted, failed, skipped, not started and,
    // when given, cancelled.
    QTest::addColumn<QList<int>>("counts");
    // 0: ends unseen; 1: the window was active; 2: the window was closed.
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");

    QTest::newRow("unseen") << QList<int>{2, 1, 0, 0} << 0 << "Conversion finished" << "2 files converted, 1 failed.";
    QTest::newRow("one file") << QList<int>{1, 0, 0, 0} << 0 << "Conversion finished" << "1 file converted, 0 failed.";
    QTest::newRow("all failed") << QList<int>{0, 2, 0, 0} << 0 << "Conversion finished"
                                << "0 files converted, 2 failed.";
    QTest::newRow("stopped early") << QList<int>{1, 1, 0, 3} << 0 << "Conversion stopped"
                                   << "1 file converted, 1 failed, 3 not started.";
    // A skipped file was not run: it is neither converted nor failed.
    QTest::newRow("one skipped") << QList<int>{2, 0, 1, 0} << 0 << "Conversion finished"
                                 << "2 files converted, 0 failed, 1 skipped.";
    QTest::newRow("skipped, then stopped") << QList<int>{0, 1, 1, 2} << 0 << "Conversion stopped"
                                           << "0 files converted, 1 failed, 1 skipped, 2 not started.";
    // The file a cancel stopped is no failure of its own.
    QTest::newRow("cancelled during a file") << QList<int>{2, 0, 0, 2, 1} << 0 << "Conversion stopped"
                                             << "2 files converted, 0 failed, 1 cancelled, 2 not started.";
    QTest::newRow("cancelled during the last file") << QList<int>{1, 0, 0, 0, 1} << 0 << "Conversion stopped"
                                                    << "1 file converted, 0 failed, 1 cancelled.";
    QTest::newRow("seen") << QList<int>{2, 0, 0, 0} << 1 << QString() << QString();
    QTest::newRow("window closed") << QList<int>{1, 0, 0, 1} << 2 << QString() << QString();
}

void TestBatchDesktop::end_notice()
{
    QFETCH(QList<int>, counts);
    QFETCH(int, how);
    QFETCH(QString, summary);
    QFETCH(QString, body);
    StandInNotifications notifications(session_address());
    QVERIFY(notifications.ready());

    const int cancelled = counts.value(4);
    const int reported = counts[0] + counts[1] + counts[2] + cancelled;
    desktop->batch_started(reported + counts[3]);
    for (int i = 1; i <= reported; ++i) {
        desktop->job_started(i);
        desktop->job_complete(i);
    }
    if (how == 2)
        desktop->window_closing();
    desktop->batch_ended(how == 1, {counts[0], counts[1], counts[2], counts[3], cancelled});

    // A batch that ends unseen after it: its notice is the only one when the first
    // sent none, since one connection's messages arrive in order.
    desktop->batch_started(1);
    desktop->job_started(1);
    desktop->job_complete(1);
    desktop->batch_ended(false, {0, 1, 0, 0});
    const int expected = summary.isEmpty() ? 1 : 2;
    QTRY_COMPARE_WITH_TIMEOUT(notifications.notices.size(), expected, 60000);
    QCOMPARE(notifications.notices.last().body, QStringLiteral("0 files converted, 1 failed."));
    if (summary.isEmpty())
        return;

    const StandInNotifications::Notice notice = notifications.notices.first();
    QCOMPARE(notice.summary, summary);
    QCOMPARE(notice.body, body);
    QCOMPARE(notice.app_name, QStringLiteral("Tarnwhistle"));
    QCOMPARE(notice.app_icon, app_id);
    QCOMPARE(notice.hints.value(QStringLiteral("desktop-entry")).toString(), app_id);
    QCOMPARE(notice.replaces_id, 0u);
    QVERIFY(notice.actions.isEmpty());
    QCOMPARE(notice.expire_timeout, -1);
}

// The lock is given back while the batch is paused, taken again on resume, and given
// back at the end; closing the window gives it back at once.
void TestBatchDesktop::awake_through_a_pause()
{
    StandInLoginManager login(qgetenv("DBUS_SYSTEM_BUS_ADDRESS"));
    QVERIFY(login.ready());

    desktop->batch_started(12);
    QTRY_COMPARE_WITH_TIMEOUT(login.locks_open(), 1, 60000);
    QCOMPARE(login.calls.first().why, QStringLiteral("Converting 12 files"));
    desktop->batch_paused();
    QTRY_COMPARE_WITH_TIMEOUT(login.locks_closed(), 1, 60000);
    desktop->batch_resumed();
    QTRY_COMPARE_WITH_TIMEOUT(login.locks_handed_out(), 2, 60000);
    QCOMPARE(login.locks_open(), 1);
    QCOMPARE(login.calls.last().why, QStringLiteral("Converting 12 files"));
    desktop->batch_ended(true, {});
    QTRY_COMPARE_WITH_TIMEOUT(login.locks_open(), 0, 60000);

    desktop->batch_started(1);
    QTRY_COMPARE_WITH_TIMEOUT(login.locks_handed_out(), 3, 60000);
    QCOMPARE(login.calls.last().why, QStringLiteral("Converting 1 file"));
    QCOMPARE(login.locks_open(), 1);
    desktop->window_closing();
    QTRY_COMPARE_WITH_TIMEOUT(login.locks_open(), 0, 60000);
    // Resuming a batch whose window is closing takes nothing.
    desktop->batch_resumed();
    desktop->batch_ended(false, {});
    QVERIFY(!desktop->sleep_inhibitor()->wanted());
}

// A batch that waits for the user (a full disk, a drive gone) says why in one notice
// when nobody watches, and lets the computer sleep meanwhile.
void TestBatchDesktop::notice_when_the_batch_waits()
{
    StandInNotifications notifications(session_address());
    QVERIFY(notifications.ready());
    StandInLoginManager login(qgetenv("DBUS_SYSTEM_BUS_ADDRESS"));
    QVERIFY(login.ready());
    const QString why = QStringLiteral("Paused: the disk of /media/usb is full. Free some space, then press Resume.");

    desktop->batch_started(3);
    QTRY_COMPARE_WITH_TIMEOUT(login.locks_open(), 1, 60000);
    desktop->job_started(1);
    // Seen: the window's status line says it.
    desktop->batch_held(true, why);
    QTRY_COMPARE_WITH_TIMEOUT(login.locks_closed(), 1, 60000);
    desktop->batch_resumed();
    QTRY_COMPARE_WITH_TIMEOUT(login.locks_open(), 1, 60000);
    desktop->batch_held(false, why);
    QTRY_COMPARE_WITH_TIMEOUT(notifications.notices.size(), 1, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(login.locks_closed(), 2, 60000);
    const StandInNotifications::Notice notice = notifications.notices.first();
    QCOMPARE(notice.summary, QStringLiteral("Conversion paused"));
    QCOMPARE(notice.body, why);
    QCOMPARE(notice.app_name, QStringLiteral("Tarnwhistle"));
    QCOMPARE(notice.hints.value(QStringLiteral("desktop-entry")).toString(), app_id);
    // The end's notice comes after it, and no other; it names the first failure.
    desktop->batch_ended(false, {2, 1, 0, 0, 0, QStringLiteral("b_encoded.mp3: Permission denied")});
    QTRY_COMPARE_WITH_TIMEOUT(notifications.notices.size(), 2, 60000);
    QCOMPARE(notifications.notices.last().summary, QStringLiteral("Conversion finished"));
    QCOMPARE(notifications.notices.last().body,
             QStringLiteral("2 files converted, 1 failed.\nb_encoded.mp3: Permission denied"));
}

// No service on either bus: one line a batch, however often the lock is asked for.
void TestBatchDesktop::one_log_line_when_nothing_keeps_it_awake()
{
    QSignalSpy lines(desktop.get(), &BatchDesktop::log_line);
    for (int batch = 1; batch <= 2; ++batch) {
        desktop->batch_started(2);
        QVERIFY(lines.wait(60000));
        desktop->batch_paused();
        desktop->batch_resumed();
        QTRY_VERIFY_WITH_TIMEOUT(!desktop->sleep_inhibitor()->asking(), 60000);
        desktop->batch_ended(true, {});
        QCOMPARE(lines.size(), batch);
    }
    QCOMPARE(lines.first().first().toString(),
             QStringLiteral("Could not keep the computer awake: it may go to sleep during this batch. To be safe, "
                            "turn off automatic sleep in the power settings until it has finished."));
}

// The application quits with a batch running: the dock entry is hidden and the lock
// given back.
void TestBatchDesktop::gone_in_the_middle_of_a_batch()
{
    StandInLoginManager login(qgetenv("DBUS_SYSTEM_BUS_ADDRESS"));
    QVERIFY(login.ready());
    desktop->batch_started(2);
    desktop->job_started(1);
    QVERIFY(shows(0, 2));
    QTRY_VERIFY_WITH_TIMEOUT(desktop->sleep_inhibitor()->method() == SleepInhibitor::Method::LoginManager, 60000);

    desktop.reset();
    QVERIFY(hidden());
    QTRY_COMPARE_WITH_TIMEOUT(login.locks_open(), 0, 60000);
}

DESKTOP_TEST_MAIN(TestBatchDesktop)
#include "test_batch_desktop.moc"
