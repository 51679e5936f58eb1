// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The application's names, as the window, the desktop and the toolkit are told them.
inline const QString APP_NAME = QStringLiteral("Tarnwhistle");
inline const QString ORG_NAME = QStringLiteral("Brackenmoor");
// The name of the desktop entry (org.brackenmoor.Tarnwhistle.desktop) and the icon.
inline const QString APP_ID = QStringLiteral("org.brackenmoor.Tarnwhistle");
