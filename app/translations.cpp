// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

QStringList translation_dirs()
{
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.filePath(QStringLiteral("translations")),
            QDir::cleanPath(program.filePath(QStringLiteral("../share/tarnwhistle/translations")))};
}

QString install_translations(QCoreApplication &app, const QStringList &dirs)
{
    for (QString tag : QLocale::system().uiLanguages()) {
        tag.replace(QLatin1Char('-'), QLatin1Char('_'));
        const QString language = tag.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('.'), 0, 0).toLower();
        if (language == QLatin1String("en") || language == QLatin1String("c") || language == QLatin1String("posix"))
            return QString();
        for (const QString &dir : dirs) {
            // "de_AT" finds tarnwhistle_de_AT.qm, else tarnwhistle_de.qm.
            auto own = std::make_unique<QTranslator>(&app);
            if (!own->load(QStringLiteral("tarnwhistle_") + tag, dir))
                continue;
            const QString found = own->language();
            app.installTranslator(own.release());
            // Qt's own texts in the same language, where the system has them.
            auto qt = std::make_unique<QTranslator>(&app);
            if (qt->load(QStringLiteral("qtbase_") + tag, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                app.installTranslator(qt.release());
            return found;
        }
    }
    return QString();
}
