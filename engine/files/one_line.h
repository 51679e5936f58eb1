// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A file name or path on one line, as the window shows it: a line break, a tab or another
// control character in it as its visible sign from Unicode's control pictures
// ("new\u240aline.wav" for a name with a line break), so that the name is neither cut
// at its line break nor taken for another.
inline QString one_line(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
    }
    return line;
}
