// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/power_state.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class QDBusMessage;

// UPower on the system bus, for PowerSource: the daemon's and its display device's
// properties are read whenever either says that one has changed, and when the daemon
// comes or goes (then the state is on mains). Nothing happens without a system bus.
// Lives on, and is called from, one thread.
class UPowerWatch : public QObject
{
    Q_OBJECT

public:
    // `report` gets each state read, on this object's thread.
    explicit UPowerWatch(std::function<void(const PowerState &)> report, QObject *parent = nullptr);

    // Starts listening and reads the first state.
    void start();

private slots:
    void on_properties_changed(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    // Reads both objects; the answers of an older round are dropped.
    void read();
    void on_answer(int answered_round, std::optional<QVariantMap> *into, const QDBusMessage &reply);

    const std::function<void(const PowerState &)> report;
    int round = 0;
    std::optional<QVariantMap> daemon;
    std::optional<QVariantMap> device;
};
