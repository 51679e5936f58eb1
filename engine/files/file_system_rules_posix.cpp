// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/output_check.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

FileSystemRules FileSystemRules::at(const QString &path)
{
    // The output and its folders need not exist yet: the file system is the one of the
    // nearest folder above them that does.
    QString folder = QFileInfo(QDir::fromNativeSeparators(path)).absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString above = QFileInfo(folder).absolutePath();
        if (above == folder)
            break;
        folder = above;
    }
    const QStorageInfo storage(folder);
    return of_type(storage.isValid() ? storage.fileSystemType() : QByteArray());
}
