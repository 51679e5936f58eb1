// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/end_notice.h"

#include <QtGlobal>

#if TARNWHISTLE_DBUS
#include "desktop/desktop_bus.h"

#include <QStringList>
#include <QVariantMap>
#endif

namespace {

// Builds the texts of desktop notices and sends them over the session bus. for_batch() turns the
// counts of a batch into a summary and a body, for_hold() wraps a reason for pausing, and send()
// passes either to the notification service. Built without D-Bus, send() does nothing.
QString files_converted(int n)
{
    return n == 1 ? EndNotice::tr("1 file converted") : EndNotice::tr("%n files converted", nullptr, n);
}

} // namespace

EndNotice EndNotice::for_batch(const Counts &counts)
{
    EndNotice notice;
    // The failed count is given even when it is 0, while the other counts appear only above 0.
    // With 3 converted, 1 failed and 2 not started, the untranslated body reads "3 files
    // converted, 1 failed, 2 not started."
    QString body = files_converted(counts.converted) + tr(", %n failed", nullptr, counts.failed);
    if (counts.cancelled > 0)
        body += tr(", %n cancelled", nullptr, counts.cancelled);
    if (counts.skipped > 0)
        body += tr(", %n skipped", nullptr, counts.skipped);
    // Failed or skipped files alone still count as finished; only cancelled or unstarted files
    // make it stopped.
    if (counts.not_started > 0 || counts.cancelled > 0) {
        notice.summary = tr("Conversion stopped");
        if (counts.not_started > 0)
            body += tr(", %n not started", nullptr, counts.not_started);
    } else {
        notice.summary = tr("Conversion finished");
    }
    notice.body = body + QLatin1Char('.');
    if (!counts.first_failure.isEmpty())
        notice.body += QLatin1Char('\n') + counts.first_failure;
    return notice;
}

EndNotice EndNotice::for_hold(const QString &why)
{
    return {tr("Conversion paused"), why};
}

void EndNotice::send(const QString &app_name, const QString &app_id) const
{
#if TARNWHISTLE_DBUS
    const auto bus = desktop_bus::session();
    // With no session bus the notice is dropped silently, and the caller is not told.
    if (!bus)
        return;
    QDBusMessage notify =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                       QStringLiteral("/org/freedesktop/Notifications"),
                                       QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), app_id}};
    // No notice to replace, the default display time.
    notify << app_name << uint(0) << app_id << summary << body << QStringList() << hints << int(-1);
    // Sent without waiting: the answer (the notice's number) is of no use here.
    bus->send(notify);
#else
    Q_UNUSED(app_name);
    Q_UNUSED(app_id);
#endif
}
