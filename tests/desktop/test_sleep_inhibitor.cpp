// SPDX-License-Identifier: GPL-3.0-or-later
// The sleep inhibitor against stand-in services on private buses: which service takes
// the lock and in what order the others are asked, what each is told, that each kind
// of lock is given back, answers that arrive after release(), a service that never
// answers, and taking the lock again after a release (pause and resume).

#include "private_buses.h"
#include "stand_in_services.h"

#include "desktop/sleep_inhibitor.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

using Method = SleepInhibitor::Method;
using Login = StandInLoginManager::Answer;
using Portal = StandInPortal::Answer;

namespace {

const QString reason = QStringLiteral("Converting 3 files");
const QString screensaver_path = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString screensaver_root = QStringLiteral("/ScreenSaver");

} // namespace

Q_DECLARE_METATYPE(Login)
Q_DECLARE_METATYPE(Portal)
Q_DECLARE_METATYPE(std::optional<Login>)
Q_DECLARE_METATYPE(std::optional<Portal>)

class TestSleepInhibitor : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void asks_in_turn_data();
    void asks_in_turn();
    void answer_after_release_is_let_go_data();
    void answer_after_release_is_let_go();
    void silent_service_is_passed_after_the_timeout();
    void release_and_acquire_again();
    void acquire_again_before_the_answer();

private:
    void start_services(std::optional<Login> login, std::optional<Portal> portal, const QString &screensaver,
                        bool screensaver_late = false);
    // Waits until the inhibitor has stopped asking.
    bool settled(const SleepInhibitor &inhibitor)
    {
        return QTest::qWaitFor([&] { return !inhibitor.asking(); }, 60000);
    }
    // True once the stand-in that holds `method` has had it given back.
    bool given_back(Method method);

    std::unique_ptr<StandInLoginManager> login;
    std::unique_ptr<StandInPortal> portal;
    std::unique_ptr<StandInScreenSaver> screensaver;
};

void TestSleepInhibitor::cleanup()
{
    login.reset();
    portal.reset();
    screensaver.reset();
}

void TestSleepInhibitor::start_services(std::optional<Login> login_answer, std::optional<Portal> portal_answer,
                                        const QString &screensaver_at, bool screensaver_late)
{
    if (login_answer) {
        login = std::make_unique<StandInLoginManager>(qgetenv("DBUS_SYSTEM_BUS_ADDRESS"), *login_answer);
        QVERIFY(login->ready());
    }
    if (portal_answer) {
        portal = std::make_unique<StandInPortal>(qgetenv("DBUS_SESSION_BUS_ADDRESS"), *portal_answer);
        QVERIFY(portal->ready());
    }
    if (!screensaver_at.isEmpty()) {
        screensaver = std::make_unique<StandInScreenSaver>(qgetenv("DBUS_SESSION_BUS_ADDRESS"), screensaver_at,
                                                           screensaver_late);
        QVERIFY(screensaver->ready());
    }
}

bool TestSleepInhibitor::given_back(Method method)
{
    return QTest::qWaitFor(
        [&] {
            switch (method) {
            case Method::LoginManager:
                return login->locks_handed_out() > 0 && login->locks_open() == 0;
            case Method::Portal:
                return !portal->calls.isEmpty() && portal->closed == QStringList{portal->calls.last().request};
            case Method::ScreenSaver:
                return !screensaver->calls.isEmpty()
                       && screensaver->released == QList<uint>{screensaver->calls.last().cookie};
            default:
                return false;
            }
        },
        60000);
}

void TestSleepInhibitor::asks_in_turn_data()
{
    QTest::addColumn<std::optional<Login>>("login_answer");
    QTest::addColumn<std::optional<Portal>>("portal_answer");
    QTest::addColumn<QString>("screensaver_at");
    QTest::addColumn<Method>("taken_by");
    // How many calls each service got: login manager, portal, screen saver.
    QTest::addColumn<QList<int>>("calls");

    const std::optional<Login> no_login;
    const std::optional<Portal> no_portal;
    QTest::newRow("login manager") << std::optional(Login::Lock) << std::optional(Portal::Accept) << screensaver_path
                                   << Method::LoginManager << QList<int>{1, 0, 0};
    QTest::newRow("login manager refuses: portal")
        << std::optional(Login::Refuse) << std::optional(Portal::Accept) << screensaver_path << Method::Portal
        << QList<int>{1, 1, 0};
    QTest::newRow("no login manager: portal")
        << no_login << std::optional(Portal::Accept) << screensaver_path << Method::Portal << QList<int>{0, 1, 0};
    QTest::newRow("portal refuses: screen saver")
        << std::optional(Login::Refuse) << std::optional(Portal::Refuse) << screensaver_path << Method::ScreenSaver
        << QList<int>{1, 1, 1};
    QTest::newRow("no portal: screen saver")
        << no_login << no_portal << screensaver_path << Method::ScreenSaver << QList<int>{0, 0, 1};
    QTest::newRow("screen saver at /ScreenSaver")
        << no_login << no_portal << screensaver_root << Method::ScreenSaver << QList<int>{0, 0, 1};
    QTest::newRow("every service refuses")
        << std::optional(Login::Refuse) << std::optional(Portal::Refuse) << QString() << Method::None
        << QList<int>{1, 1, 0};
    QTest::newRow("no service on either bus") << no_login << no_portal << QString() << Method::None << QList<int>{0, 0, 0};
}

void TestSleepInhibitor::asks_in_turn()
{
    QFETCH(std::optional<Login>, login_answer);
    QFETCH(std::optional<Portal>, portal_answer);
    QFETCH(QString, screensaver_at);
    QFETCH(Method, taken_by);
    QFETCH(QList<int>, calls);
    start_services(login_answer, portal_answer, screensaver_at);

    SleepInhibitor inhibitor(QStringLiteral("Tarnwhistle"));
    QSignalSpy acquired(&inhibitor, &SleepInhibitor::acquired);
    QSignalSpy unavailable(&inhibitor, &SleepInhibitor::unavailable);
    inhibitor.acquire(reason);
    QVERIFY(inhibitor.wanted());
    QVERIFY(settled(inhibitor));

    QCOMPARE(inhibitor.method(), taken_by);
    // A refusing portal takes the lock first and says no just after.
    if (taken_by != Method::None)
        QCOMPARE(acquired.last().first().value<Method>(), taken_by);
    // Said once when nothing took the lock, though both buses were there.
    QCOMPARE(unavailable.size(), taken_by == Method::None ? 1 : 0);
    QCOMPARE(login ? int(login->calls.size()) : 0, calls[0]);
    QCOMPARE(portal ? int(portal->calls.size()) : 0, calls[1]);
    QCOMPARE(screensaver ? int(screensaver->calls.size()) : 0, calls[2]);

    // What each service asked was told.
    if (login && !login->calls.isEmpty()) {
        const StandInLoginManager::Call call = login->calls.first();
        QCOMPARE(call.what, QStringLiteral("sleep:idle"));
        QCOMPARE(call.who, QStringLiteral("Tarnwhistle"));
        QCOMPARE(call.why, reason);
        QCOMPARE(call.mode, QStringLiteral("block"));
    }
    if (portal && !portal->calls.isEmpty()) {
        const StandInPortal::Call call = portal->calls.first();
        QCOMPARE(call.window, QString());
        QCOMPARE(call.flags, 4u | 8u);
        QCOMPARE(call.options.value(QStringLiteral("reason")).toString(), reason);
    }
    if (screensaver && !screensaver->calls.isEmpty()) {
        QCOMPARE(screensaver->calls.first().application, QStringLiteral("Tarnwhistle"));
        QCOMPARE(screensaver->calls.first().reason, reason);
    }
    // While held, nothing has been given back.
    if (taken_by == Method::LoginManager)
        QCOMPARE(login->locks_open(), 1);
    if (taken_by == Method::Portal)
        QVERIFY(portal->closed.isEmpty());
    if (taken_by == Method::ScreenSaver)
        QVERIFY(screensaver->released.isEmpty());

    inhibitor.release();
    QVERIFY(!inhibitor.wanted());
    QCOMPARE(inhibitor.method(), Method::None);
    if (taken_by != Method::None)
        QVERIFY(given_back(taken_by));
}

void TestSleepInhibitor::answer_after_release_is_let_go_data()
{
    QTest::addColumn<std::optional<Login>>("login_answer");
    QTest::addColumn<std::optional<Portal>>("portal_answer");
    QTest::addColumn<bool>("screensaver_late");
    QTest::addColumn<Method>("answered_by");

    QTest::newRow("login manager") << std::optional(Login::Late) << std::optional<Portal>() << false
                                   << Method::LoginManager;
    QTest::newRow("portal") << std::optional<Login>() << std::optional(Portal::Late) << false << Method::Portal;
    QTest::newRow("screen saver") << std::optional<Login>() << std::optional<Portal>() << true << Method::ScreenSaver;
}

// A service that takes its time holds up nothing: the thread's timers keep firing
// while the call is out. When the lock is let go before the answer, what then arrives
// is given back at once, and no further service is asked.
void TestSleepInhibitor::answer_after_release_is_let_go()
{
    QFETCH(std::optional<Login>, login_answer);
    QFETCH(std::optional<Portal>, portal_answer);
    QFETCH(bool, screensaver_late);
    QFETCH(Method, answered_by);
    start_services(login_answer, portal_answer, screensaver_late ? screensaver_path : QString(), screensaver_late);
    StandIn *late = login ? static_cast<StandIn *>(login.get())
                    : portal ? static_cast<StandIn *>(portal.get())
                             : static_cast<StandIn *>(screensaver.get());

    SleepInhibitor inhibitor(QStringLiteral("Tarnwhistle"));
    QSignalSpy acquired(&inhibitor, &SleepInhibitor::acquired);
    QSignalSpy unavailable(&inhibitor, &SleepInhibitor::unavailable);
    inhibitor.acquire(reason);
    QVERIFY(QTest::qWaitFor([&] { return late->held_calls() == 1; }, 60000));

    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    timer.start(5);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 20, 60000);
    QVERIFY(inhibitor.asking());
    QCOMPARE(inhibitor.method(), Method::None);

    inhibitor.release();
    late->answer_held_calls();
    QVERIFY(given_back(answered_by));
    QVERIFY(settled(inhibitor));
    QCOMPARE(inhibitor.method(), Method::None);
    QCOMPARE(acquired.size(), 0);
    QCOMPARE(unavailable.size(), 0);
}

void TestSleepInhibitor::silent_service_is_passed_after_the_timeout()
{
    start_services(Login::Late, Portal::Accept, QString());
    SleepInhibitor inhibitor(QStringLiteral("Tarnwhistle"));
    inhibitor.set_call_timeout(200);
    QSignalSpy acquired(&inhibitor, &SleepInhibitor::acquired);
    inhibitor.acquire(reason);
    QVERIFY(settled(inhibitor));
    QCOMPARE(inhibitor.method(), Method::Portal);
    QCOMPARE(login->held_calls(), 1);
    QCOMPARE(acquired.size(), 1);

    // The login manager's late lock is not kept beside the portal's.
    login->answer_held_calls();
    QTRY_VERIFY_WITH_TIMEOUT(login->locks_handed_out() == 1 && login->lock_closed(0), 60000);
    QCOMPARE(inhibitor.method(), Method::Portal);
    inhibitor.release();
    QVERIFY(given_back(Method::Portal));
}

// As a paused and resumed batch does: every acquire() after a release() takes a new
// lock, the old one stays given back, and acquire() while held asks nobody.
void TestSleepInhibitor::release_and_acquire_again()
{
    start_services(Login::Lock, std::nullopt, QString());
    SleepInhibitor inhibitor(QStringLiteral("Tarnwhistle"));
    for (int round = 1; round <= 3; ++round) {
        inhibitor.acquire(reason);
        QVERIFY(settled(inhibitor));
        inhibitor.acquire(reason);
        QVERIFY(!inhibitor.asking());
        QCOMPARE(inhibitor.method(), Method::LoginManager);
        QCOMPARE(login->locks_handed_out(), round);
        QCOMPARE(login->locks_open(), 1);
        QVERIFY(!login->lock_closed(round - 1));

        inhibitor.release();
        QTRY_VERIFY_WITH_TIMEOUT(login->locks_open() == 0, 60000);
    }
    QCOMPARE(login->calls.size(), 3);
}

// What was asked last wins: the answer to the first request is kept, and the lock
// goes with the inhibitor.
void TestSleepInhibitor::acquire_again_before_the_answer()
{
    start_services(Login::Late, std::nullopt, QString());
    auto inhibitor = std::make_unique<SleepInhibitor>(QStringLiteral("Tarnwhistle"));
    QSignalSpy acquired(inhibitor.get(), &SleepInhibitor::acquired);
    inhibitor->acquire(reason);
    inhibitor->release();
    inhibitor->acquire(reason);
    QVERIFY(QTest::qWaitFor([&] { return login->held_calls() == 1; }, 60000));
    login->answer_held_calls();
    QVERIFY(acquired.wait(60000));
    QCOMPARE(inhibitor->method(), Method::LoginManager);
    QCOMPARE(login->calls.size(), 1);
    QCOMPARE(login->locks_open(), 1);

    inhibitor.reset();
    QTRY_VERIFY_WITH_TIMEOUT(login->locks_open() == 0, 60000);
}

DESKTOP_TEST_MAIN(TestSleepInhibitor)
#include "test_sleep_inhibitor.moc"
