// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

// What the system allows the application to do to the computer without asking anyone
// for a password, and doing it: suspend or power off.
//
// On Linux and the other freedesktop.org systems the login manager on the system bus
// (org.freedesktop.login1) answers CanSuspend and CanPowerOff, and only "yes" counts
// (a "challenge" would show a password prompt that nobody answers at night); the
// action is its Suspend(false) or PowerOff(false). On Windows the process must hold
// the shutdown privilege, and suspend must be available; the action is SetSuspendState
// or InitiateShutdownW with the reason "Application: Maintenance (Planned)".
// Every D-Bus call is asynchronous: nothing here waits.
// Lives on, and is called from, the UI thread.
class PowerActions : public QObject
{
    Q_OBJECT

public:
    enum class Action { suspend, power_off };
    Q_ENUM(Action)

    // One request as the system's call receives it: on Windows InitiateShutdownW's
    // flags and reason, or SetSuspendState's three flags; elsewhere the login manager's
    // one argument (interactive: false).
    struct Call {
        Action action = Action::suspend;
        QVariantList arguments;
    };
    // Takes a request in place of the system, after everything before the system's
    // call has been done (on Windows the shutdown privilege enabled).
    using Sink = std::function<void(const Call &call)>;

    explicit PowerActions(QObject *parent = nullptr);

    // Asks the system what is allowed; allowed_changed() follows each answer that
    // changes it (on Windows one, always). Until then, and without a login manager,
    // nothing is allowed.
    void query();
    bool allowed(Action action) const { return action == Action::suspend ? can_suspend : can_power_off; }

    // Asks the system to do `action` now, allowed or not; returns at once. A refusal
    // is told by failed().
    void perform(Action action);

    // Where requests go instead of the system.
    void set_sink(Sink replacement) { sink = std::move(replacement); }

    // The request perform() makes for `action` on this system.
    static Call call_for(Action action);

signals:
    void allowed_changed();
    // The system did not take the request; `reason` is its own words.
    void failed(PowerActions::Action action, const QString &reason);

private:
    // Tells allowed_changed() when this changes what is allowed.
    void set_allowed(Action action, bool yes);
    // The system's call; an empty string when it was taken, else the reason.
    QString call_system(const Call &call);

    bool can_suspend = false;
    bool can_power_off = false;
    Sink sink;
};
