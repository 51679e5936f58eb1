// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/results/clock_text.h"

#include <QLatin1Char>

// Formats whole seconds by integer division, letting the hour count decide the shape.
QString clock_text(qint64 seconds)
{
    const qint64 hours = seconds / 3600;
    // For 3605, hours is 1 and minutes 60 % 60 = 0, padded to "00": "1:00:05".
    const QString minutes_seconds = QStringLiteral("%1:%2")
                                        .arg(seconds / 60 % 60, hours > 0 ? 2 : 1, 10, QLatin1Char('0'))
                                        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QString::number(hours) + QLatin1Char(':') + minutes_seconds : minutes_seconds;
}
