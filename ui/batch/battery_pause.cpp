// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/battery_pause.h"

// Each event updates the stored facts, and those that can call for a step end in next_step(),
// which also records that step in `why`. The caller must therefore carry out a returned pause or
// resume, since the same step is not returned again.
BatteryPause::Step BatteryPause::set_enabled(bool enable)
{
    on = enable;
    return next_step();
}

BatteryPause::Step BatteryPause::batch_started()
{
    running = true;
    why = PauseReason::none;
    overridden = false;
    return next_step();
}

void BatteryPause::batch_ended()
{
    running = false;
    why = PauseReason::none;
    overridden = false;
}

void BatteryPause::user_paused()
{
    if (running && why == PauseReason::none)
        why = PauseReason::user;
}

void BatteryPause::user_resumed()
{
    // Without this mark the next power report would pause the batch again at once; it must be read
    // before `why` is cleared below.
    if (why == PauseReason::battery && state.battery_low())
        overridden = true;
    why = PauseReason::none;
}

BatteryPause::Step BatteryPause::power_changed(const PowerState &now)
{
    state = now;
    if (!state.battery_low())
        overridden = false;
    return next_step();
}

BatteryPause::Step BatteryPause::next_step()
{
    if (!running)
        return Step::none;
    // Back on mains: only a pause of its own ends by itself, whatever the box says now.
    if (why == PauseReason::battery && !state.on_battery) {
        why = PauseReason::none;
        return Step::resume;
    }
    if (why == PauseReason::none && on && state.battery_low() && !overridden) {
        why = PauseReason::battery;
        return Step::pause;
    }
    return Step::none;
}
