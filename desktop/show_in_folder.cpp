// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/show_in_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <QProcess>
#endif

#if TARNWHISTLE_DBUS
#include "desktop/desktop_bus.h"

#include <QStringList>
#include <QUrl>
#endif

namespace {

// A file manager that is started by the call may take a while to come up.
constexpr int answer_timeout_ms = 10000;

} // namespace

void show_in_folder(const QString &file, QObject *context, std::function<void(const QString &folder)> open_folder)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
#if defined(Q_OS_WIN)
    // Explorer takes "/select," and the path as one argument, quoted as it quotes it.
    Q_UNUSED(context);
    QProcess explorer;
    explorer.setProgram(QStringLiteral("explorer.exe"));
    explorer.setNativeArguments(QStringLiteral("/select,\"") + QDir::toNativeSeparators(file) + QLatin1Char('"'));
    if (explorer.startDetached())
        return;
    open_folder(folder);
#elif TARNWHISTLE_DBUS
    const auto bus = desktop_bus::session();
    if (!bus) {
        open_folder(folder);
        return;
    }
    QDBusMessage show = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // No start-up notification to hand on.
    show << QStringList{QUrl::fromLocalFile(QDir::fromNativeSeparators(file)).toString(QUrl::FullyEncoded)}
         << QString();
    desktop_bus::call(*bus, show, answer_timeout_ms, context,
                      [folder, open_folder = std::move(open_folder)](const QDBusMessage &reply) {
                          if (reply.type() == QDBusMessage::ErrorMessage)
                              open_folder(folder);
                      });
#else
    Q_UNUSED(context);
    open_folder(folder);
#endif
}
