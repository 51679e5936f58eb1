// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/common/update_pacer.h"

// A request either sends at once or starts one single-shot timer, whose timeout sends what is
// still pending.
UpdatePacer::UpdatePacer(int interval_ms, std::function<void()> send) : interval_ms(interval_ms), send(std::move(send))
{
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, [this] { flush(); });
}

void UpdatePacer::request()
{
    pending = true;
    if (later.isActive())
        return;
    // Before the first send a full interval counts as passed; with 100 ms, a request 30 ms after a
    // send waits 70.
    const qint64 waited = since_sent.isValid() ? since_sent.elapsed() : interval_ms;
    if (waited >= interval_ms)
        fire();
    else
        later.start(int(interval_ms - waited));
}

void UpdatePacer::flush()
{
    later.stop();
    if (pending)
        fire();
}

void UpdatePacer::restart()
{
    since_sent.start();
}

void UpdatePacer::fire()
{
    // Cleared before send(), so that a request made inside it is not lost.
    pending = false;
    since_sent.start();
    send();
}
