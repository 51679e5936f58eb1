// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/output_check.h"

FileSystemRules FileSystemRules::at(const QString &path)
{
    Q_UNUSED(path);
    // Whatever the drive holds (NTFS, FAT, exFAT, a share), Windows' own rules apply to
    // every name, and names are one file whatever their letter case. A path may be as
    // long as the long form ("\\?\C:\...") allows, which the outputs are written with
    // where they need it.
    FileSystemRules rules;
    rules.ignores_case = true;
    rules.windows_names = true;
    rules.name_in_utf16 = true;
    rules.path_in_utf16 = true;
    // The long form's limit, 32767 characters with its prefix and the closing null.
    rules.longest_path = 32760;
    return rules;
}
