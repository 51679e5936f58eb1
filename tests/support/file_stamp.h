// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// What a file is at one moment, as far as telling later whether something created,
// wrote, truncated or replaced it: whether it exists, whether it is a regular file,
// its size, its modification and status-change times and, where the platform has
// them, its device and inode. Times are taken at the file system's own precision.
struct FileStamp {
    bool exists = false;
    bool regular = false;
    qint64 size = 0;
    qint64 modified_ns = 0;
    qint64 changed_ns = 0;
    quint64 device = 0;
    quint64 inode = 0;

    // The stamp of the file at path now (links are followed).
    static FileStamp of(const QString &path);

    friend bool operator==(const FileStamp &a, const FileStamp &b);
    friend bool operator!=(const FileStamp &a, const FileStamp &b) { return !(a == b); }
};
