// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/worker/run_control.h"

#include <QProcess>

void RunControl::cancel()
{
    is_cancelled = true;
    const std::lock_guard lock(mutex);
    // A batch held between two files ends at once.
    unpaused.notify_all();
    for (const Child &child : std::as_const(children)) {
        QProcess *process = child.process;
        QMetaObject::invokeMethod(process, [process] { process->kill(); }, Qt::QueuedConnection);
    }
    children.clear();
}

void RunControl::set_paused(bool paused)
{
    const std::lock_guard lock(mutex);
    if (is_paused.exchange(paused) == paused)
        return;
    if (!paused)
        unpaused.notify_all();
    follow_all();
}

void RunControl::follow_all()
{
    for (const Child &child : std::as_const(children)) {
        // The call runs on the child's own thread while the child lives: a call still
        // queued when it is destroyed is dropped with it.
        QMetaObject::invokeMethod(child.process, [follow = child.follow] { follow(); }, Qt::QueuedConnection);
    }
}

void RunControl::attach(QProcess *process, std::function<void()> follow)
{
    const std::lock_guard lock(mutex);
    children.append({process, std::move(follow)});
}

void RunControl::detach(QProcess *process)
{
    const std::lock_guard lock(mutex);
    children.removeIf([process](const Child &child) { return child.process == process; });
}

void RunControl::wait_while_paused()
{
    std::unique_lock lock(mutex);
    unpaused.wait(lock, [this] { return !is_paused || is_cancelled; });
}

bool RunControl::hold()
{
    const std::lock_guard lock(mutex);
    if (is_cancelled)
        return false;
    if (!is_paused.exchange(true))
        follow_all();
    return true;
}
