// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

// A thread of an object's own for work that must not hold up the object's thread (the
// UI thread), and the way back. Work runs on the thread in the order it was given,
// each piece to its end; its answers run on the owner's thread, and are dropped when a
// cancel() came after the work was given. Made, called and destroyed on the owner's
// thread; answer() may be called from the work.
class BackgroundThread : public QObject
{
public:
    explicit BackgroundThread(const QString &name, QObject *owner);
    // Ends the thread once the work given has been done, its answers dropped.
    ~BackgroundThread() override;

    // The object that lives on the thread: the parent (and connection context) of
    // objects the work makes there, which are deleted with the thread.
    QObject *worker() const { return on_thread; }

    // The number of the present round; raised by cancel().
    int round() const { return current.load(); }
    // Runs `work` on the thread, after the work given before.
    void run(std::function<void()> work);
    // Runs `done` on the owner's thread, unless a cancel() has come since round `from`.
    void answer(int from, std::function<void()> done);
    // Drops the answers to every piece of work given so far; returns the new round.
    int cancel();

private:
    QThread thread;
    QObject *on_thread;
    std::atomic<int> current{0};
};
