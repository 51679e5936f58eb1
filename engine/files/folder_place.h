// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Where a folder is: the device (on Windows the volume) that holds it. A drive that is
// unplugged or unmounted leaves its mount point behind as an empty folder of the disk
// above it, and a folder inside it is gone; a network share that drops answers with an
// error. Comparing a folder's place with the one it had tells both apart from a folder
// that is still where it was.
struct FolderPlace {
    // st_dev, or the volume serial number on Windows; 0 where it is not known.
    quint64 device = 0;
    // The folder the file system that holds it is mounted on (its topmost folder on
    // the same device); empty on Windows.
    QString mount_root;

    // The folder's place now; none when it cannot be reached: it is gone (on its own,
    // not only a file in it), or the system answers with an input/output error, a
    // stale or disconnected network file system or a device that is not there. A
    // folder the system refuses to describe for other reasons (no permission) is taken
    // to be where it is, with device 0.
    static std::optional<FolderPlace> of(const QString &folder);

    // Whether the folder is still reachable where it was when `then` was taken: on the
    // same device, or on a device mounted again where its drive was (the same drive or
    // share back in its place). Updates `then` to the device it is on now.
    static bool still_reachable(const QString &folder, FolderPlace &then);
};
