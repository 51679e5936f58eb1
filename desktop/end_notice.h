// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

// The desktop notification that tells how a batch ended, for when nobody watches the
// window; made with a summary and a body of its own, any other notice of a batch.
struct EndNotice {
    Q_DECLARE_TR_FUNCTIONS(EndNotice)

public:
    // How the files of a batch ended, as the window counted them.
    struct Counts {
        int converted = 0;
        int failed = 0;
        // Not run because they would have overwritten a file of their batch.
        int skipped = 0;
        // Never reached: the batch was cancelled first.
        int not_started = 0;
        // Stopped by the cancel while they ran.
        int cancelled = 0;
        // The first file that failed and why, as the window's box lists it
        // ("talk_encoded.mp3: Permission denied"); empty when none failed.
        QString first_failure;
    };

    QString summary;
    QString body;

    // "Conversion finished" with "12 files converted, 1 failed.", and the files skipped
    // when there are any, then the first failure on a line of its own; or "Conversion stopped" with the files cancelled and not
    // started added when a cancel stopped the batch.
    static EndNotice for_batch(const Counts &counts);
    // "Conversion paused" with the status line of a batch that holds itself until the
    // user has done something ("Paused: the disk of /media/usb is full. ...").
    static EndNotice for_hold(const QString &why);

    // Sends it through org.freedesktop.Notifications on the session bus, without
    // waiting for an answer. `app_name` ("Tarnwhistle") is shown as the sender;
    // `app_id` names the desktop entry and its icon. Does nothing without a session bus
    // or on systems without D-Bus.
    void send(const QString &app_name, const QString &app_id) const;
};
