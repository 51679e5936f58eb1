// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/run_control.h"

#include <QProcess>

// Passes cancel and pause requests to the thread running the batch and to its recorded children.
// Flags are changed first, then waiters are woken and calls are queued to each child's own thread.
void RunControl::cancel()
{
    // Set before the wake-up, so that wait_while_paused() sees it when it tests its condition
    // again.
    is_cancelled = true;
    QMutexLocker lock(&mutex);
    // A batch held between two files ends at once.
    unpaused.wakeAll();
    for (const Child &child : std::as_const(children)) {
        QProcess *process = child.process;
        QMetaObject::invokeMethod(process, [process] { process->kill(); }, Qt::QueuedConnection);
    }
    children.clear();
}

void RunControl::set_paused(bool paused)
{
    QMutexLocker lock(&mutex);
    // Asking for the state already in force posts nothing.
    if (is_paused.exchange(paused) == paused)
        return;
    if (!paused)
        unpaused.wakeAll();
    follow_all();
}

// Call with the mutex held. The queued call takes the mutex itself later, so running it directly
// here would deadlock.
void RunControl::follow_all()
{
    for (const Child &child : std::as_const(children)) {
        QProcess *process = child.process;
        QMetaObject::invokeMethod(
            process,
            [this, process] {
                // On the child's own thread, which alone clears its record.
                std::function<void()> follow;
                {
                    QMutexLocker lock(&mutex);
                    for (const Child &recorded : std::as_const(children)) {
                        if (recorded.process == process)
                            follow = recorded.follow;
                    }
                }
                // Called after the lock is released, so `follow` may use locking methods of this
                // object.
                if (follow)
                    follow();
            },
            Qt::QueuedConnection);
    }
}

void RunControl::attach(QProcess *process, std::function<void()> follow)
{
    QMutexLocker lock(&mutex);
    children.append({process, std::move(follow)});
}

void RunControl::detach(QProcess *process)
{
    QMutexLocker lock(&mutex);
    children.removeIf([process](const Child &child) { return child.process == process; });
}

void RunControl::wait_while_paused()
{
    QMutexLocker lock(&mutex);
    // Tested again after each wake-up, as a new pause may have come first.
    while (is_paused && !is_cancelled)
        unpaused.wait(&mutex);
}

bool RunControl::hold()
{
    QMutexLocker lock(&mutex);
    if (is_cancelled)
        return false;
    // If already paused, the children were told then.
    if (!is_paused.exchange(true))
        follow_all();
    return true;
}
