// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QtGlobal>

// What powers the computer: mains or its battery, the battery's level and whether the
// system counts that level as low.
struct PowerState {
    PowerState() = default;
    PowerState(bool on_battery, bool low, int percentage) : on_battery(on_battery), low(low), percentage(percentage)
    {
    }

    // True while the computer runs on its battery; false on mains, without a battery
    // and while nothing is known.
    bool on_battery = false;
    // True while the system warns that the battery is low, or worse.
    bool low = false;
    // The battery's level, 0 to 100; -1 while it is not known.
    int percentage = -1;

    // On battery at the system's low level: a batch should pause.
    bool battery_low() const { return on_battery && low; }

    bool operator==(const PowerState &other) const
    {
        return on_battery == other.on_battery && low == other.low && percentage == other.percentage;
    }
    bool operator!=(const PowerState &other) const { return !(*this == other); }

    // From UPower: the daemon's OnBattery and its display device's Type (2: a battery),
    // IsPresent, Percentage and WarningLevel (3 low, 4 critical, 5 action). A display
    // device that is no present battery leaves the state as on mains.
    static PowerState from_upower(bool on_battery, uint type, bool is_present, double percentage,
                                  uint warning_level);
    // From Windows' SYSTEM_POWER_STATUS: ACLineStatus (0 offline, 1 online, 255
    // unknown), BatteryFlag (bit 2 low, bit 4 critical, 128 no battery, 255 unknown)
    // and BatteryLifePercent (255 unknown).
    static PowerState from_windows(quint8 ac_line_status, quint8 battery_flag, quint8 battery_life_percent);
};

Q_DECLARE_METATYPE(PowerState)
