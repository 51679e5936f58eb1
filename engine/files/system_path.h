// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A path as the system's own calls (and FFmpeg) take it. On Windows, a path too long for
// the classic limit of 260 characters (MAX_PATH; 248 for a folder to be made) becomes
// its long form, absolute and in backslashes: "\\?\C:\..." or, for a network share,
// "\\?\UNC\server\share\...". A shorter path, and every path on other systems, stays
// as it is. Qt's own file calls make this form themselves.
QString system_path(const QString &path);
