// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ffmpeg/error_tail.h"

#include "engine/ffmpeg/cause_picker.h"

// Gathers raw bytes and decodes them only when the text is asked for, so a character split between
// two chunks is whole again by then.
void ErrorTail::append(const QByteArray &chunk)
{
    if (chunk.size() >= window) {
        bytes = chunk.right(window);
        return;
    }
    bytes += chunk;
    // Trimming waits for twice the window, so small chunks seldom move the kept bytes.
    if (bytes.size() > 2 * window)
        bytes.remove(0, bytes.size() - window);
}

QString ErrorTail::text() const
{
    QString s = CausePicker::decode(bytes);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    qsizetype pos = s.size();
    for (int count = 0; pos > 0 && count < characters; ++count) {
        --pos;
        if (pos > 0 && s.at(pos).isLowSurrogate() && s.at(pos - 1).isHighSurrogate())
            --pos;
    }
    return s.mid(pos);
}
