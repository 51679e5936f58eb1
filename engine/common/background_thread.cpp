// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/common/background_thread.h"

BackgroundThread::BackgroundThread(const QString &name, QObject *owner) : QObject(owner), on_thread(new QObject)
{
    on_thread->moveToThread(&thread);
    connect(&thread, &QThread::finished, on_thread, &QObject::deleteLater);
    thread.setObjectName(name);
    thread.start();
}

// The thread ends after the work given before, which a raised round cuts short where
// it looks (a long search does).
BackgroundThread::~BackgroundThread()
{
    ++current;
    QThread *ending = &thread;
    QMetaObject::invokeMethod(on_thread, [ending] { ending->quit(); }, Qt::QueuedConnection);
    thread.wait();
}

void BackgroundThread::run(std::function<void()> work)
{
    QMetaObject::invokeMethod(on_thread, std::move(work), Qt::QueuedConnection);
}

void BackgroundThread::answer(int from, std::function<void()> done)
{
    QMetaObject::invokeMethod(
        this,
        [this, from, done = std::move(done)] {
            if (from == current.load())
                done();
        },
        Qt::QueuedConnection);
}

int BackgroundThread::cancel()
{
    return ++current;
}
