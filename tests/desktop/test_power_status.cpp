// SPDX-License-Identifier: GPL-3.0-or-later
// The power source and the end actions without a bus, on every system (under Wine
// with the system's own calls): the state read from UPower's and from Windows' figures,
// the requests each action makes, and on Windows the power status Wine reports, what
// the process may do, and the way of an action up to the system's call, which a
// recording sink takes instead.

#include "desktop/power_actions.h"
#include "desktop/power_source.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QtTest>

#if defined(Q_OS_WIN)
#include <windows.h>
#include <reason.h>
#endif

using Action = PowerActions::Action;

Q_DECLARE_METATYPE(Action)

class TestPowerStatus : public QObject
{
    Q_OBJECT

private slots:
    void from_upower_data();
    void from_upower();
    void from_windows_data();
    void from_windows();
    void requests_data();
    void requests();
    void windows_status_read();
    void windows_allowed_actions();
    void windows_action_reaches_the_sink_data();
    void windows_action_reaches_the_sink();
};

void TestPowerStatus::from_upower_data()
{
    QTest::addColumn<bool>("on_battery");
    QTest::addColumn<uint>("type");
    QTest::addColumn<bool>("present");
    QTest::addColumn<double>("percentage");
    QTest::addColumn<uint>("warning");
    QTest::addColumn<PowerState>("expected");

    // Type 2 is a battery; warning levels 1 none, 2 discharging, 3 low, 4 critical,
    // 5 action.
    QTest::newRow("mains, full") << false << 2u << true << 100.0 << 1u << PowerState(false, false, 100);
    QTest::newRow("battery, 50 %") << true << 2u << true << 50.4 << 1u << PowerState(true, false, 50);
    QTest::newRow("battery, discharging warning") << true << 2u << true << 30.0 << 2u << PowerState(true, false, 30);
    QTest::newRow("battery, low") << true << 2u << true << 9.0 << 3u << PowerState(true, true, 9);
    QTest::newRow("battery, critical") << true << 2u << true << 4.0 << 4u << PowerState(true, true, 4);
    QTest::newRow("battery, action") << true << 2u << true << 1.6 << 5u << PowerState(true, true, 2);
    QTest::newRow("mains, low while charging") << false << 2u << true << 8.0 << 3u << PowerState(false, true, 8);
    // No battery: a desktop's display device, an unknown one, one not present.
    QTest::newRow("no display device") << true << 0u << false << 0.0 << 1u << PowerState();
    QTest::newRow("line power") << true << 1u << true << 0.0 << 3u << PowerState();
    QTest::newRow("battery not present") << true << 2u << false << 0.0 << 3u << PowerState();
}

void TestPowerStatus::from_upower()
{
    QFETCH(bool, on_battery);
    QFETCH(uint, type);
    QFETCH(bool, present);
    QFETCH(double, percentage);
    QFETCH(uint, warning);
    QFETCH(PowerState, expected);
    const PowerState read = PowerState::from_upower(on_battery, type, present, percentage, warning);
    QCOMPARE(read.on_battery, expected.on_battery);
    QCOMPARE(read.low, expected.low);
    QCOMPARE(read.percentage, expected.percentage);
    QCOMPARE(read.battery_low(), expected.on_battery && expected.low);
}

void TestPowerStatus::from_windows_data()
{
    QTest::addColumn<int>("ac_line");
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("percent");
    QTest::addColumn<PowerState>("expected");

    // BatteryFlag: 1 high, 2 low, 4 critical, 8 charging, 128 no battery, 255 unknown.
    QTest::newRow("mains, high") << 1 << 1 << 90 << PowerState(false, false, 90);
    QTest::newRow("mains, charging low") << 1 << (2 | 8) << 7 << PowerState(false, true, 7);
    QTest::newRow("battery, high") << 0 << 1 << 80 << PowerState(true, false, 80);
    QTest::newRow("battery, between") << 0 << 0 << 40 << PowerState(true, false, 40);
    QTest::newRow("battery, low") << 0 << 2 << 9 << PowerState(true, true, 9);
    QTest::newRow("battery, critical") << 0 << 4 << 3 << PowerState(true, true, 3);
    QTest::newRow("battery, percent unknown") << 0 << 2 << 255 << PowerState(true, true, -1);
    QTest::newRow("line unknown") << 255 << 2 << 9 << PowerState(false, true, 9);
    QTest::newRow("no battery") << 1 << 128 << 255 << PowerState();
    QTest::newRow("no battery, offline") << 0 << 128 << 255 << PowerState();
    QTest::newRow("unknown") << 255 << 255 << 255 << PowerState();
}

void TestPowerStatus::from_windows()
{
    QFETCH(int, ac_line);
    QFETCH(int, flag);
    QFETCH(int, percent);
    QFETCH(PowerState, expected);
    const PowerState read = PowerState::from_windows(quint8(ac_line), quint8(flag), quint8(percent));
    QCOMPARE(read.on_battery, expected.on_battery);
    QCOMPARE(read.low, expected.low);
    QCOMPARE(read.percentage, expected.percentage);
}

void TestPowerStatus::requests_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QVariantList>("arguments");
#if defined(Q_OS_WIN)
    // SetSuspendState(hibernate, force, wake events disabled); InitiateShutdownW's
    // flags and its reason: Application: Maintenance (Planned).
    QTest::newRow("suspend") << Action::suspend << QVariantList{false, false, false};
    QTest::newRow("power off") << Action::power_off
                               << QVariantList{quint32(SHUTDOWN_POWEROFF),
                                               quint32(SHTDN_REASON_FLAG_PLANNED | SHTDN_REASON_MAJOR_APPLICATION
                                                       | SHTDN_REASON_MINOR_MAINTENANCE)};
#else
    // The login manager's Suspend and PowerOff, never interactive.
    QTest::newRow("suspend") << Action::suspend << QVariantList{false};
    QTest::newRow("power off") << Action::power_off << QVariantList{false};
#endif
}

void TestPowerStatus::requests()
{
    QFETCH(Action, action);
    QFETCH(QVariantList, arguments);
    const PowerActions::Call call = PowerActions::call_for(action);
    QCOMPARE(call.action, action);
    QCOMPARE(call.arguments, arguments);
#if defined(Q_OS_WIN)
    // The reason's number as Windows documents it.
    if (action == Action::power_off)
        QCOMPARE(call.arguments.value(1).toUInt(), 0x80040001u);
#endif
}

// Wine reports a computer on mains; so would any system without a battery.
void TestPowerStatus::windows_status_read()
{
#if defined(Q_OS_WIN)
    SYSTEM_POWER_STATUS status = {};
    QVERIFY(GetSystemPowerStatus(&status));
    const PowerState read = PowerSource::read_windows_status();
    QVERIFY2(status.ACLineStatus != 0 || (status.BatteryFlag & 128), "the system runs on its battery");
    QVERIFY(!read.on_battery);
    QVERIFY(!read.battery_low());
    // The watcher starts from the same reading and reports nothing more while it holds.
    PowerSource source;
    QSignalSpy changed(&source, &PowerSource::changed);
    source.start();
    QCOMPARE(source.state(), read);
    QCOMPARE(changed.count(), read == PowerState() ? 0 : 1);
#else
    QCOMPARE(PowerSource::read_windows_status(), PowerState());
    QSKIP("Windows only");
#endif
}

void TestPowerStatus::windows_allowed_actions()
{
#if defined(Q_OS_WIN)
    PowerActions actions;
    QSignalSpy told(&actions, &PowerActions::allowed_changed);
    actions.query();
    QVERIFY(told.wait(30000));
    // Suspend needs the shutdown privilege too.
    if (actions.allowed(Action::suspend))
        QVERIFY(actions.allowed(Action::power_off));
    qInfo() << "suspend:" << actions.allowed(Action::suspend) << "power off:" << actions.allowed(Action::power_off);
#else
    QSKIP("Windows only");
#endif
}

void TestPowerStatus::windows_action_reaches_the_sink_data()
{
    requests_data();
}

// The whole way of an action but the system's call: the privilege is enabled, and the
// sink gets the call's arguments once, in place of the call.
void TestPowerStatus::windows_action_reaches_the_sink()
{
#if defined(Q_OS_WIN)
    QFETCH(Action, action);
    QFETCH(QVariantList, arguments);
    PowerActions actions;
    QList<PowerActions::Call> recorded;
    actions.set_sink([&](const PowerActions::Call &call) { recorded << call; });
    QSignalSpy failed(&actions, &PowerActions::failed);
    actions.perform(action);
    QCoreApplication::processEvents();
    if (!failed.isEmpty()) {
        // Only a process without the privilege fails before the call.
        PowerActions query;
        QSignalSpy told(&query, &PowerActions::allowed_changed);
        query.query();
        QVERIFY(told.wait(30000));
        QVERIFY2(!query.allowed(Action::power_off), qPrintable(failed.first().at(1).toString()));
        QVERIFY(recorded.isEmpty());
        QSKIP("the process holds no shutdown privilege");
    }
    QCOMPARE(recorded.size(), 1);
    QCOMPARE(recorded.first().action, action);
    QCOMPARE(recorded.first().arguments, arguments);
#else
    QSKIP("Windows only");
#endif
}

QTEST_MAIN(TestPowerStatus)
#include "test_power_status.moc"
