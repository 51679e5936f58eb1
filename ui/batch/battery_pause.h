// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/power_source.h"
#include "ui/batch/pause_reason.h"

// When a running batch pauses itself for a low battery and when it goes on by itself,
// as the power source changes: it pauses once the computer runs on its battery at the
// system's low level (when the user wants that), and resumes as soon as it is on mains
// again, but only a pause of its own. A batch the user paused stays paused; a battery
// pause the user ended by "Resume" is not taken again until the battery has been out
// of its low state. Pure: it only says what to do.
class BatteryPause
{
public:
    // What the batch should do now.
    enum class Step { none, pause, resume };

    // "Pause when the battery is low": on at every start.
    Step set_enabled(bool on);
    bool enabled() const { return on; }

    Step batch_started();
    void batch_ended();
    // The user pressed "Pause" or "Resume" (a battery pause ends as well).
    void user_paused();
    void user_resumed();
    Step power_changed(const PowerState &state);

    // Who paused the running batch, as far as the battery pause goes: none, the user or
    // the battery (never a hold, which the worker takes).
    PauseReason reason() const { return why; }
    const PowerState &power() const { return state; }

private:
    Step next_step();

    bool on = true;
    bool running = false;
    PauseReason why = PauseReason::none;
    // The user resumed a battery pause while the battery was still low.
    bool overridden = false;
    PowerState state;
};
