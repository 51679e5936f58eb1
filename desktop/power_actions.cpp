// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/power_actions.h"

#include <QMetaObject>
#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <windows.h>
#include <powrprof.h>
#include <reason.h>
#endif

#if TARNWHISTLE_DBUS
#include "desktop/desktop_bus.h"

#include <QDBusError>
#endif

namespace {

#if TARNWHISTLE_DBUS
using desktop_bus::login_interface;
using desktop_bus::login_path;
using desktop_bus::login_service;
// The login manager answers at once; the power off itself may take longer to accept.
constexpr int call_timeout_ms = 25000;

// The same name serves the action and its question: query() puts "Can" in front, so suspend gives
// "CanSuspend" there and "Suspend" in call_system().
QString method_for(PowerActions::Action action)
{
    return action == PowerActions::Action::suspend ? QStringLiteral("Suspend") : QStringLiteral("PowerOff");
}
#endif

#if defined(Q_OS_WIN)
// The shutdown privilege's identifier, if the system knows it.
bool shutdown_privilege(LUID *luid)
{
    return LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, luid) != 0;
}

// Whether the process's token holds the shutdown privilege, enabled or not.
bool holds_shutdown_privilege()
{
    LUID luid;
    HANDLE token = nullptr;
    if (!shutdown_privilege(&luid) || !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    DWORD size = 0;
    // Called without a buffer, this fails as expected but stores the number of bytes needed in
    // size, because the list of privileges varies in length. The second call then fills a buffer
    // of that size.
    GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    QByteArray buffer(int(size), '\0');
    bool held = false;
    if (size > 0 && GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size)) {
        const auto *privileges = reinterpret_cast<const TOKEN_PRIVILEGES *>(buffer.constData());
        for (DWORD i = 0; i < privileges->PrivilegeCount && !held; ++i) {
            const LUID &each = privileges->Privileges[i].Luid;
            // A LUID is a plain structure without a comparison operator, so both halves have to
            // match.
            held = each.LowPart == luid.LowPart && each.HighPart == luid.HighPart;
        }
    }
    CloseHandle(token);
    return held;
}

// Both system calls need the privilege enabled, which a process's token holds but
// does not enable by itself.
bool enable_shutdown_privilege()
{
    TOKEN_PRIVILEGES wanted = {};
    HANDLE token = nullptr;
    if (!shutdown_privilege(&wanted.Privileges[0].Luid)
        || !OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return false;
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // AdjustTokenPrivileges can return success although it did not assign the privilege. Only the
    // last error tells, so it has to be read before any other system call replaces it.
    const bool enabled = AdjustTokenPrivileges(token, FALSE, &wanted, 0, nullptr, nullptr)
                         && GetLastError() == ERROR_SUCCESS;
    CloseHandle(token);
    return enabled;
}
#endif

} // namespace

PowerActions::PowerActions(QObject *parent) : QObject(parent) {}

// Starts one asynchronous question per action on D-Bus systems, or reads both answers directly on
// Windows. Either way the results arrive through set_allowed() and can_suspend and can_power_off
// keep their old values until then.
void PowerActions::query()
{
#if TARNWHISTLE_DBUS
    const auto bus = desktop_bus::system();
    if (!bus)
        return;
    // Each reply handler keeps its own copy of action, so the two answers may come in any order.
    for (Action action : {Action::suspend, Action::power_off}) {
        const QDBusMessage call = QDBusMessage::createMethodCall(login_service, login_path, login_interface,
                                                                 QStringLiteral("Can") + method_for(action));
        desktop_bus::call(*bus, call, call_timeout_ms, this, [this, action](const QDBusMessage &reply) {
            // An error, a reply without arguments and any word but "yes" all count as not allowed.
            // The emptiness test has to stand before constFirst(), which needs a non-empty list.
            set_allowed(action, reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                                    && reply.arguments().constFirst().toString() == QLatin1String("yes"));
        });
    }
#elif defined(Q_OS_WIN)
    const bool privileged = holds_shutdown_privilege();
    // Suspend needs both the privilege and a system that can sleep, so a machine without sleep
    // states may allow power off alone.
    const bool suspends = privileged && IsPwrSuspendAllowed();
    // Told as the login manager's answers are: after the call has returned.
    QMetaObject::invokeMethod(
        this,
        [this, privileged, suspends] {
            set_allowed(Action::power_off, privileged);
            set_allowed(Action::suspend, suspends);
            // Sent even if neither flag changed and set_allowed() stayed silent, so listeners
            // learn that the answer is in.
            emit allowed_changed();
        },
        Qt::QueuedConnection);
#endif
}

// Both flags start as false, so a first answer of "no" changes nothing and emits nothing; a "yes"
// stores the flag before the signal, and slots that call allowed() see the new value.
void PowerActions::set_allowed(Action action, bool yes)
{
    bool &flag = action == Action::suspend ? can_suspend : can_power_off;
    if (flag == yes)
        return;
    flag = yes;
    emit allowed_changed();
}

PowerActions::Call PowerActions::call_for(Action action)
{
#if defined(Q_OS_WIN)
    if (action == Action::suspend)
        // Sleep, not hibernate; not forced; wake-up events still wake the computer.
        return {action, {false, false, false}};
    // The order matters: call_system() reads these by position, flags at 0 and reason at 1, and
    // turns them back into DWORDs with toUInt().
    return {action,
            {quint32(SHUTDOWN_POWEROFF),
             quint32(SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_MAINTENANCE | SHTDN_REASON_FLAG_PLANNED)}};
#else
    // Not interactive: refused rather than asking for a password.
    return {action, {false}};
#endif
}

// Builds the request, then hands it to the sink or to call_system(). Failures found here are
// queued, so a caller gets failed() only after perform() has returned and never in the middle of
// its own code.
void PowerActions::perform(Action action)
{
    const Call call = call_for(action);
#if defined(Q_OS_WIN)
    if (!enable_shutdown_privilege()) {
        const QString reason = qt_error_string(int(GetLastError()));
        QMetaObject::invokeMethod(this, [this, action, reason] { emit failed(action, reason); }, Qt::QueuedConnection);
        return;
    }
#endif
    // With a sink set, call_system() is not reached, so no refusal by the system can follow.
    if (sink) {
        sink(call);
        return;
    }
    // On D-Bus an empty string means only that the message was handed on; a refusal by the login
    // manager comes later, through the reply handler in call_system().
    const QString refused = call_system(call);
    if (!refused.isEmpty())
        QMetaObject::invokeMethod(this, [this, action, refused] { emit failed(action, refused); },
                                  Qt::QueuedConnection);
}

QString PowerActions::call_system(const Call &call)
{
#if TARNWHISTLE_DBUS
    const auto bus = desktop_bus::system();
    if (!bus)
        return tr("The login manager cannot be reached.");
    QDBusMessage message =
        QDBusMessage::createMethodCall(login_service, login_path, login_interface, method_for(call.action));
    message.setArguments(call.arguments);
    // Copied because call refers to a local variable of perform(), which is gone by the time the
    // reply arrives.
    const Action action = call.action;
    desktop_bus::call(*bus, message, call_timeout_ms, this, [this, action](const QDBusMessage &reply) {
        // The text of a D-Bus error may be empty; its name then serves as the reason, so failed()
        // still says something.
        if (reply.type() == QDBusMessage::ErrorMessage)
            emit failed(action, reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());
    });
    return {};
#elif defined(Q_OS_WIN)
    if (call.action == Action::suspend) {
        if (SetSuspendState(call.arguments.at(0).toBool(), call.arguments.at(1).toBool(),
                            call.arguments.at(2).toBool()))
            return {};
        return qt_error_string(int(GetLastError()));
    }
    // Unlike SetSuspendState, which leaves its error in GetLastError(), this function returns the
    // error code itself, so the text is made from result.
    const DWORD result = InitiateShutdownW(nullptr, nullptr, 0, DWORD(call.arguments.at(0).toUInt()),
                                           DWORD(call.arguments.at(1).toUInt()));
    return result == ERROR_SUCCESS ? QString() : qt_error_string(int(result));
#else
    Q_UNUSED(call);
    return tr("This system offers no way to do this.");
#endif
}
