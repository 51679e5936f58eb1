// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QMetaType>
#include <QString>

// Why a batch holds itself, as paused, instead of failing the rest of its files: the
// job's file cannot be written or read now, and will be once the user has done
// something about it.
struct BatchHold {
    Q_DECLARE_TR_FUNCTIONS(BatchHold)

public:
    enum class Kind {
        // The disk of the output folder is full.
        disk_full,
        // A folder of the job (its output folder or its input's folder) is gone, or
        // its drive or network share is.
        folder_unreachable,
        // The finished file cannot take its output's name: another program holds the
        // older output open.
        file_in_use,
    };

    Kind kind = Kind::disk_full;
    // The folder (in the system's own notation), or for file_in_use the output's file
    // name.
    QString where;

    // The status line while the batch waits: "Paused: the disk of /media/usb is full.
    // Free some space, then press Resume." and the like. Pure.
    static QString status_text(const BatchHold &hold);

    bool operator==(const BatchHold &other) const { return kind == other.kind && where == other.where; }
};

Q_DECLARE_METATYPE(BatchHold)
