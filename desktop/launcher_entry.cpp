// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/launcher_entry.h"

#include <QtGlobal>

#include <algorithm>

#if TARNWHISTLE_DBUS
#include "desktop/desktop_bus.h"

#include <QVariantMap>
#endif

// Turns progress reports into bus signals: show() stores the latest values and asks the pacer,
// whose callback sends them as visible, while hide() sends at once. Both paths end in send(),
// which reads the stored progress and count, so values must be stored before an update is
// requested.
LauncherEntry::LauncherEntry(const QString &app_id, QObject *parent)
    : QObject(parent),
      uri(QStringLiteral("application://") + app_id + QStringLiteral(".desktop")),
      path(QLatin1Char('/') + QString(app_id).replace(QLatin1Char('.'), QLatin1Char('/'))),
      pacer(min_interval_ms, [this] { send(true); })
{
}

void LauncherEntry::show(double value, qint64 files_left)
{
    progress = std::clamp(value, 0.0, 1.0);
    count = files_left;
    pacer.request();
}

void LauncherEntry::hide()
{
    // An update still waiting must leave before the hiding one; sent after it, it would put the
    // bar back on the icon.
    pacer.flush();
    send(false);
    pacer.restart();
}

void LauncherEntry::send(bool visible)
{
#if TARNWHISTLE_DBUS
    const auto bus = desktop_bus::session();
    if (!bus)
        return;
    QDBusMessage update =
        QDBusMessage::createSignal(path, QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    const QVariantMap properties{
        {QStringLiteral("progress"), progress},
        {QStringLiteral("progress-visible"), visible},
        {QStringLiteral("count"), count},
        {QStringLiteral("count-visible"), visible},
    };
    update << uri << properties;
    bus->send(update);
#else
    Q_UNUSED(visible);
#endif
}
