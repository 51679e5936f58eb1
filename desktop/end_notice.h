// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

// The desktop notification that tells how a batch ended, for when nobody watches the
// window.
struct EndNotice {
    Q_DECLARE_TR_FUNCTIONS(EndNotice)

public:
    QString summary;
    QString body;

    // "Conversion finished" with "12 files converted, 1 failed.", or "Conversion
    // stopped" with the files not started added when some were never reached.
    static EndNotice for_batch(int converted, int failed, int not_started);

    // Sends it through org.freedesktop.Notifications on the session bus, without
    // waiting for an answer. `app_name` ("Tarnwhistle") is shown as the sender;
    // `app_id` names the desktop entry and its icon. Does nothing without a session bus
    // or on systems without D-Bus.
    void send(const QString &app_name, const QString &app_id) const;
};
