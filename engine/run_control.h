// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <functional>

class QProcess;

// What other threads ask of a running batch (cancel, pause, resume) and the record of
// the child these act on. This is where the batch's threads meet:
// - cancel(), set_paused(), cancelled() and paused() may be called from any thread;
//   they return at once.
// - attach(), detach(), wait_while_paused() and hold() are called only by the thread
//   that runs the batch, which owns the child.
// - The child is only ever touched from its own thread: a cancel posts the kill to
//   it, a pause or resume posts the call that brings it to the state asked for last,
//   so that pauses and resumes that overtake each other end where the user left them.
//   The record is cleared before the child is destroyed, so it is alive whenever a
//   call is posted, and a call still queued when it is destroyed is dropped with it.
// - The mutex guards the record and orders the pause flag against it and against the
//   wait between two jobs.
class RunControl
{
public:
    // Sets the cancel flag (never cleared), ends a wait between jobs, kills the child.
    void cancel();
    // Asks for the batch to be paused or to go on; the running child follows.
    void set_paused(bool paused);
    bool cancelled() const { return is_cancelled.load(); }
    bool paused() const { return is_paused.load(); }

    // Records the running child and what brings it to the pause state asked for
    // (`follow`, called on the child's thread, also by the running job itself).
    void attach(QProcess *process, std::function<void()> follow);
    // Clears the record, before the child is destroyed.
    void detach();
    // Waits, without spinning, while the batch is paused and not cancelled.
    void wait_while_paused();
    // Pauses the batch as it holds itself; false when it has been cancelled.
    bool hold();

private:
    std::atomic<bool> is_cancelled{false};
    std::atomic<bool> is_paused{false};
    QMutex mutex;
    QWaitCondition unpaused;
    QProcess *process = nullptr;
    std::function<void()> follow;
};
