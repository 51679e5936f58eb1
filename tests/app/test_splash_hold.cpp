// SPDX-License-Identifier: GPL-3.0-or-later
// Holding the splash screen at start-up, end to end with its real duration.

#include "app/splash.h"

#include <QElapsedTimer>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

class TestSplashHold : public QObject
{
    Q_OBJECT

private slots:
    void hold_then_finish();
    void finish_with_window_already_shown();
};

void TestSplashHold::hold_then_finish()
{
    QTemporaryDir dir;
    std::unique_ptr<QSplashScreen> splash = create_splash(dir.path());
    QVERIFY(splash);

    // Looks at the splash from inside the hold: it is up, carries the message, and the
    // hold keeps delivering events.
    int ticks = 0;
    bool visible_throughout = true;
    QString message;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        visible_throughout = visible_throughout && splash->isVisible();
        message = splash->message();
    });
    timer.start(500);

    QElapsedTimer clock;
    clock.start();
    hold_splash(*splash);
    const qint64 held = clock.elapsed();
    timer.stop();

    QVERIFY2(held >= SPLASH_HOLD_MS, qPrintable(QString("held %1 ms").arg(held)));
    QVERIFY2(ticks >= 2, qPrintable(QString("%1 timer ticks during the hold").arg(ticks)));
    QVERIFY(visible_throughout);
    QCOMPARE(message, SPLASH_MESSAGE);
    QVERIFY(splash->isVisible());

    // The window built after the hold: handed over before it is shown, the splash
    // stays up until the window shows, then closes.
    QWidget window;
    finish_splash(*splash, window);
    QVERIFY(splash->isVisible());
    QTest::qWait(100);
    QVERIFY(splash->isVisible());
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!splash->isVisible(), 10000);
    QVERIFY(window.isVisible());
}

void TestSplashHold::finish_with_window_already_shown()
{
    QTemporaryDir dir;
    std::unique_ptr<QSplashScreen> splash = create_splash(dir.path());
    QVERIFY(splash);
    splash->show();
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    finish_splash(*splash, window);
    QTRY_VERIFY_WITH_TIMEOUT(!splash->isVisible(), 10000);
}

QTEST_MAIN(TestSplashHold)
#include "test_splash_hold.moc"
