// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/run_clock.h"

// Adds up the stretches between resumes and pauses: pause() banks the current one, and an invalid
// timer, not a flag, marks the clock as stopped.
void RunClock::start()
{
    banked_ms = 0;
    since_resumed.start();
}

void RunClock::pause()
{
    if (!is_running())
        return;
    banked_ms += since_resumed.elapsed();
    since_resumed.invalidate();
}

void RunClock::resume()
{
    if (is_running())
        return;
    since_resumed.start();
}

qint64 RunClock::elapsed_ms() const
{
    return banked_ms + (is_running() ? since_resumed.elapsed() : 0);
}
