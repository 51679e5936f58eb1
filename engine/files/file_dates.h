// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Gives the file `to` the modification time of the file `from` (a converted file its
// original's, so that a library sorted by date keeps its order). The system's reason
// when it cannot, or empty.
QString copy_modification_time(const QString &from, const QString &to);
