// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// Gathers the lines for the log and hands them on together, in order, once per pass
// of the event loop: a burst of reports costs the view one append, not one each.
// Lives on, and is called from, one thread.
class LogBuffer
{
public:
    explicit LogBuffer(std::function<void(const QStringList &lines)> send);

    // The line goes out with the others of this pass of the event loop.
    void append(const QString &text);
    // The lines still held go out now.
    void flush();
    // The lines still held are dropped.
    void clear() { pending.clear(); }

private:
    const std::function<void(const QStringList &)> send;
    QStringList pending;
    QTimer next_pass;
};
