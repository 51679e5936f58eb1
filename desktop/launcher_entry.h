// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/common/update_pacer.h"

#include <QObject>
#include <QString>

// The application's entry in the dock or task bar: a progress bar and a count on its
// icon, published as the launcher-entry signal com.canonical.Unity.LauncherEntry.Update
// on the session bus, which KDE Plasma's task manager and the common docks read.
// Updates are coalesced to at most one per interval (the latest values win); hide() is
// always sent, right after any update still waiting. Without a session bus, or on
// systems without D-Bus, it does nothing. Lives on, and is called from, one thread.
class LauncherEntry : public QObject
{
    Q_OBJECT

public:
    // `app_id` names the desktop entry ("org.brackenmoor.Tarnwhistle" gives
    // "application://org.brackenmoor.Tarnwhistle.desktop"); the signal comes from the
    // object path made of it (/org/brackenmoor/Tarnwhistle).
    explicit LauncherEntry(const QString &app_id, QObject *parent = nullptr);

    // Shows `progress` (0 to 1) and `count` on the icon.
    void show(double progress, qint64 count);
    // Takes the progress and the count off the icon.
    void hide();

    QString app_uri() const { return uri; }
    QString object_path() const { return path; }

    // The shortest time between two updates; 250 ms by default.
    static constexpr int min_interval_ms = 250;

private:
    void send(bool visible);

    const QString uri;
    const QString path;
    double progress = 0;
    qint64 count = 0;
    UpdatePacer pacer;
};
