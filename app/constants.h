#pragma once

#include <QString>

inline const QString APP_NAME = QStringLiteral("Tarnwhistle");
inline const QString ORG_NAME = QStringLiteral("Brackenmoor");
