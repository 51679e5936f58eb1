// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/power_source.h"

#include <QTimer>

#include <cmath>

#if defined(Q_OS_WIN)
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>
#endif

#if TARNWHISTLE_DBUS
#include "desktop/upower_watch.h"
#endif

namespace {

// UPower's device kinds and warning levels that matter here.
constexpr uint upower_battery = 2;
constexpr uint upower_warning_low = 3;

// Windows' BatteryFlag bits.
constexpr quint8 windows_battery_low = 2;
constexpr quint8 windows_battery_critical = 4;
constexpr quint8 windows_no_battery = 128;
// This value has every bit set, so it is compared as a whole and not tested as a bit.
constexpr quint8 windows_unknown = 255;


} // namespace

PowerState PowerState::from_upower(bool on_battery, uint type, bool is_present, double percentage,
                                   uint warning_level)
{
    PowerState state;
    if (type != upower_battery || !is_present)
        return state;
    state.on_battery = on_battery;
    // The levels rise with urgency, so 3, 4 and 5 all count as low.
    state.low = warning_level >= upower_warning_low;
    // A NaN or infinite level cannot be rounded to a meaningful number and leaves -1. Otherwise
    // 54.6 becomes 55 and 100.4 is cut to 100.
    if (std::isfinite(percentage))
        state.percentage = int(std::lround(qBound(0.0, percentage, 100.0)));
    return state;
}

PowerState PowerState::from_windows(quint8 ac_line_status, quint8 battery_flag, quint8 battery_life_percent)
{
    PowerState state;
    // Has to come before the bit tests: 255 also contains bits 2 and 4 and would read as a low
    // battery.
    if (battery_flag == windows_unknown || (battery_flag & windows_no_battery))
        return state;
    // Only 0 means battery; the unknown value 255 is treated like mains.
    state.on_battery = ac_line_status == 0;
    state.low = (battery_flag & (windows_battery_low | windows_battery_critical)) != 0;
    // The unknown level 255 fails this test and leaves -1.
    if (battery_life_percent <= 100)
        state.percentage = battery_life_percent;
    return state;
}

PowerState PowerSource::read_windows_status()
{
#if defined(Q_OS_WIN)
    SYSTEM_POWER_STATUS status = {};
    if (!GetSystemPowerStatus(&status))
        return {};
    return PowerState::from_windows(status.ACLineStatus, status.BatteryFlag, status.BatteryLifePercent);
#else
    return {};
#endif
}

#if TARNWHISTLE_DBUS

class PowerSource::Watch
{
public:
    explicit Watch(PowerSource *source) : upower([source](const PowerState &state) { source->set_state(state); })
    {
    }
    void start() { upower.start(); }

private:
    UPowerWatch upower;
};

#elif defined(Q_OS_WIN)

// The status is read again when the system broadcasts a change of it to the
// application's windows, and once a minute in case no window hears it.
class PowerSource::Watch : public QAbstractNativeEventFilter
{
public:
    explicit Watch(PowerSource *source) : source(source)
    {
        QObject::connect(&poll, &QTimer::timeout, source, [this] { read(); });
    }
    ~Watch() override
    {
        // The application object may already be gone if the source is destroyed late during exit.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    void start()
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installNativeEventFilter(this);
        poll.start(60000);
        // Reads at once, since the timer's first tick is a minute away; state_read() is therefore
        // emitted before start() returns.
        read();
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_POWERBROADCAST && msg->wParam == PBT_APMPOWERSTATUSCHANGE)
            QTimer::singleShot(0, source, [this] { read(); });
        // The message is only observed; returning true would keep it from the application's
        // windows.
        return false;
    }

private:
    void read() { source->set_state(PowerSource::read_windows_status()); }

    PowerSource *const source;
    QTimer poll;
};

#else

class PowerSource::Watch
{
public:
    explicit Watch(PowerSource *) {}
    void start() {}
};

#endif

PowerSource::PowerSource(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<PowerState>();
}

// Defined here because unique_ptr needs the complete Watch class to delete it, and the header only
// declares it.
PowerSource::~PowerSource() = default;

void PowerSource::start()
{
    if (watch)
        return;
    // Stored before it starts, so a slot that calls start() again during the first reading finds
    // it and returns.
    watch = std::make_unique<Watch>(this);
    watch->start();
}

void PowerSource::set_state(const PowerState &state)
{
    // Comes before the comparison, so slots of state_read() still get the previous state from
    // state().
    emit state_read(state);
    if (state == current)
        return;
    // Stored before changed() is emitted, so state() agrees with the signal. A first reading equal
    // to the default mains state emits no changed().
    current = state;
    emit changed(current);
}
