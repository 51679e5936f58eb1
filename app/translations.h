// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// The folders the program's translations (tarnwhistle_<language>.qm) are looked for in:
// "translations" beside the program, then ../share/tarnwhistle/translations.
QStringList translation_dirs();

// Installs the translation of the first of the user's languages
// (QLocale::system().uiLanguages(): on Linux it follows LANGUAGE, LC_ALL, LC_MESSAGES and
// LANG, on Windows the display language) that Tarnwhistle speaks, with Qt's own for the
// same language (the standard dialogs' texts and buttons: qtbase_<language>.qm from the
// same folder, else from Qt's translations folder). English, the language of the texts
// in the program, ends the search: a user who puts English first gets English. Returns
// the language installed, such as "de", or an empty string for English.
QString install_translations(QCoreApplication &app, const QStringList &dirs = translation_dirs());
