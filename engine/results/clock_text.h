// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// Whole seconds as H:MM:SS from one hour on, else M:SS ("2:03:10", "4:12"); a day or
// more stays in hours ("27:03:10").
QString clock_text(qint64 seconds);
