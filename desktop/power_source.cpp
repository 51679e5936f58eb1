// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/power_source.h"

#include <QTimer>

#if defined(Q_OS_WIN)
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>
#endif

#if TARNWHISTLE_DBUS
#include "desktop/upower_watch.h"
#endif

// Turns the platform's power readings into one remembered state and tells listeners about it.
// start() creates the Watch picked at compile time: UPower over D-Bus, the Windows power status,
// or an empty one that never reads. Readings from a Watch come back through set_state(), which
// passes on each one but stores and signals as a change only a state that differs from the last.
PowerState PowerSource::read_windows_status()
{
#if defined(Q_OS_WIN)
    SYSTEM_POWER_STATUS status = {};
    // A failed query gives the default state: on mains, level -1.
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
        // The application object may already be gone at shutdown, and the filter with it.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    void start()
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installNativeEventFilter(this);
        poll.start(60000);
        read();
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        // Reads from the event loop, once this filter has returned.
        if (msg->message == WM_POWERBROADCAST && msg->wParam == PBT_APMPOWERSTATUSCHANGE)
            QTimer::singleShot(0, source, [this] { read(); });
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

// Defined here because unique_ptr needs the complete Watch to delete it.
PowerSource::~PowerSource() = default;

void PowerSource::start()
{
    if (watch)
        return;
    watch = std::make_unique<Watch>(this);
    // On Windows the first reading happens inside this call, so changed() can fire before start()
    // returns.
    watch->start();
}

void PowerSource::set_state(const PowerState &state)
{
    // Sent before current is updated: a directly connected slot that calls state() still gets the
    // previous one.
    emit state_read(state);
    // A first reading equal to the default state therefore emits no changed().
    if (state == current)
        return;
    current = state;
    emit changed(current);
}
