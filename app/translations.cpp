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

namespace {

// Qt's own texts (qtbase_<tag>.qm) in the language of the program's: from the folder
// the program's translation came from (the Windows folder carries them there), else
// from Qt's translations folder, where the system has them.
void install_qt_translation(QCoreApplication &app, const QString &tag, const QString &own_dir)
{
    for (const QString &dir : {own_dir, QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        auto qt = std::make_unique<QTranslator>(&app);
        if (qt->load(QStringLiteral("qtbase_") + tag, dir)) {
            app.installTranslator(qt.release());
            return;
        }
    }
}

} // namespace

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
            install_qt_translation(app, tag, dir);
            return found;
        }
    }
    return QString();
}
