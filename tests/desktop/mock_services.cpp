// SPDX-License-Identifier: GPL-3.0-or-later
#include "mock_services.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <atomic>

namespace {

// Debian's Python, which has python3-dbusmock (a Python first on PATH may not).
const QString python = QStringLiteral("/usr/bin/python3");
const QString mock_interface = QStringLiteral("org.freedesktop.DBus.Mock");
const QString upower_path = QStringLiteral("/org/freedesktop/UPower");
const QString display_device = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString login_path = QStringLiteral("/org/freedesktop/login1");
const QString login_interface = QStringLiteral("org.freedesktop.login1.Manager");
// A Python interpreter starting on a loaded machine.
constexpr int start_timeout_ms = 60000;

// Qt keeps bus connections in a process-wide table by name, and asking for a name already there
// returns the existing connection. The atomic counter gives each mock its own: the first gets
// mock-control-1, the second mock-control-2, so destroying one mock leaves the others connected.
QString next_connection_name()
{
    static std::atomic<int> count{0};
    return QStringLiteral("mock-control-%1").arg(++count);
}

} // namespace

// Connects to the bus, launches the mock and blocks until its service name is registered. A step
// that fails leaves its reason in error and returns before serving is set. The initializer of bus
// reads connection_name, so connection_name has to be declared before it in the class.
MockService::MockService(const QString &template_name, const QString &service, const QString &path,
                         const QVariantMap &parameters)
    : service(service), path(path), connection_name(next_connection_name()),
      bus(QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"), connection_name))
{
    if (!bus.isConnected()) {
        error = QStringLiteral("no private system bus: ") + bus.lastError().message();
        return;
    }
    // Its log of every call goes nowhere; its errors are shown.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A pipe would be drained only while this process handles events, and a full one could stall
    // the mock in the middle of a call.
    process.setStandardOutputFile(QProcess::nullDevice());
    // The template's parameters travel as one compact JSON argument, for example
    // {"OnBattery":true}.
    process.start(python, {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                           QStringLiteral("--template"), template_name, QStringLiteral("--parameters"),
                           QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(parameters))
                                                 .toJson(QJsonDocument::Compact))});
    // Success here means only that the interpreter was launched; the service name appears later,
    // hence the loop below.
    if (!process.waitForStarted(start_timeout_ms)) {
        error = QStringLiteral("cannot start ") + python + QStringLiteral(": ") + process.errorString();
        return;
    }
    // The test waits here, before anything of its own runs; the mock is another process.
    QElapsedTimer waited;
    // The clock starts after the launch, so launching and taking the name each get their own 60000
    // ms.
    waited.start();
    while (!bus.interface()->isServiceRegistered(service)) {
        if (process.state() == QProcess::NotRunning || waited.hasExpired(start_timeout_ms)) {
            error = QStringLiteral("python3-dbusmock's %1 template did not take %2 (is python3-dbusmock installed?)")
                        .arg(template_name, service);
            return;
        }
        QThread::msleep(20);
    }
    serving = true;
}

// The wait after kill() reaps the process, so its bus connection is gone and its service name free
// before another mock wants the same name.
MockService::~MockService()
{
    QDBusConnection::disconnectFromBus(connection_name);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(30000);
    }
}

// Blocks for up to 30 s. Failures and timeouts come back as an error message, so callers have to
// check the reply's type.
QDBusMessage MockService::call(const QString &object, const QString &interface, const QString &method,
                               const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, object, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, 30000);
}

bool MockService::set_property(const QString &object, const QString &interface, const QString &name,
                               const QVariant &value)
{
    // Set has the signature ssv. Without the QDBusVariant wrapper a bool would go out as a plain b
    // and not match it.
    return call(object, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                {interface, name, QVariant::fromValue(QDBusVariant(value))})
               .type()
           == QDBusMessage::ReplyMessage;
}

// An empty list can mean that nothing was called or that GetCalls itself failed.
QList<MockService::Call> MockService::calls()
{
    QList<Call> list;
    const QDBusMessage reply = call(path, mock_interface, QStringLiteral("GetCalls"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return list;
    // a(tsav): time, method, arguments.
    const QDBusArgument recorded = reply.arguments().constFirst().value<QDBusArgument>();
    // Reading has to mirror the signature: each begin needs its matching end, and the fields come
    // out in order.
    recorded.beginArray();
    while (!recorded.atEnd()) {
        Call each;
        quint64 time = 0;
        recorded.beginStructure();
        recorded >> time >> each.method;
        recorded.beginArray();
        while (!recorded.atEnd()) {
            QDBusVariant argument;
            recorded >> argument;
            // Each argument arrives wrapped in a variant; one layer is removed so tests compare
            // plain values.
            each.arguments << argument.variant();
        }
        recorded.endArray();
        recorded.endStructure();
        list << each;
    }
    recorded.endArray();
    return list;
}

// Fetches the whole log anew each time and keeps the order of the calls.
QList<MockService::Call> MockService::calls_of(const QString &method)
{
    QList<Call> list;
    for (const Call &each : calls()) {
        if (each.method == method)
            list << each;
    }
    return list;
}

MockUPower::MockUPower(bool on_battery)
    : MockService(QStringLiteral("upower"), QStringLiteral("org.freedesktop.UPower"), upower_path,
                  {{QStringLiteral("OnBattery"), on_battery}})
{
}

bool MockUPower::set_battery(double percentage, bool discharging, uint level)
{
    // Type 2: a battery; state 2 discharging, 1 charging.
    const uint battery = 2;
    const uint state = discharging ? 2 : 1;
    // The C++ types decide the D-Bus signature, so the qint64 casts and unsigned values matter.
    // The percentage is also passed as the energy, against a full 100.0: 40 means 40 of 100.
    return call(upower_path, mock_interface, QStringLiteral("SetupDisplayDevice"),
                {battery, state, percentage, percentage, 100.0, 10.0, qint64(3600), qint64(0), true,
                 QStringLiteral("battery"), level})
               .type()
           == QDBusMessage::ReplyMessage;
}

bool MockUPower::set_on_battery(bool on_battery)
{
    return set_property(upower_path, QStringLiteral("org.freedesktop.UPower"), QStringLiteral("OnBattery"), on_battery);
}

// Changes one property of the display device, whereas set_on_battery() writes to the UPower object
// itself.
bool MockUPower::set_device(const QString &name, const QVariant &value)
{
    return set_property(display_device, QStringLiteral("org.freedesktop.UPower.Device"), name, value);
}

MockLoginManager::MockLoginManager(const QVariantMap &parameters)
    : MockService(QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1"), login_path, parameters)
{
}

// Returns 0 for an empty list, and -1 when the reply carries no arguments.
int MockLoginManager::inhibitors()
{
    const QDBusMessage reply = call(login_path, login_interface, QStringLiteral("ListInhibitors"));
    if (reply.arguments().isEmpty())
        return -1;
    // a(ssssuu): what, who, why, mode, user, process.
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    int count = 0;
    list.beginArray();
    while (!list.atEnd()) {
        QString what, who, why, mode;
        uint user = 0, process = 0;
        list.beginStructure();
        // Only the number of entries is used; the variables exist to give the reads their types.
        list >> what >> who >> why >> mode >> user >> process;
        list.endStructure();
        ++count;
    }
    list.endArray();
    return count;
}

