#include "app/splash.h"

#include <QSplashScreen>

QPixmap splash_pixmap(const QString &)
{
    return {};
}

std::unique_ptr<QSplashScreen> create_splash()
{
    return nullptr;
}

void hold_splash(QSplashScreen &)
{
}
