// SPDX-License-Identifier: GPL-3.0-or-later
// Texts for the test of check-translations.py: one whose translation lost its
// placeholder, one that probe_de.ts does not have at all, and one whose translation
// uses a word left for another.
#include <QCoreApplication>

QString probe_texts()
{
    return QCoreApplication::translate("Probe", "Count: %1").arg(1)
           + QCoreApplication::translate("Probe", "A text nobody translated")
           + QCoreApplication::translate("Probe", "Translated")
           + QCoreApplication::translate("Probe", "Converted");
}
