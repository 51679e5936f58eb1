// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ffmpeg/program_lookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString program_folder()
{
#if defined(Q_OS_WIN)
    // Without an application object there is no program folder to speak of.
    if (!QCoreApplication::instance())
        return QString();
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
#else
    return QString();
#endif
}

QString find_program(const QString &name)
{
    const QString folder = program_folder();
    // The folder is empty outside Windows, and on Windows without an application object; the
    // search path alone decides then.
    if (!folder.isEmpty()) {
        const QFileInfo beside(QDir(folder).filePath(name + QStringLiteral(".exe")));
        // A folder of that name, or a file that cannot be run, is passed over, and the search path
        // is tried next.
        if (beside.isFile() && beside.isExecutable())
            return beside.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(name);
}
