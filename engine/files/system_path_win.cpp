// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/system_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

// CreateDirectoryW's limit, below MAX_PATH's 260 to leave room for an 8.3 file name.
constexpr qsizetype longest_classic_path = 247;

const QString long_prefix = QStringLiteral("\\\\?\\");

} // namespace

QString system_path(const QString &path)
{
    if (path.startsWith(long_prefix))
        return path;
    const QString absolute = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (absolute.size() <= longest_classic_path)
        return path;
    // The long form takes no "." or "..", and no forward slashes: the path is cleaned.
    if (absolute.startsWith(QStringLiteral("\\\\")))
        return long_prefix + QStringLiteral("UNC\\") + absolute.mid(2);
    return long_prefix + absolute;
}
