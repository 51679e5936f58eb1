// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/name_limit.h"

#include <QDir>
#include <QFileInfo>

#include <qt_windows.h>

#include <string>

NameUnit name_unit()
{
    return NameUnit::utf16_units;
}

qsizetype name_length(const QString &name)
{
    return name.size();
}

int name_limit(const QString &folder)
{
    // The volume the folder is on, also for a folder not made yet.
    const std::wstring path = QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()).toStdWString();
    wchar_t root[MAX_PATH + 1] = {};
    if (!GetVolumePathNameW(path.c_str(), root, MAX_PATH))
        return default_name_limit;
    DWORD longest = 0;
    if (!GetVolumeInformationW(root, nullptr, 0, nullptr, &longest, nullptr, nullptr, 0) || longest == 0)
        return default_name_limit;
    return int(longest);
}
