// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class QSplashScreen;
class QWidget;

// The line-art face of the drawn picture, top to bottom.
extern const std::array<QString, 7> SPLASH_FACE;

// The message shown at the bottom of the splash screen while it is held.
extern const QString SPLASH_MESSAGE;

// How long the splash screen is held, in milliseconds.
constexpr int SPLASH_HOLD_MS = 5400;

// Where the application's own files may be: beside the executable (the build tree),
// then ../share/tarnwhistle from there (the installed layout, with only programs in bin/).
QStringList splash_search_dirs();

// The first of `candidates` that holds a "splash.png", or the first candidate when
// none does.
QString splash_directory(const QStringList &candidates = splash_search_dirs());

// The splash picture: "splash.png" from `directory` scaled to fit 800 by 600 with the
// names painted over it, or the drawn picture when there is no file there or the file
// is not a picture. Throws std::runtime_error when the picture cannot be painted on.
QPixmap splash_pixmap(const QString &directory);

// The start-up splash screen showing splash_pixmap(directory), or null when it cannot
// be built; the reason then goes to standard output as "Splash error: ...".
std::unique_ptr<QSplashScreen> create_splash(const QString &directory = splash_directory());

// Shows the splash screen with its message and holds it for SPLASH_HOLD_MS,
// processing events throughout.
void hold_splash(QSplashScreen &splash);

// Closes the splash screen as soon as `window` is shown (at once if it already is).
// Unlike QSplashScreen::finish this returns at once, so it can be called before the
// window is shown.
void finish_splash(QSplashScreen &splash, QWidget &window);
