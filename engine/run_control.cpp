// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/run_control.h"

#include <QProcess>

void RunControl::cancel()
{
    is_cancelled = true;
    QMutexLocker lock(&mutex);
    // A batch held between two jobs ends at once.
    unpaused.wakeAll();
    if (QProcess *child = process) {
        QMetaObject::invokeMethod(child, [child] { child->kill(); }, Qt::QueuedConnection);
        process = nullptr;
    }
}

void RunControl::set_paused(bool paused)
{
    QMutexLocker lock(&mutex);
    if (is_paused.exchange(paused) == paused)
        return;
    if (!paused)
        unpaused.wakeAll();
    if (QProcess *child = process) {
        QMetaObject::invokeMethod(
            child,
            [this] {
                if (follow)
                    follow();
            },
            Qt::QueuedConnection);
    }
}

void RunControl::attach(QProcess *child, std::function<void()> follow_pause)
{
    QMutexLocker lock(&mutex);
    process = child;
    follow = std::move(follow_pause);
}

void RunControl::detach()
{
    QMutexLocker lock(&mutex);
    process = nullptr;
    follow = nullptr;
}

void RunControl::wait_while_paused()
{
    QMutexLocker lock(&mutex);
    while (is_paused && !is_cancelled)
        unpaused.wait(&mutex);
}

bool RunControl::hold()
{
    QMutexLocker lock(&mutex);
    if (is_cancelled)
        return false;
    is_paused = true;
    return true;
}
