// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two message buses the desktop services listen on, and the one way this library
// calls them: asynchronously, so that the thread that asks never waits for a service.

#include <QDBusConnection>
#include <QDBusMessage>

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace desktop_bus {

// The login manager (systemd-logind and its like) on the system bus.
inline const QString login_service = QStringLiteral("org.freedesktop.login1");
inline const QString login_path = QStringLiteral("/org/freedesktop/login1");
inline const QString login_interface = QStringLiteral("org.freedesktop.login1.Manager");

// The user's session bus or the machine's system bus, or none when it cannot be
// reached (no bus at all, as on a bare X server or a build machine).
std::optional<QDBusConnection> session();
std::optional<QDBusConnection> system();

// Sends the method call and returns at once. `done` runs on `context`'s thread with
// the reply or the error once it arrives, or with an error after `timeout_ms`; it never
// runs once `context` is gone.
void call(const QDBusConnection &bus, const QDBusMessage &message, int timeout_ms, QObject *context,
          std::function<void(const QDBusMessage &reply)> done);

} // namespace desktop_bus
