// SPDX-License-Identifier: GPL-3.0-or-later
// When a batch pauses itself for the battery and goes on by itself, event by event:
// the battery falling to its low level, mains coming back, the user's own pause and
// resume, the check box, the batch's start and end.
#include "ui/batch/battery_pause.h"

#include <QtTest>

using Step = BatteryPause::Step;
using Reason = PauseReason;

namespace {

// One event, and what it makes the batch do: "." nothing, "P" pause, "R" resume.
// Events: start, end, pause, resume (the user's), on, off (the check box), mains,
// battery (on battery, not low), low (on battery at the low level), charging (on
// mains, still low).
QChar apply(BatteryPause &guard, const QString &event)
{
    std::optional<Step> step;
    if (event == QLatin1String("start"))
        step = guard.batch_started();
    else if (event == QLatin1String("end"))
        guard.batch_ended();
    else if (event == QLatin1String("pause"))
        guard.user_paused();
    else if (event == QLatin1String("resume"))
        guard.user_resumed();
    else if (event == QLatin1String("on") || event == QLatin1String("off"))
        step = guard.set_enabled(event == QLatin1String("on"));
    else if (event == QLatin1String("mains"))
        step = guard.power_changed(PowerState(false, false, 100));
    else if (event == QLatin1String("battery"))
        step = guard.power_changed(PowerState(true, false, 40));
    else if (event == QLatin1String("low"))
        step = guard.power_changed(PowerState(true, true, 9));
    else if (event == QLatin1String("charging"))
        step = guard.power_changed(PowerState(false, true, 9));
    else
        return QLatin1Char('?');
    switch (step.value_or(Step::none)) {
    case Step::none:
        return QLatin1Char('.');
    case Step::pause:
        return QLatin1Char('P');
    case Step::resume:
        return QLatin1Char('R');
    }
    return QLatin1Char('?');
}

} // namespace

class TestBatteryPause : public QObject
{
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
};

void TestBatteryPause::steps_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<Reason>("reason");

    QTest::newRow("falls to low, mains again") << "start battery low mains" << "..PR" << Reason::none;
    QTest::newRow("lower still while paused") << "start low low low" << ".P.." << Reason::battery;
    QTest::newRow("charging but still low") << "start low charging" << ".PR" << Reason::none;
    // The low warning gone while still on battery (a reading back above the level) is
    // not mains: the pause stays until the power is connected.
    QTest::newRow("out of low on battery") << "start low battery battery mains" << ".P..R" << Reason::none;
    QTest::newRow("already low at the start") << "low start mains" << ".PR" << Reason::none;
    QTest::newRow("on mains throughout") << "mains start mains charging" << "...." << Reason::none;
    QTest::newRow("no batch") << "low mains low" << "..." << Reason::none;
    QTest::newRow("after the batch") << "start end low" << "..." << Reason::none;
    // The user's own pause is never ended by the power.
    QTest::newRow("user paused, battery low, mains") << "start pause low mains" << "...." << Reason::user;
    QTest::newRow("user resumes their pause") << "start pause resume low" << "...P" << Reason::battery;
    // Their own pause resumed while the battery is low: the battery's pause is still
    // armed, and the next reading on battery takes it.
    QTest::newRow("user resumes their pause while low") << "start pause low resume low" << "....P" << Reason::battery;
    // A battery pause the user ended holds until the battery has been out of its low state.
    QTest::newRow("user resumes a battery pause") << "start low resume low low" << ".P..." << Reason::none;
    QTest::newRow("and it comes again later") << "start low resume mains low" << ".P..P" << Reason::battery;
    QTest::newRow("user pauses after resuming one") << "start low resume pause mains" << ".P..." << Reason::user;
    // The check box.
    QTest::newRow("box off") << "off start battery low mains" << "....." << Reason::none;
    QTest::newRow("box on while low") << "off start low on" << "...P" << Reason::battery;
    QTest::newRow("box off during a battery pause") << "start low off mains" << ".P.R" << Reason::none;
    QTest::newRow("a new batch starts afresh") << "start low resume end start" << ".P..P" << Reason::battery;
}

void TestBatteryPause::steps()
{
    QFETCH(QString, events);
    QFETCH(QString, expected);
    QFETCH(Reason, reason);
    BatteryPause guard;
    QVERIFY(guard.enabled());
    QString steps;
    for (const QString &event : events.split(QLatin1Char(' ')))
        steps += apply(guard, event);
    QCOMPARE(steps, expected);
    QCOMPARE(guard.reason(), reason);
}

QTEST_GUILESS_MAIN(TestBatteryPause)
#include "test_battery_pause.moc"
