// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/system_path.h"

// Hands the path back untouched, as no long form is needed here.
QString system_path(const QString &path)
{
    return path;
}
