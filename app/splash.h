#pragma once

#include <QPixmap>
#include <QString>
#include <memory>

class QSplashScreen;

// The splash picture: "splash.png" from `directory` with the names painted over it,
// or the drawn picture when there is no usable file there.
QPixmap splash_pixmap(const QString &directory);

// The start-up splash screen, or null when it cannot be built (the reason then goes
// to standard output).
std::unique_ptr<QSplashScreen> create_splash();

// Shows the splash screen and holds it for the start-up time, processing events.
void hold_splash(QSplashScreen &splash);
