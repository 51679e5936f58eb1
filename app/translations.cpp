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
        const QString language = tag.section(QLatin1Char('_'), 0, 0).toLower();
        if (language == QLatin1String("en") || language == QLatin1String("c") || language == QLatin1String("posix"))
            return QString();
        // "de-AT" finds tarnwhistle_de_AT.qm, else tarnwhistle_de.qm.
        QStringList names{tag};
        if (language != tag)
            names << language;
        for (const QString &name : names) {
            for (const QString &dir : dirs) {
                auto own = std::make_unique<QTranslator>(&app);
                if (!own->load(QStringLiteral("tarnwhistle_") + name, dir))
                    continue;
                app.installTranslator(own.release());
                // Qt's own texts in the same language, where the system has them.
                auto qt = std::make_unique<QTranslator>(&app);
                if (qt->load(QStringLiteral("qtbase_") + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                    || qt->load(QStringLiteral("qtbase_") + language,
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                    app.installTranslator(qt.release());
                return name;
            }
        }
    }
    return QString();
}
