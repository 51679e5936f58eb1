// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/desktop_bus.h"

#include <QDBusPendingCallWatcher>
#include <QObject>

namespace desktop_bus {

namespace {

// Hands out a bus only when it is connected, and sends method calls whose replies arrive through a
// watcher's signal instead of blocking the caller.
std::optional<QDBusConnection> if_connected(const QDBusConnection &bus)
{
    if (!bus.isConnected())
        return std::nullopt;
    return bus;
}

} // namespace

std::optional<QDBusConnection> session()
{
    return if_connected(QDBusConnection::sessionBus());
}

std::optional<QDBusConnection> system()
{
    return if_connected(QDBusConnection::systemBus());
}

void call(const QDBusConnection &bus, const QDBusMessage &message, int timeout_ms, QObject *context,
          std::function<void(const QDBusMessage &reply)> done)
{
    // `context` is both the watcher's parent and the receiver of the connection, so destroying it
    // frees the watcher and drops the callback.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, timeout_ms), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, done = std::move(done)] {
                         const QDBusMessage reply = watcher->reply();
                         // Deferred, because this runs inside the watcher's own signal.
                         watcher->deleteLater();
                         done(reply);
                     });
}

} // namespace desktop_bus
