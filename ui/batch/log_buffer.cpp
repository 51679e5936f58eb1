// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/log_buffer.h"

#include <utility>

// Gathers lines until a single-shot timer of zero interval fires from the event loop, then sends
// them as one list; flush() sends them at once.
LogBuffer::LogBuffer(std::function<void(const QStringList &)> send) : send(std::move(send))
{
    next_pass.setSingleShot(true);
    next_pass.setInterval(0);
    QObject::connect(&next_pass, &QTimer::timeout, [this] { flush(); });
}

void LogBuffer::append(const QString &text)
{
    pending.append(text);
    if (!next_pass.isActive())
        next_pass.start();
}

void LogBuffer::flush()
{
    next_pass.stop();
    if (pending.isEmpty())
        return;
    // The list is emptied before send runs, so lines appended meanwhile wait for the next pass.
    send(std::exchange(pending, {}));
}
