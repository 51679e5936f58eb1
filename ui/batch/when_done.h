// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/power_actions.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

// What happens once a batch has ended by itself: the choice of the "When done:" box,
// for one run of the application (never stored), and its texts. Pure: nothing here
// acts.
class WhenDone
{
    Q_DECLARE_TR_FUNCTIONS(WhenDone)

public:
    enum class Choice { nothing, quit, suspend, power_off };

    // How long the countdown gives anyone to stop the action.
    static constexpr int countdown_seconds = 60;

    // The choices offered, in the box's order: always "Do nothing" and "Quit
    // Tarnwhistle", then "Suspend" and "Power off" where the system allows them.
    static QList<Choice> offered(bool can_suspend, bool can_power_off);
    // Its entry in the box.
    static QString choice_text(Choice choice);

    // The system's action for a choice, none for "Do nothing" and "Quit".
    static std::optional<PowerActions::Action> system_action(Choice choice);
    // Whether the batch's log is written to a file first: for the choices after which
    // the window is gone ("Quit", "Power off"); "Suspend" keeps the window.
    static bool keeps_log_file(Choice choice);

    // "Tarnwhistle will power off the computer in 60 seconds." and its like.
    static QString countdown_text(Choice choice, int seconds_left);
    // "Power Off Now", "Suspend Now", "Quit Now".
    static QString now_text(Choice choice);
    // The line under the countdown that names the log file, or says why it is not there.
    static QString log_file_text(const QString &path, const QString &error);

    // The status line while the batch is paused for a low battery at `percentage`
    // (-1: unknown): "Paused: the battery is low (9 %). Connect the power to go on."
    static QString battery_pause_text(int percentage);
};
