// SPDX-License-Identifier: GPL-3.0-or-later
// The power source and the end actions against python3-dbusmock's UPower and login
// manager on the test's private system bus: the state follows the battery falling to
// the low level and mains coming back, and stays on mains without a battery, without
// UPower and when UPower goes; what the login manager allows is what is offered; an
// action calls its method once, never interactive, and lets go of the sleep lock
// first; a refusal is told.

#include "mock_services.h"
#include "private_buses.h"

#include "desktop/batch_desktop.h"
#include "desktop/power_actions.h"
#include "desktop/power_source.h"
#include "desktop/sleep_inhibitor.h"

#include <QApplication>
#include <QDBusArgument>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Action = PowerActions::Action;

Q_DECLARE_METATYPE(Action)

namespace {

// Warning levels of UPower's display device: 1 none, 3 low.
constexpr uint level_none = 1;
constexpr uint level_low = 3;
constexpr bool discharging = true;
constexpr bool charging = false;

bool becomes(PowerSource &source, bool on_battery, bool low, int percentage)
{
    return QTest::qWaitFor(
        [&] {
            const PowerState now = source.state();
            return now.on_battery == on_battery && now.low == low && now.percentage == percentage;
        },
        60000);
}

} // namespace

class TestPower : public QObject
{
    Q_OBJECT

private slots:
    void battery_falls_to_low_and_mains_comes_back();
    void no_battery_stays_on_mains();
    void no_upower_stays_on_mains();
    void upower_going_away_is_mains();
    void allowed_actions_data();
    void allowed_actions();
    void no_login_manager_allows_nothing();
    void action_calls_the_login_manager_once_data();
    void action_calls_the_login_manager_once();
    void refused_action_is_told();
};

void TestPower::battery_falls_to_low_and_mains_comes_back()
{
    auto upower = std::make_unique<MockUPower>(false);
    QVERIFY2(upower->ready(), qPrintable(upower->error));
    QVERIFY(upower->set_battery(80, charging, level_none));

    PowerSource source;
    QSignalSpy changed(&source, &PowerSource::changed);
    source.start();
    QVERIFY(becomes(source, false, false, 80));

    QVERIFY(upower->set_on_battery(true));
    QVERIFY(upower->set_battery(30, discharging, level_none));
    QVERIFY(becomes(source, true, false, 30));
    QVERIFY(!source.state().battery_low());

    QVERIFY(upower->set_battery(9, discharging, level_low));
    QVERIFY(becomes(source, true, true, 9));
    QVERIFY(source.state().battery_low());

    QVERIFY(upower->set_on_battery(false));
    QVERIFY(upower->set_battery(9, charging, level_low));
    QVERIFY(becomes(source, false, true, 9));
    QVERIFY(!source.state().battery_low());

    // Every state reported was a new one, and the last one is the state.
    for (int i = 1; i < changed.size(); ++i)
        QVERIFY(changed.at(i).at(0).value<PowerState>() != changed.at(i - 1).at(0).value<PowerState>());
    QCOMPARE(changed.last().at(0).value<PowerState>(), source.state());
}

// A desktop computer: UPower's display device is no battery, whatever OnBattery and
// the warning level say.
void TestPower::no_battery_stays_on_mains()
{
    auto upower = std::make_unique<MockUPower>(true);
    QVERIFY2(upower->ready(), qPrintable(upower->error));
    PowerSource source;
    QSignalSpy changed(&source, &PowerSource::changed);
    QSignalSpy read(&source, &PowerSource::state_read);
    source.start();
    QVERIFY(read.wait(60000));
    QVERIFY(upower->set_device(QStringLiteral("WarningLevel"), level_low));
    QVERIFY(upower->set_device(QStringLiteral("Percentage"), 7.0));
    const int reads = int(read.size());
    QTRY_VERIFY_WITH_TIMEOUT(read.size() > reads, 60000);
    QCOMPARE(source.state(), PowerState());
    QCOMPARE(changed.count(), 0);
    // The same figures from a battery do count: the source was listening.
    QVERIFY(upower->set_device(QStringLiteral("IsPresent"), true));
    QVERIFY(upower->set_device(QStringLiteral("Type"), 2u));
    QVERIFY(becomes(source, true, true, 7));
}

void TestPower::no_upower_stays_on_mains()
{
    PowerSource source;
    QSignalSpy changed(&source, &PowerSource::changed);
    source.start();
    // Once UPower appears, its state is read: until then, and without it, mains.
    QCOMPARE(source.state(), PowerState());
    auto upower = std::make_unique<MockUPower>(true);
    QVERIFY2(upower->ready(), qPrintable(upower->error));
    QVERIFY(upower->set_battery(50, discharging, level_none));
    QVERIFY(becomes(source, true, false, 50));
}

void TestPower::upower_going_away_is_mains()
{
    auto upower = std::make_unique<MockUPower>(true);
    QVERIFY2(upower->ready(), qPrintable(upower->error));
    QVERIFY(upower->set_battery(5, discharging, level_low));
    PowerSource source;
    source.start();
    QVERIFY(becomes(source, true, true, 5));
    upower.reset();
    QVERIFY(becomes(source, false, false, -1));
}

void TestPower::allowed_actions_data()
{
    QTest::addColumn<QString>("can_suspend");
    QTest::addColumn<QString>("can_power_off");
    // Only "yes" counts: "challenge" would ask for a password nobody gives at night.
    QTest::newRow("both") << "yes" << "yes";
    QTest::newRow("suspend only") << "yes" << "challenge";
    QTest::newRow("power off only") << "no" << "yes";
    QTest::newRow("neither") << "challenge" << "na";
}

void TestPower::allowed_actions()
{
    QFETCH(QString, can_suspend);
    QFETCH(QString, can_power_off);
    MockLoginManager logind({{QStringLiteral("CanSuspend"), can_suspend}, {QStringLiteral("CanPowerOff"), can_power_off}});
    QVERIFY2(logind.ready(), qPrintable(logind.error));
    PowerActions actions;
    actions.query();
    QTRY_COMPARE_WITH_TIMEOUT(logind.calls().size(), 2, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(actions.allowed(Action::suspend), can_suspend == QLatin1String("yes"), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(actions.allowed(Action::power_off), can_power_off == QLatin1String("yes"), 60000);
    QCOMPARE(logind.calls_of(QStringLiteral("CanSuspend")).size(), 1);
    QCOMPARE(logind.calls_of(QStringLiteral("CanPowerOff")).size(), 1);
    // Asking acts on nothing.
    QCOMPARE(logind.calls_of(QStringLiteral("Suspend")).size(), 0);
    QCOMPARE(logind.calls_of(QStringLiteral("PowerOff")).size(), 0);
}

void TestPower::no_login_manager_allows_nothing()
{
    PowerActions actions;
    QSignalSpy told(&actions, &PowerActions::allowed_changed);
    actions.query();
    // The bus answers at once that nobody has the name.
    QVERIFY(!told.wait(2000));
    QVERIFY(!actions.allowed(Action::suspend));
    QVERIFY(!actions.allowed(Action::power_off));
}

void TestPower::action_calls_the_login_manager_once_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("method");
    QTest::newRow("suspend") << Action::suspend << "Suspend";
    QTest::newRow("power off") << Action::power_off << "PowerOff";
}

// Through the batch's desktop side, as the window does it: the lock the login manager
// gave is let go before the call goes out.
void TestPower::action_calls_the_login_manager_once()
{
    QFETCH(Action, action);
    QFETCH(QString, method);
    MockLoginManager logind;
    QVERIFY2(logind.ready(), qPrintable(logind.error));
    BatchDesktop desktop(QStringLiteral("Tarnwhistle"), QStringLiteral("org.brackenmoor.Tarnwhistle"));
    SleepInhibitor *inhibitor = desktop.sleep_inhibitor();
    desktop.batch_started(1);
    QTRY_COMPARE_WITH_TIMEOUT(inhibitor->method(), SleepInhibitor::Method::LoginManager, 60000);
    QCOMPARE(logind.inhibitors(), 1);
    QSignalSpy failed(desktop.power_actions(), &PowerActions::failed);

    desktop.end_action(action);
    QCOMPARE(inhibitor->method(), SleepInhibitor::Method::None);
    QVERIFY(!inhibitor->wanted());
    QTRY_COMPARE_WITH_TIMEOUT(logind.calls_of(method).size(), 1, 60000);
    const MockService::Call call = logind.calls_of(method).first();
    QCOMPARE(call.arguments, QVariantList{false});
    // The other action was not asked for, and the lock is gone from the login manager.
    QCOMPARE(logind.calls_of(action == Action::suspend ? QStringLiteral("PowerOff") : QStringLiteral("Suspend")).size(),
             0);
    QTRY_COMPARE_WITH_TIMEOUT(logind.inhibitors(), 0, 60000);
    QCOMPARE(failed.count(), 0);
}

void TestPower::refused_action_is_told()
{
    // No login manager on the bus: the call is refused by the bus itself.
    BatchDesktop desktop(QStringLiteral("Tarnwhistle"), QStringLiteral("org.brackenmoor.Tarnwhistle"));
    QSignalSpy lines(&desktop, &BatchDesktop::log_line);
    desktop.end_action(Action::power_off);
    QVERIFY(lines.wait(60000));
    QVERIFY2(lines.first().at(0).toString().startsWith(QLatin1String("Could not power off the computer: ")),
             qPrintable(lines.first().at(0).toString()));
}

DESKTOP_TEST_MAIN(TestPower)
#include "test_power.moc"
