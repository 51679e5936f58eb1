// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class QDBusMessage;

// Keeps the computer from going to sleep while it is held.
//
// On Linux and the other freedesktop.org systems it asks, in this order, until one
// accepts: the login manager on the system bus (org.freedesktop.login1 hands out a
// descriptor; the lock lasts while it is open, and the kernel closes it when the
// application dies), the desktop portal on the session bus (suspend and idle; released by
// closing its request), and the screen saver service on the session bus (released with
// the cookie it returns). On Windows it sets the UI thread's execution state.
//
// Every D-Bus call is asynchronous: acquire() and release() return at once and may be
// called any number of times, in any order (a paused batch releases, a resumed one
// acquires again). What was asked last wins, also while an answer is still on its way:
// a lock that arrives after release() is let go as soon as it arrives.
// Lives on, and is called from, one thread (the UI thread).
class SleepInhibitor : public QObject
{
    Q_OBJECT

public:
    enum class Method { None, LoginManager, Portal, ScreenSaver, ExecutionState };
    Q_ENUM(Method)

    // `application` names the holder to the services ("Tarnwhistle").
    explicit SleepInhibitor(const QString &application, QObject *parent = nullptr);
    ~SleepInhibitor() override;

    // Keeps the computer awake from now on; `reason` is what the desktop may show
    // ("Converting 12 files"). Does nothing more while it is held or being asked for.
    void acquire(const QString &reason);
    // Lets the computer sleep again.
    void release();

    // True from acquire() to release().
    bool wanted() const { return want; }
    // What keeps the computer awake now; None while nothing does.
    Method method() const { return held; }
    // True while a service has been asked and has not answered yet.
    bool asking() const { return step != Step::Done; }

    // How long one service may take to answer before the next is asked. 10 s by default.
    void set_call_timeout(int milliseconds) { call_timeout_ms = milliseconds; }

signals:
    void acquired(SleepInhibitor::Method method);
    // Every way was tried while the lock was wanted, and none keeps the computer awake.
    // Not emitted when no message bus could be reached at all (see the source).
    void unavailable();

private slots:
    void on_portal_response(uint response, const QVariantMap &results);

private:
    // The services in the order they are asked; the screen saver under two paths.
    enum class Step { LoginManager, Portal, ScreenSaver, ScreenSaverRoot, Done };

    void ask(Step next);
    void on_reply(Step answered, const QDBusMessage &reply);
    void take(Method method);
    void let_go();
    void watch_portal_request(const QString &path);
    void stop_watching_portal_request();

    const QString application;
    QString reason;
    bool want = false;
    Method held = Method::None;
    Step step = Step::Done;
    // Whether any bus answered during the current round of asking.
    bool any_bus = false;
    int call_timeout_ms = 10000;

    // What is held: the login manager's descriptor, the portal's request, the screen
    // saver's cookie and the path it was taken under.
    int lock_fd = -1;
    QString portal_request;
    QString watched_request;
    bool portal_refused = false;
    uint screensaver_cookie = 0;
    QString screensaver_path;
    int request_count = 0;
};
