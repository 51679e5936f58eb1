// SPDX-License-Identifier: GPL-3.0-or-later
// The window's batch through the night, with the stand-in ffmpeg and python3-dbusmock's
// UPower and login manager on the test's private system bus: on battery with the level
// falling to low the batch pauses with the status line's words and one notice, back on
// mains it resumes by itself; a batch the user paused stays paused; with the box off,
// without a battery and without UPower nothing happens. At the end of a batch that
// ended by itself "When done:" acts after the countdown, before the "Complete" box,
// with the log file beside the outputs; after "Cancel" or a close nothing is done and
// no file written; "Quit" ends the program with exit code 0.

#include "mock_services.h"
#include "private_buses.h"
#include "stand_in_services.h"
#include "tests/support/processes.h"
#include "tests/support/bounded_wait.h"
#include "tests/ui/stand_in_window.h"

#include "desktop/batch_desktop.h"
#include "ui/power/countdown_box.h"
#include "ui/power/end_of_batch.h"
#include "ui/window/encoder_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

// How long a wait for an event lasts before the test names the line it waited on:
// generous on a loaded machine, and short enough that a few failing waits still end
// well inside the test's time limit.
constexpr int wait_ms = 30000;

const QString complete = QStringLiteral("Complete");
const QString battery_paused = QStringLiteral("Paused: the battery is low (9 %). Connect the power to go on.");
const QString resumed_on_mains = QStringLiteral("Resumed: the computer is on mains power again.");
constexpr uint level_none = 1;
constexpr uint level_low = 3;
constexpr uint level_critical = 4;

// How the batch of a case ends.
enum class End { cancelled, window_closed, closed_in_countdown };
// How the countdown box is answered.
enum class Answer { countdown, now, cancel };

} // namespace

Q_DECLARE_METATYPE(End)
Q_DECLARE_METATYPE(Answer)

class TestWindowPower : public StandInWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void battery_low_pauses_and_mains_resumes();
    void user_pause_stays_paused();
    void only_mains_ends_the_battery_pause();
    void battery_low_at_the_start_pauses_at_once();
    void nothing_happens_data();
    void nothing_happens();
    void power_off_when_done_data();
    void power_off_when_done();
    void no_action_after_a_cancel_or_a_close_data();
    void no_action_after_a_cancel_or_a_close();
    void quit_ends_the_program();

private:
    // Starts a batch of one file that runs until it is released.
    void start_held_batch();
    void release_held_batch()
    {
        QVERIFY(stand_in::release(path(QStringLiteral("a-progress.wav")), 1));
        QVERIFY(stand_in::release(path(QStringLiteral("a-progress.wav")), 2));
    }
    // Waits until the window's power source has read a state that is `low` on battery.
    bool reads_battery_low(bool low)
    {
        return QTest::qWaitFor([&] { return window->desktop->power_source()->state().battery_low() == low; }, wait_ms);
    }
    // The batch logs, not the stand-in's own args.log.
    QStringList log_files() const { return QDir(dir.path()).entryList({QStringLiteral("Tarnwhistle *.log")}, QDir::Files); }
    int battery_notices() const
    {
        int count = 0;
        for (const StandInNotifications::Notice &notice : std::as_const(notifications->notices))
            count += notice.summary == QLatin1String("Conversion paused") ? 1 : 0;
        return count;
    }

    std::unique_ptr<StandInNotifications> notifications;
};

void TestWindowPower::initTestCase()
{
    QVERIFY(install_stand_in());
}

void TestWindowPower::init()
{
    stand_in::forget_runs(dir.path());
    for (const QString &file : log_files())
        QVERIFY(QFile::remove(path(file)));
    notifications = std::make_unique<StandInNotifications>(qgetenv("DBUS_SESSION_BUS_ADDRESS"));
    QVERIFY(notifications->ready());
    watcher = std::make_unique<ModalWatcher>();
    // The countdown is left to run, or answered by the case.
    watcher->on_dialog = [](QDialog *dialog) {
        if (dialog->objectName() != QLatin1String("countdown_box"))
            dialog->reject();
    };
}

void TestWindowPower::cleanup()
{
    close_window();
    notifications.reset();
    // Only a child of this test's, never a process that has since taken its number.
    if (const pid_t slow = stand_in::slow_pid(dir.path()); support::is_own_child(slow))
        ::kill(slow, SIGKILL);
}

void TestWindowPower::start_held_batch()
{
    window->file_list->addItems({path(QStringLiteral("a-progress.wav"))});
    window->encode_btn->click();
    BOUNDED_COMPARE(stand_in::runs(dir.path()).size(), 1, wait_ms);
    BOUNDED_COMPARE(window->status_label->text(), QStringLiteral("Encoding file 1/1: a-progress.wav"), wait_ms);
}

void TestWindowPower::battery_low_pauses_and_mains_resumes()
{
    MockUPower upower(false);
    QVERIFY2(upower.ready(), qPrintable(upower.error));
    QVERIFY(upower.set_battery(80, false, level_none));
    QVERIFY(show_window());
    QVERIFY(window->battery_pause_check->isChecked());
    start_held_batch();

    // On battery, not yet low: the batch goes on.
    QVERIFY(upower.set_on_battery(true));
    QVERIFY(upower.set_battery(30, true, level_none));
    BOUNDED_VERIFY(window->desktop->power_source()->state().on_battery, wait_ms);
    QVERIFY(!window->batch_paused());

    QVERIFY(upower.set_battery(9, true, level_low));
    BOUNDED_VERIFY(window->batch_paused(), wait_ms);
    QCOMPARE(window->status_label->text(), battery_paused);
    QCOMPARE(window->controller->pause_reason(), PauseReason::battery);
    QCOMPARE(window->pause_btn->text(), QStringLiteral("Resume"));
    QVERIFY(log_lines(*window).contains(battery_paused));
    QVERIFY(!window->desktop->sleep_inhibitor()->wanted());
    BOUNDED_COMPARE(battery_notices(), 1, wait_ms);
    QCOMPARE(notifications->notices.first().body, battery_paused);

    // Lower still: the status line follows, and no second notice comes.
    QVERIFY(upower.set_battery(8, true, level_critical));
    BOUNDED_COMPARE(window->status_label->text(),
                              QStringLiteral("Paused: the battery is low (8 %). Connect the power to go on."), wait_ms);
    QVERIFY(window->batch_paused());

    // Mains again, the battery still low while it charges: the batch goes on by itself.
    QVERIFY(upower.set_on_battery(false));
    QVERIFY(upower.set_battery(8, false, level_low));
    BOUNDED_VERIFY(!window->batch_paused(), wait_ms);
    QCOMPARE(window->status_label->text(), QStringLiteral("Encoding file 1/1: a-progress.wav"));
    QVERIFY(log_lines(*window).contains(resumed_on_mains));
    QVERIFY(window->desktop->sleep_inhibitor()->wanted());
    release_held_batch();
    BOUNDED_COMPARE(watcher->count(complete), 1, wait_ms);
    QCOMPARE(window->batch_outcome().converted, 1);
    QCOMPARE(battery_notices(), 1);
    QVERIFY(log_files().isEmpty());
}

void TestWindowPower::user_pause_stays_paused()
{
    MockUPower upower(false);
    QVERIFY2(upower.ready(), qPrintable(upower.error));
    QVERIFY(upower.set_battery(80, false, level_none));
    QVERIFY(show_window());
    start_held_batch();
    window->pause_btn->click();
    QVERIFY(window->batch_paused());
    const QString paused_by_user = QStringLiteral("Paused: file 1/1: a-progress.wav");
    QCOMPARE(window->status_label->text(), paused_by_user);

    QVERIFY(upower.set_on_battery(true));
    QVERIFY(upower.set_battery(9, true, level_low));
    QVERIFY(reads_battery_low(true));
    QVERIFY(upower.set_on_battery(false));
    QVERIFY(upower.set_battery(9, false, level_low));
    BOUNDED_VERIFY(!window->desktop->power_source()->state().on_battery, wait_ms);
    // Mains came back and the batch is still paused, as the user left it.
    QVERIFY(window->batch_paused());
    QCOMPARE(window->controller->pause_reason(), PauseReason::user);
    QCOMPARE(window->status_label->text(), paused_by_user);
    QVERIFY(!log_lines(*window).contains(resumed_on_mains));
    QCOMPARE(battery_notices(), 0);

    window->pause_btn->click();
    QVERIFY(!window->batch_paused());
    release_held_batch();
    BOUNDED_COMPARE(watcher->count(complete), 1, wait_ms);
}

// The low warning gone while the computer still runs on its battery (a reading back
// above the level) is not the power connected: the batch waits on until mains.
void TestWindowPower::only_mains_ends_the_battery_pause()
{
    MockUPower upower(false);
    QVERIFY2(upower.ready(), qPrintable(upower.error));
    QVERIFY(upower.set_battery(80, false, level_none));
    QVERIFY(show_window());
    start_held_batch();
    QVERIFY(upower.set_on_battery(true));
    QVERIFY(upower.set_battery(9, true, level_low));
    BOUNDED_VERIFY(window->batch_paused(), wait_ms);

    QVERIFY(upower.set_battery(12, true, level_none));
    QVERIFY(reads_battery_low(false));
    QVERIFY(window->desktop->power_source()->state().on_battery);
    QVERIFY(window->batch_paused());
    QCOMPARE(window->controller->pause_reason(), PauseReason::battery);
    QVERIFY(!log_lines(*window).contains(resumed_on_mains));

    QVERIFY(upower.set_on_battery(false));
    BOUNDED_VERIFY(!window->batch_paused(), wait_ms);
    QVERIFY(log_lines(*window).contains(resumed_on_mains));
    release_held_batch();
    BOUNDED_COMPARE(watcher->count(complete), 1, wait_ms);
    QCOMPARE(window->batch_outcome().converted, 1);
}

// Started while the computer already runs on its battery at the low level: the batch
// pauses at once, and goes on by itself on mains.
void TestWindowPower::battery_low_at_the_start_pauses_at_once()
{
    MockUPower upower(false);
    QVERIFY2(upower.ready(), qPrintable(upower.error));
    QVERIFY(upower.set_on_battery(true));
    QVERIFY(upower.set_battery(9, true, level_low));
    QVERIFY(show_window());
    QVERIFY(reads_battery_low(true));
    window->file_list->addItems({path(QStringLiteral("a.wav"))});
    window->encode_btn->click();
    QVERIFY(window->batch_paused());
    QCOMPARE(window->controller->pause_reason(), PauseReason::battery);
    QCOMPARE(window->status_label->text(), battery_paused);
    QVERIFY(log_lines(*window).contains(battery_paused));
    BOUNDED_COMPARE(battery_notices(), 1, wait_ms);

    QVERIFY(upower.set_on_battery(false));
    QVERIFY(upower.set_battery(9, false, level_low));
    BOUNDED_COMPARE(watcher->count(complete), 1, wait_ms);
    QVERIFY(log_lines(*window).contains(resumed_on_mains));
    QCOMPARE(window->batch_outcome().converted, 1);
}

void TestWindowPower::nothing_happens_data()
{
    QTest::addColumn<QString>("upower");
    QTest::newRow("box off") << "box off";
    // UPower without a battery: the display device is none, whatever else it says.
    QTest::newRow("no battery") << "no battery";
    QTest::newRow("no UPower") << "none";
}

void TestWindowPower::nothing_happens()
{
    QFETCH(QString, upower);
    std::unique_ptr<MockUPower> mock;
    if (upower != QLatin1String("none")) {
        mock = std::make_unique<MockUPower>(true);
        QVERIFY2(mock->ready(), qPrintable(mock->error));
    }
    QVERIFY(show_window());
    QSignalSpy read(window->desktop->power_source(), &PowerSource::state_read);
    if (upower == QLatin1String("box off"))
        window->battery_pause_check->setChecked(false);
    start_held_batch();
    if (mock) {
        const int reads = int(read.size());
        if (upower == QLatin1String("box off")) {
            QVERIFY(mock->set_battery(9, true, level_low));
            QVERIFY(reads_battery_low(true));
        } else {
            QVERIFY(mock->set_device(QStringLiteral("WarningLevel"), level_low));
            BOUNDED_VERIFY(read.size() > reads, wait_ms);
            QVERIFY(!window->desktop->power_source()->state().on_battery);
        }
    }
    QVERIFY(!window->batch_paused());
    QCOMPARE(window->status_label->text(), QStringLiteral("Encoding file 1/1: a-progress.wav"));
    release_held_batch();
    BOUNDED_COMPARE(watcher->count(complete), 1, wait_ms);
    // Nothing in the log says anything about the power, and no notice came.
    for (const QString &line : log_lines(*window))
        QVERIFY2(!line.contains(QLatin1String("battery")) && !line.contains(QLatin1String("Paused")),
                 qPrintable(line));
    QCOMPARE(battery_notices(), 0);
}

void TestWindowPower::power_off_when_done_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("at the countdown's end") << Answer::countdown;
    QTest::newRow("Power Off Now") << Answer::now;
    QTest::newRow("Cancel") << Answer::cancel;
}

// The batch's files end by themselves, one failed: the countdown comes before the
// "Complete" box, the log file is there beside the outputs, and the login manager is
// asked once to power off, after the sleep lock is gone, unless "Cancel" keeps the
// computer on.
void TestWindowPower::power_off_when_done()
{
    QFETCH(Answer, answer);
    MockLoginManager logind;
    QVERIFY2(logind.ready(), qPrintable(logind.error));
    QVERIFY(show_window());
    BOUNDED_COMPARE(window->when_done_combo->count(), 4, wait_ms);
    QCOMPARE(window->when_done_combo->currentText(), QStringLiteral("Do nothing"));
    window->when_done_combo->setCurrentIndex(window->when_done_combo->findText(QStringLiteral("Power off")));
    window->end_of_batch->countdown_seconds = answer == Answer::countdown ? 1 : 600;

    window->file_list->addItems({path(QStringLiteral("a.wav")), path(QStringLiteral("b.wav"))});
    window->encode_btn->click();
    BOUNDED_VERIFY(window->end_of_batch->countdown(), wait_ms);
    QPointer<CountdownBox> box = window->end_of_batch->countdown();
    QCOMPARE(watcher->count(complete), 0);
    QVERIFY(!window->batch_running());
    QCOMPARE(box->windowModality(), Qt::WindowModal);

    // The log file, written before the countdown and named by it, holds the batch's log.
    QCOMPARE(log_files().size(), 1);
    const QString log_path = QDir::toNativeSeparators(path(log_files().first()));
    QVERIFY2(log_files().first().startsWith(QLatin1String("Tarnwhistle ")), qPrintable(log_files().first()));
    QCOMPARE(box->log_label->text(), QStringLiteral("The batch's log has been saved as %1.").arg(log_path));
    QFile file(log_path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList written = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(written.first(), QStringLiteral("Starting batch encode of 2 file(s)..."));
    QCOMPARE(written.last(), QStringLiteral("Done: 1 converted, 1 failed."));
    QCOMPARE(written, log_lines(*window).mid(0, written.size()));

    switch (answer) {
    case Answer::countdown:
        break;
    case Answer::now:
        box->now_btn->click();
        break;
    case Answer::cancel:
        box->cancel_btn->click();
        break;
    }
    // The "Complete" box waits behind the countdown, and comes in every case.
    BOUNDED_COMPARE(watcher->count(complete), 1, wait_ms);
    QVERIFY(!box);
    if (answer == Answer::cancel) {
        QCOMPARE(logind.calls_of(QStringLiteral("PowerOff")).size(), 0);
        QVERIFY(log_lines(*window).contains(QStringLiteral("Power off when done: cancelled.")));
    } else {
        BOUNDED_COMPARE(logind.calls_of(QStringLiteral("PowerOff")).size(), 1, wait_ms);
        QCOMPARE(logind.calls_of(QStringLiteral("PowerOff")).first().arguments, QVariantList{false});
        QVERIFY(log_lines(*window).contains(QStringLiteral("Powering off the computer.")));
    }
    QCOMPARE(logind.calls_of(QStringLiteral("Suspend")).size(), 0);
    QCOMPARE(logind.inhibitors(), 0);
    QCOMPARE(log_files().size(), 1);
    QVERIFY(window->isVisible());
}

void TestWindowPower::no_action_after_a_cancel_or_a_close_data()
{
    QTest::addColumn<End>("end");
    QTest::newRow("Cancel") << End::cancelled;
    QTest::newRow("window closed during the batch") << End::window_closed;
    QTest::newRow("window closed during the countdown") << End::closed_in_countdown;
}

void TestWindowPower::no_action_after_a_cancel_or_a_close()
{
    QFETCH(End, end);
    MockLoginManager logind;
    QVERIFY2(logind.ready(), qPrintable(logind.error));
    QVERIFY(show_window());
    BOUNDED_COMPARE(window->when_done_combo->count(), 4, wait_ms);
    window->when_done_combo->setCurrentIndex(window->when_done_combo->findText(QStringLiteral("Power off")));
    window->end_of_batch->countdown_seconds = 600;

    switch (end) {
    case End::cancelled:
        window->file_list->addItems({path(QStringLiteral("slow.wav"))});
        window->encode_btn->click();
        BOUNDED_VERIFY(stand_in::slow_pid(dir.path()) > 0, wait_ms);
        window->cancel_btn->click();
        BOUNDED_COMPARE(watcher->count(complete), 1, wait_ms);
        break;
    case End::window_closed:
        window->file_list->addItems({path(QStringLiteral("slow.wav"))});
        window->encode_btn->click();
        BOUNDED_VERIFY(stand_in::slow_pid(dir.path()) > 0, wait_ms);
        window->close();
        BOUNDED_VERIFY(!window->batch_running(), wait_ms);
        BOUNDED_VERIFY(!window->isVisible(), wait_ms);
        QCOMPARE(watcher->count(complete), 0);
        break;
    case End::closed_in_countdown:
        window->file_list->addItems({path(QStringLiteral("a.wav"))});
        window->encode_btn->click();
        BOUNDED_VERIFY(window->end_of_batch->countdown(), wait_ms);
        // As the system's request to end the application does.
        window->stop_and_close();
        BOUNDED_VERIFY(!window->isVisible(), wait_ms);
        BOUNDED_VERIFY(!window->end_of_batch->countdown(), wait_ms);
        QCOMPARE(watcher->count(complete), 0);
        break;
    }
    QVERIFY(!window->end_of_batch->countdown());
    // The login manager has served every call sent before this one of the test's.
    QCOMPARE(logind.calls_of(QStringLiteral("PowerOff")).size(), 0);
    QCOMPARE(logind.calls_of(QStringLiteral("Suspend")).size(), 0);
    QCOMPARE(log_files().size(), end == End::closed_in_countdown ? 1 : 0);
}

// "Quit Tarnwhistle": after the countdown the window closes as closing does, and the
// program ends with exit code 0, its log kept in a file beside the input.
void TestWindowPower::quit_ends_the_program()
{
    QProcess application;
    application.setProcessChannelMode(QProcess::ForwardedChannels);
    application.start(QStringLiteral(WHEN_DONE_DRIVER), {QStringLiteral("quit"), path(QStringLiteral("a.wav"))});
    QVERIFY(application.waitForStarted(60000));
    QVERIFY(application.waitForFinished(120000));
    QCOMPARE(application.exitStatus(), QProcess::NormalExit);
    QCOMPARE(application.exitCode(), 0);
    QCOMPARE(log_files().size(), 1);
    QFile file(path(log_files().first()));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList written = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(written.first(), QStringLiteral("Starting batch encode of 1 file(s)..."));
    QVERIFY(written.contains(QStringLiteral("\u2713 a_encoded.mp3: Success")));
    QCOMPARE(written.last(), QStringLiteral("Done: 1 converted."));
    QVERIFY(QFile::exists(path(QStringLiteral("a_encoded.mp3"))));
}

DESKTOP_TEST_MAIN(TestWindowPower)
#include "test_window_power.moc"
