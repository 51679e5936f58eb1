// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How long a file name may be, as the file system of a folder counts it: in bytes of
// the name's encoding on POSIX systems, in UTF-16 units on Windows.

// What most file systems take when the system does not say (ext4, XFS, Btrfs, NTFS,
// exFAT, APFS).
constexpr int default_name_limit = 255;

// What the length of a name is counted in.
enum class NameUnit {
    bytes,
    utf16_units,
};

// The unit the system counts name lengths in.
NameUnit name_unit();

// The length of a file name (no folder) in name_unit()s.
qsizetype name_length(const QString &name);

// The longest file name the file system of `folder` takes, asked of the system. For a
// folder that does not exist yet, the nearest folder above it that does is asked; when
// the system does not say, default_name_limit.
int name_limit(const QString &folder);
