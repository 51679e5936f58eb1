// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/file_dates.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

QString copy_modification_time(const QString &from, const QString &to)
{
    const QDateTime when = QFileInfo(from).lastModified();
    if (!when.isValid())
        return QCoreApplication::translate("FileDates", "the original's date cannot be read");
    QFile file(to);
    // Opened for writing without truncating: Windows sets a file's times only through
    // a handle that may change its attributes.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return file.errorString();
    if (!file.setFileTime(when, QFileDevice::FileModificationTime))
        return file.errorString();
    return QString();
}
