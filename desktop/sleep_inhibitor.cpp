// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/sleep_inhibitor.h"

#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

#if TARNWHISTLE_DBUS
#include "desktop/desktop_bus.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#if TARNWHISTLE_DBUS
using desktop_bus::login_interface;
using desktop_bus::login_path;
using desktop_bus::login_service;

const QString portal_service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portal_path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portal_interface = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString request_interface = QStringLiteral("org.freedesktop.portal.Request");
// The portal's flags for "suspend" (4) and "idle" (8).
constexpr uint portal_suspend_and_idle = 4 | 8;

const QString screensaver_service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screensaver_interface = QStringLiteral("org.freedesktop.ScreenSaver");

QString screensaver_path_for(bool root)
{
    return root ? QStringLiteral("/ScreenSaver") : QStringLiteral("/org/freedesktop/ScreenSaver");
}

// The path under which the portal creates a request with `token` for the connection
// `unique_name` (":1.42" gives .../request/1_42/<token>): known before the call, so
// its answer can be watched for before it can come.
QString portal_request_path(QString unique_name, const QString &token)
{
    unique_name.remove(0, unique_name.startsWith(QLatin1Char(':')) ? 1 : 0);
    unique_name.replace(QLatin1Char('.'), QLatin1Char('_'));
    return portal_path + QStringLiteral("/request/") + unique_name + QLatin1Char('/') + token;
}

// An error that says the service itself is absent or does not answer, so asking it
// again under another path is no use.
bool service_is_absent(const QDBusMessage &error)
{
    const QDBusError::ErrorType type = QDBusError(error).type();
    return type == QDBusError::ServiceUnknown || type == QDBusError::NoReply || type == QDBusError::Timeout
           || type == QDBusError::TimedOut || type == QDBusError::NoServer || type == QDBusError::Disconnected;
}
#endif

} // namespace

SleepInhibitor::SleepInhibitor(const QString &application, QObject *parent)
    : QObject(parent), application(application)
{
}

// An answer still on its way when the inhibitor goes is dropped unread: a descriptor in
// it is closed with the message, and a portal request ends with the application's
// connection.
SleepInhibitor::~SleepInhibitor()
{
    release();
}

void SleepInhibitor::acquire(const QString &why)
{
    want = true;
    reason = why;
    if (held != Method::None || asking())
        return;
#if defined(Q_OS_WIN)
    // The state belongs to the calling thread, the UI thread, which outlives every batch.
    if (SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED) != 0)
        take(Method::ExecutionState);
    else
        emit unavailable();
#elif TARNWHISTLE_DBUS
    any_bus = false;
    ask(Step::LoginManager);
#endif
}

void SleepInhibitor::release()
{
    want = false;
    // An answer still on its way is let go when it arrives (on_reply).
    let_go();
}

// What was just taken is kept while it is wanted, and let go at once otherwise.
void SleepInhibitor::take(Method method)
{
    held = method;
    if (want)
        emit acquired(method);
    else
        let_go();
}

void SleepInhibitor::let_go()
{
    const Method was = held;
    held = Method::None;
    switch (was) {
    case Method::None:
        break;
    case Method::LoginManager:
#if TARNWHISTLE_DBUS
        ::close(lock_fd);
        lock_fd = -1;
#endif
        break;
    case Method::Portal:
#if TARNWHISTLE_DBUS
        stop_watching_portal_request();
        if (auto bus = desktop_bus::session())
            bus->send(QDBusMessage::createMethodCall(portal_service, portal_request, request_interface,
                                                     QStringLiteral("Close")));
        portal_request.clear();
#endif
        break;
    case Method::ScreenSaver:
#if TARNWHISTLE_DBUS
        if (auto bus = desktop_bus::session()) {
            QDBusMessage call = QDBusMessage::createMethodCall(screensaver_service, screensaver_path,
                                                               screensaver_interface, QStringLiteral("UnInhibit"));
            call << screensaver_cookie;
            bus->send(call);
        }
#endif
        break;
    case Method::ExecutionState:
#if defined(Q_OS_WIN)
        SetThreadExecutionState(ES_CONTINUOUS);
#endif
        break;
    }
}

#if TARNWHISTLE_DBUS

void SleepInhibitor::ask(Step next)
{
    for (step = next; step != Step::Done;) {
        switch (step) {
        case Step::LoginManager: {
            const auto bus = desktop_bus::system();
            any_bus = any_bus || bus;
            if (!bus || !(bus->connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing)) {
                step = Step::Portal;
                break;
            }
            QDBusMessage call =
                QDBusMessage::createMethodCall(login_service, login_path, login_interface, QStringLiteral("Inhibit"));
            call << QStringLiteral("sleep:idle") << application << reason << QStringLiteral("block");
            desktop_bus::call(*bus, call, call_timeout_ms, this,
                              [this](const QDBusMessage &reply) { on_reply(Step::LoginManager, reply); });
            return;
        }
        case Step::Portal: {
            const auto bus = desktop_bus::session();
            any_bus = any_bus || bus;
            if (!bus) {
                step = Step::Done;
                break;
            }
            const QString token = QStringLiteral("tarnwhistle%1").arg(++request_count);
            portal_refused = false;
            watch_portal_request(portal_request_path(bus->baseService(), token));
            QDBusMessage call =
                QDBusMessage::createMethodCall(portal_service, portal_path, portal_interface, QStringLiteral("Inhibit"));
            const QVariantMap options{{QStringLiteral("reason"), reason}, {QStringLiteral("handle_token"), token}};
            call << QString() << portal_suspend_and_idle << options;
            desktop_bus::call(*bus, call, call_timeout_ms, this,
                              [this](const QDBusMessage &reply) { on_reply(Step::Portal, reply); });
            return;
        }
        case Step::ScreenSaver:
        case Step::ScreenSaverRoot: {
            const auto bus = desktop_bus::session();
            if (!bus) {
                step = Step::Done;
                break;
            }
            const Step asked = step;
            QDBusMessage call =
                QDBusMessage::createMethodCall(screensaver_service, screensaver_path_for(asked == Step::ScreenSaverRoot),
                                               screensaver_interface, QStringLiteral("Inhibit"));
            call << application << reason;
            desktop_bus::call(*bus, call, call_timeout_ms, this,
                              [this, asked](const QDBusMessage &reply) { on_reply(asked, reply); });
            return;
        }
        case Step::Done:
            break;
        }
    }

    // Every way has been tried and none took. With no bus at all nothing could be
    // asked, and nothing that puts a computer to sleep when it is idle can be listening
    // either: the login manager and the desktops' power managers all live on these two
    // buses. A warning would then be noise on every bare X server and build machine, so
    // it is given only when a bus was there and nothing on it took the lock.
    if (want && held == Method::None && any_bus)
        emit unavailable();
}

void SleepInhibitor::on_reply(Step answered, const QDBusMessage &reply)
{
    const bool failed = reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty();
    if (!failed) {
        step = Step::Done;
        const QVariant value = reply.arguments().constFirst();
        switch (answered) {
        case Step::LoginManager: {
            const auto descriptor = qdbus_cast<QDBusUnixFileDescriptor>(value);
            if (!descriptor.isValid())
                break;
            // A copy of its own, closed on exec, so no FFmpeg child ever holds the lock.
            const int fd = ::fcntl(descriptor.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
            if (fd < 0)
                break;
            lock_fd = fd;
            take(Method::LoginManager);
            return;
        }
        case Step::Portal: {
            const QString path = qdbus_cast<QDBusObjectPath>(value).path();
            if (path.isEmpty() || portal_refused)
                break;
            portal_request = path;
            // Portals before handle tokens chose paths of their own.
            if (path != watched_request)
                watch_portal_request(path);
            take(Method::Portal);
            return;
        }
        case Step::ScreenSaver:
        case Step::ScreenSaverRoot:
            screensaver_cookie = value.toUInt();
            screensaver_path = screensaver_path_for(answered == Step::ScreenSaverRoot);
            take(Method::ScreenSaver);
            return;
        case Step::Done:
            return;
        }
    }

    // This way did not take: try the next one, unless the lock is no longer wanted.
    if (answered == Step::Portal)
        stop_watching_portal_request();
    if (!want) {
        step = Step::Done;
        return;
    }
    switch (answered) {
    case Step::LoginManager:
        ask(Step::Portal);
        break;
    case Step::Portal:
        ask(Step::ScreenSaver);
        break;
    case Step::ScreenSaver:
        ask(service_is_absent(reply) ? Step::Done : Step::ScreenSaverRoot);
        break;
    case Step::ScreenSaverRoot:
    case Step::Done:
        ask(Step::Done);
        break;
    }
}

// The portal answers a refused request with a Response other than 0 on the request;
// an accepted one stays quiet until it is closed.
void SleepInhibitor::on_portal_response(uint response, const QVariantMap &)
{
    if (response == 0)
        return;
    if (held == Method::Portal) {
        stop_watching_portal_request();
        portal_request.clear();
        held = Method::None;
        if (want) {
            any_bus = true;
            ask(Step::ScreenSaver);
        }
    } else if (step == Step::Portal) {
        portal_refused = true;
    }
}

void SleepInhibitor::watch_portal_request(const QString &path)
{
    stop_watching_portal_request();
    if (auto bus = desktop_bus::session()) {
        bus->connect(QString(), path, request_interface, QStringLiteral("Response"), this,
                     SLOT(on_portal_response(uint, QVariantMap)));
        watched_request = path;
    }
}

void SleepInhibitor::stop_watching_portal_request()
{
    if (watched_request.isEmpty())
        return;
    if (auto bus = desktop_bus::session())
        bus->disconnect(QString(), watched_request, request_interface, QStringLiteral("Response"), this,
                        SLOT(on_portal_response(uint, QVariantMap)));
    watched_request.clear();
}

#else

void SleepInhibitor::ask(Step) {}
void SleepInhibitor::on_reply(Step, const QDBusMessage &) {}
void SleepInhibitor::on_portal_response(uint, const QVariantMap &) {}
void SleepInhibitor::watch_portal_request(const QString &) {}
void SleepInhibitor::stop_watching_portal_request() {}

#endif
