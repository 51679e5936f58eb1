// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/power_state.h"

#include <QObject>

#include <memory>

// Watches the power source and tells when it changes: UPower's daemon and its display
// device on the system bus (org.freedesktop.UPower), or on Windows the system's power
// status, read again at each power broadcast message and once a minute. Without UPower,
// without a battery or without a system bus the state stays on mains and nothing is
// reported. Every D-Bus call is asynchronous: nothing here waits.
// Lives on, and is called from, the UI thread.
class PowerSource : public QObject
{
    Q_OBJECT

public:
    explicit PowerSource(QObject *parent = nullptr);
    ~PowerSource() override;

    // Starts watching; the first state arrives with changed() once it has been read.
    void start();

    PowerState state() const { return current; }

    // Windows: the system's power status now, as from_windows() reads it; on other
    // systems a state on mains.
    static PowerState read_windows_status();

signals:
    // The state is another one now.
    void changed(const PowerState &state);
    // A state has been read, the same as before or not.
    void state_read(const PowerState &state);

private:
    class Watch;

    void set_state(const PowerState &state);

    PowerState current;
    std::unique_ptr<Watch> watch;
};
