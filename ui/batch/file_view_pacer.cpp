// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/file_view_pacer.h"

#include "ui/batch/running_file.h"

FileViewPacer::FileViewPacer(const RunningFile &file, std::function<void()> show)
    : file(file), show(std::move(show)), pacer(refresh_ms, [this] { shown(); })
{
    second.setSingleShot(true);
    // A whole second shows what waits with it, and the next change waits its interval.
    QObject::connect(&second, &QTimer::timeout, [this] { now(); });
}

void FileViewPacer::soon()
{
    pacer.request();
}

void FileViewPacer::now()
{
    pacer.request();
    pacer.flush();
}

void FileViewPacer::shown()
{
    show();
    tick();
}

void FileViewPacer::tick()
{
    if (!file.counting())
        return;
    // A few milliseconds past the second, so that a timer that fires a little early
    // or late still finds the new second there.
    second.start(int(1000 - file.elapsed_ms() % 1000) + 5);
}
