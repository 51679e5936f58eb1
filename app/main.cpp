// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/splash.h"
#include "app/translations.h"
#include "desktop/termination_watch.h"
#include "engine/common/app_identity.h"
#include "ui/window/encoder_window.h"

#include <QApplication>
#include <QSplashScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(ORG_NAME);
    QApplication::setApplicationName(APP_NAME);
    // Lets Wayland desktops match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(APP_ID);
    // The window, its dialogs, the log and the end notice in the user's language.
    install_translations(app);

    std::unique_ptr<QSplashScreen> splash = create_splash();
    if (splash)
        hold_splash(*splash);

    EncoderWindow window;
    if (splash)
        finish_splash(*splash, window);
    window.show();

    // Asked to end (logout, shutdown, a service manager): a running batch is stopped as
    // a close stops it, without asking, and the application ends once it has.
    TerminationWatch termination;
    QObject::connect(&termination, &TerminationWatch::termination_requested, &window,
                     &EncoderWindow::stop_and_close);

    return app.exec();
}
