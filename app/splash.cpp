// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/splash.h"

#include "engine/common/app_identity.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPointer>
#include <QSplashScreen>
#include <QThread>
#include <QWidget>

#include <iostream>
#include <stdexcept>

// Builds the start-up picture, keeps it on screen for a fixed time and closes it once the main
// window is shown. create_splash gets its picture from splash_pixmap, which paints the names over
// an image file or falls back to a drawn picture. A standard or other exception on that path
// becomes a null result, so the caller has to test for one before going on. hold_splash blocks its
// caller while it pumps events. finish_splash then closes the splash directly or leaves a
// SplashFinisher waiting for the window's Show event.
const std::array<QString, 7> SPLASH_FACE = {
    QStringLiteral("        ___________      "),
    QStringLiteral("       /           \\    "),
    QStringLiteral("      |  O       O  |   "),
    QStringLiteral("      |      ^      |   "),
    QStringLiteral("      |   \\_____/   |   "),
    QStringLiteral("       \\_         _/    "),
    QStringLiteral("         |_______|      "),
};

const QString SPLASH_MESSAGE = QStringLiteral("\n\n\n\n\n\n\nInitializing...");

namespace {

const QString SPLASH_FILE = QStringLiteral("splash.png");
constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
const QColor WHITE(255, 255, 255);
const QColor BACKGROUND(20, 20, 20);

QFont courier(int points, QFont::Weight weight)
{
    QFont font(QStringLiteral("Courier"), points, weight);
    // Lets the font matcher fall back to another fixed-width face where no Courier is installed.
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// Writes `text` centred in the band of the full picture width from `top` to `bottom`.
void draw_band(QPainter &painter, const QFont &font, int top, int bottom, const QString &text)
{
    painter.setFont(font);
    painter.drawText(QRect(0, top, painter.device()->width(), bottom - top), Qt::AlignCenter, text);
}

// QPainter::begin resets the painter's settings, so the pen is set only after it has succeeded.
void begin_painting(QPainter &painter, QPixmap &picture)
{
    if (!painter.begin(&picture))
        throw std::runtime_error("cannot paint on the splash picture");
    painter.setPen(WHITE);
}

// The names painted over the picture from splash.png.
QPixmap named_picture(QPixmap picture)
{
    if (picture.size() != QSize(WIDTH, HEIGHT))
        picture = picture.scaled(WIDTH, HEIGHT, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    QPainter painter;
    begin_painting(painter, picture);
    // The scaled picture keeps its proportions and may be lower than HEIGHT: a 1600 by 900 file
    // becomes 800 by 450, which puts the lower band at 350 to 400.
    const int height = picture.height();
    draw_band(painter, courier(38, QFont::Bold), 40, 100, APP_NAME);
    draw_band(painter, courier(14, QFont::Bold), height - 100, height - 50, ORG_NAME);
    // Painting must end before the pixmap is returned, because the local painter would otherwise
    // still be active on it while the result is handed over.
    painter.end();
    return picture;
}

// The built-in dark picture with the names and the face.
QPixmap drawn_picture()
{
    QPixmap picture(WIDTH, HEIGHT);
    picture.fill(BACKGROUND);

    QPainter painter;
    begin_painting(painter, picture);
    draw_band(painter, courier(38, QFont::Bold), 40, 100, APP_NAME);

    painter.setFont(courier(14, QFont::Normal));
    // The point is the left end of each row's baseline, so the seven rows sit at 250, 275 and so
    // on down to 400.
    for (int i = 0; i < int(SPLASH_FACE.size()); ++i)
        painter.drawText(QPoint(250, 250 + 25 * i), SPLASH_FACE[i]);

    painter.setPen(WHITE);
    draw_band(painter, courier(14, QFont::Bold), HEIGHT - 50, HEIGHT, ORG_NAME);
    painter.end();
    return picture;
}

// Hands the splash screen to QSplashScreen::finish once the window has been shown.
// finish itself waits (up to a second) for the window to appear and then closes the
// splash whether or not it did, so it must not run before the window is shown.
class SplashFinisher : public QObject
{
public:
    // Being a child of the splash, the finisher is deleted with it even if the window is never
    // shown.
    SplashFinisher(QSplashScreen &splash, QWidget &window) : QObject(&splash), window(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window && event->type() == QEvent::Show) {
            // Removed first, so that a later Show event cannot queue a second finish.
            window->removeEventFilter(this);
            auto *splash = static_cast<QSplashScreen *>(parent());
            // The filter sees Show before the window handles it, so finish is queued to run after
            // that. The lambda holds a QPointer, which turns null if the window is destroyed
            // meanwhile, and the call is dropped if the splash goes first.
            QMetaObject::invokeMethod(
                splash, [splash, window = window] { splash->finish(window); }, Qt::QueuedConnection);
            // A plain delete here would destroy the object while its own eventFilter is still
            // running.
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> window;
};

QString splash_file(const QString &directory)
{
    return QDir(directory).filePath(SPLASH_FILE);
}

} // namespace

QStringList splash_search_dirs()
{
    const QString own = QCoreApplication::applicationDirPath();
    return {own, QDir::cleanPath(own + QStringLiteral("/../share/tarnwhistle"))};
}

QString splash_directory(const QStringList &candidates)
{
    for (const QString &directory : candidates) {
        if (QFileInfo(splash_file(directory)).isFile())
            return directory;
    }
    // value(0) gives an empty string for an empty list, where indexing would be out of range.
    return candidates.value(0);
}

QPixmap splash_pixmap(const QString &directory)
{
    const QString path = splash_file(directory);
    QPixmap picture;
    if (QFileInfo(path).isFile() && picture.load(path) && !picture.isNull())
        return named_picture(picture);
    return drawn_picture();
}

std::unique_ptr<QSplashScreen> create_splash(const QString &directory)
{
    try {
        return std::make_unique<QSplashScreen>(splash_pixmap(directory), Qt::WindowStaysOnTopHint);
    } catch (const std::exception &error) {
        std::cout << "Splash error: " << error.what() << std::endl;
    } catch (...) {
        std::cout << "Splash error: unknown failure" << std::endl;
    }
    return nullptr;
}

void hold_splash(QSplashScreen &splash)
{
    splash.show();
    splash.showMessage(SPLASH_MESSAGE, Qt::AlignBottom | Qt::AlignCenter, WHITE);
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    // The sleep keeps the wait from spinning, at the price of events being handled about every 50
    // ms; that makes at most some 108 turns for 5400 ms.
    while (timer.elapsed() < SPLASH_HOLD_MS) {
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
}

void finish_splash(QSplashScreen &splash, QWidget &window)
{
    if (window.isVisible())
        splash.finish(&window);
    else
        new SplashFinisher(splash, window);
}
