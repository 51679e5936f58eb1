// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Keeps only the end of a child's error output, so memory stays bounded however much
// it writes. The window kept is many times larger than the characters reported, so a
// character cut in half at its front never reaches the text.
class ErrorTail
{
public:
    // How many characters text() gives at most.
    static constexpr int characters = 500;

    void append(const QByteArray &chunk);

    // The last `characters` characters of the decoded text with every line end as LF.
    QString text() const;

private:
    static constexpr qsizetype window = 16 * 1024;
    QByteArray bytes;
};
