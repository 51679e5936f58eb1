// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class QProcess;

// What other threads ask of a running batch (cancel, pause, resume) and the record of
// the children these act on (one per file running at once). This is where the batch's
// threads meet:
// - cancel(), set_paused(), cancelled() and paused() may be called from any thread;
//   they return at once.
// - attach(), detach(), wait_while_paused() and hold() are called by the threads that
//   run the batch's files, each of which owns the child it attaches.
// - A child is only ever touched from its own thread: a cancel posts the kill to it,
//   a pause or resume (and a hold) posts the call that brings it to the state asked
//   for last, so that pauses and resumes that overtake each other end where the user
//   left them. A record is cleared before its child is destroyed, so the child is
//   alive whenever a call is posted, and a call still queued when it is destroyed is
//   dropped with it.
// - The mutex guards the records and orders the pause flag against them and against
//   the wait between two files.
class RunControl
{
public:
    // Sets the cancel flag (never cleared), ends every lane's wait between two files,
    // kills every running child.
    void cancel();
    // Asks for the batch to be paused or to go on; every running child follows.
    void set_paused(bool paused);
    bool cancelled() const { return is_cancelled.load(); }
    bool paused() const { return is_paused.load(); }

    // Records a running child and what brings it to the pause state asked for
    // (`follow`, called on the child's thread, also by the running job itself).
    void attach(QProcess *process, std::function<void()> follow);
    // Clears the child's record, before the child is destroyed.
    void detach(QProcess *process);
    // Waits, without spinning, while the batch is paused and not cancelled (a lane
    // before its next file, or one that held the batch).
    void wait_while_paused();
    // Pauses the batch as it holds itself, every running child with it; false when it
    // has been cancelled.
    bool hold();

private:
    struct Child {
        QProcess *process;
        std::function<void()> follow;
    };
    // Posts to every recorded child the call that brings it to is_paused; under the
    // mutex.
    void follow_all();

    std::atomic<bool> is_cancelled{false};
    std::atomic<bool> is_paused{false};
    // The standard library's, whose waits thread checkers see as they are.
    std::mutex mutex;
    std::condition_variable unpaused;
    QList<Child> children;
};
