// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/power_state.h"

#include <cmath>

namespace {

// UPower's device kinds and warning levels that matter here.
constexpr uint upower_battery = 2;
constexpr uint upower_warning_low = 3;

// Windows' BatteryFlag bits.
constexpr quint8 windows_battery_low = 2;
constexpr quint8 windows_battery_critical = 4;
constexpr quint8 windows_no_battery = 128;
constexpr quint8 windows_unknown = 255;

} // namespace

PowerState PowerState::from_upower(bool on_battery, uint type, bool is_present, double percentage,
                                   uint warning_level)
{
    PowerState state;
    if (type != upower_battery || !is_present)
        return state;
    state.on_battery = on_battery;
    // Low can be set on mains too; battery_low() combines both.
    state.low = warning_level >= upower_warning_low;
    // NaN or infinity keeps -1; 57.6 becomes 58 and 104.2 becomes 100.
    if (std::isfinite(percentage))
        state.percentage = int(std::lround(qBound(0.0, percentage, 100.0)));
    return state;
}

PowerState PowerState::from_windows(quint8 ac_line_status, quint8 battery_flag, quint8 battery_life_percent)
{
    PowerState state;
    // Must precede the bit tests: 255 has the low and critical bits set as well and would read as
    // a low battery.
    if (battery_flag == windows_unknown || (battery_flag & windows_no_battery))
        return state;
    // Only 0 counts as battery, so an unknown 255 is taken as mains.
    state.on_battery = ac_line_status == 0;
    state.low = (battery_flag & (windows_battery_low | windows_battery_critical)) != 0;
    // The unknown value 255 fails this test and leaves -1.
    if (battery_life_percent <= 100)
        state.percentage = battery_life_percent;
    return state;
}
