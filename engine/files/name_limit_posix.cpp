// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/name_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

NameUnit name_unit()
{
    return NameUnit::bytes;
}

qsizetype name_length(const QString &name)
{
    return QFile::encodeName(name).size();
}

int name_limit(const QString &folder)
{
    QString at = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (;;) {
        // pathconf() returns -1 both for "no limit" and for a failure, and leaves errno alone in
        // the first case. A value left from an earlier call or round would blur the two.
        errno = 0;
        const long limit = ::pathconf(QFile::encodeName(at).constData(), _PC_NAME_MAX);
        if (limit > 0)
            return limit > 0x7fffffff ? 0x7fffffff : int(limit);
        // -1 with errno unchanged: the file system sets no limit.
        if (limit < 0 && errno == 0)
            return default_name_limit;
        // The call failed, as for a folder not made yet: ask its parent. The root is its own
        // parent, which ends the loop.
        const QString above = QFileInfo(at).path();
        if (above == at || above.isEmpty())
            return default_name_limit;
        at = above;
    }
}
