// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// System services played by Debian's python3-dbusmock on the test's private system
// bus (DBUS_SYSTEM_BUS_ADDRESS, set by PrivateBuses): one of its templates ("upower",
// "logind") in a process of its own, driven through its org.freedesktop.DBus.Mock
// interface over a connection of the test's own. The process ends with the object.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class MockService
{
public:
    // One call the mock recorded: its method and arguments.
    struct Call {
        QString method;
        QVariantList arguments;
    };

    // Starts `template_name` with the template's `parameters`; `service` and `path`
    // are the name it takes and its main object.
    MockService(const QString &template_name, const QString &service, const QString &path,
                const QVariantMap &parameters = {});
    ~MockService();
    MockService(const MockService &) = delete;
    MockService &operator=(const MockService &) = delete;

    // True once the mock owns its name; `error` says why not.
    bool ready() const { return serving; }
    QString error;

    // Calls `method` of `interface` on the mock's object `path` and returns the reply
    // (an error message when it failed).
    QDBusMessage call(const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments = {});
    // Sets a property through org.freedesktop.DBus.Properties, which emits
    // PropertiesChanged.
    bool set_property(const QString &path, const QString &interface, const QString &name, const QVariant &value);
    // The calls recorded on the main object so far (org.freedesktop.DBus.Mock.GetCalls).
    QList<Call> calls();
    // Only the calls of `method`.
    QList<Call> calls_of(const QString &method);

private:
    const QString service;
    const QString path;
    const QString connection_name;
    QDBusConnection bus;
    QProcess process;
    bool serving = false;
};

// UPower (the "upower" template), its display device set up as the tests need it.
class MockUPower : public MockService
{
public:
    explicit MockUPower(bool on_battery);

    // The display device as a battery at `percentage`, discharging or charging, at the
    // warning level `level` (1 none, 3 low, 4 critical).
    bool set_battery(double percentage, bool discharging, uint level);
    // The daemon's OnBattery.
    bool set_on_battery(bool on_battery);
    // One property of the display device.
    bool set_device(const QString &name, const QVariant &value);
};

// The login manager (the "logind" template): `parameters` such as CanSuspend "no".
class MockLoginManager : public MockService
{
public:
    explicit MockLoginManager(const QVariantMap &parameters = {});

    // How many sleep locks it holds.
    int inhibitors();
};

