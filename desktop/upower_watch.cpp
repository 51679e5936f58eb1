// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/upower_watch.h"

#include "desktop/desktop_bus.h"

#include <QDBusArgument>
#include <QDBusServiceWatcher>

#include <utility>

namespace {

// Reads the UPower daemon and its display device over the system bus and reports one PowerState
// made from both. start() subscribes first and then calls read(), which opens a new round with two
// GetAll calls; on_answer() stores each reply and reports when the round's second one is in.
// Change signals and the service's return start a new round.
const QString upower_service = QStringLiteral("org.freedesktop.UPower");
const QString upower_path = QStringLiteral("/org/freedesktop/UPower");
const QString upower_interface = QStringLiteral("org.freedesktop.UPower");
const QString display_path = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString device_interface = QStringLiteral("org.freedesktop.UPower.Device");
const QString properties_interface = QStringLiteral("org.freedesktop.DBus.Properties");
// UPower answers at once; one that hangs is given up on, and the next change asks again.
constexpr int call_timeout_ms = 10000;

} // namespace

UPowerWatch::UPowerWatch(std::function<void(const PowerState &)> report, QObject *parent)
    : QObject(parent), report(std::move(report))
{
}

void UPowerWatch::start()
{
    auto bus = desktop_bus::system();
    if (!bus)
        return;
    // Subscribed before the first read, so a change during that read starts another one.
    for (const QString &path : {upower_path, display_path})
        bus->connect(upower_service, path, properties_interface, QStringLiteral("PropertiesChanged"), this,
                     SLOT(on_properties_changed(QString, QVariantMap, QStringList)));
    auto *owner = new QDBusServiceWatcher(
        upower_service, *bus, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
        this);
    connect(owner, &QDBusServiceWatcher::serviceRegistered, this, &UPowerWatch::read);
    connect(owner, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        // A new round makes replies still under way stale; one of them could otherwise replace the
        // default state reported here.
        ++round;
        report({});
    });
    read();
}

void UPowerWatch::on_properties_changed(const QString &, const QVariantMap &, const QStringList &)
{
    // The values in the signal are not used: invalidated properties are named without one, and a
    // report needs both objects anyway.
    read();
}

void UPowerWatch::read()
{
    const auto bus = desktop_bus::system();
    if (!bus)
        return;
    // Together with the two resets, this keeps a report from mixing an old answer of one object
    // with a new one of the other.
    const int this_round = ++round;
    daemon.reset();
    device.reset();
    const std::pair<QString, QString> objects[] = {{upower_path, upower_interface}, {display_path, device_interface}};
    for (const auto &[path, interface] : objects) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(upower_service, path, properties_interface, QStringLiteral("GetAll"));
        call << interface;
        std::optional<QVariantMap> *into = path == upower_path ? &daemon : &device;
        desktop_bus::call(*bus, call, call_timeout_ms, this,
                          [this, this_round, into](const QDBusMessage &reply) { on_answer(this_round, into, reply); });
    }
}

// An object that cannot be read counts as one without properties: no battery.
void UPowerWatch::on_answer(int answered_round, std::optional<QVariantMap> *into, const QDBusMessage &reply)
{
    if (answered_round != round)
        return;
    *into = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                ? qdbus_cast<QVariantMap>(reply.arguments().constFirst())
                : QVariantMap();
    // The first answer stops here, whichever object it is from. A failed call has stored an empty
    // map, which counts as answered, so it does not hold back the report.
    if (!daemon || !device)
        return;
    // Missing properties become false or 0, but a missing Percentage becomes -1, which keeps it
    // apart from a real charge of 0.
    report(PowerState::from_upower(daemon->value(QStringLiteral("OnBattery")).toBool(),
                                   device->value(QStringLiteral("Type")).toUInt(),
                                   device->value(QStringLiteral("IsPresent")).toBool(),
                                   device->value(QStringLiteral("Percentage"), -1.0).toDouble(),
                                   device->value(QStringLiteral("WarningLevel")).toUInt()));
}
