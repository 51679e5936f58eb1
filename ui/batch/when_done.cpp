// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/when_done.h"

// Says what can happen once a batch is done and gives the words for it. offered() lists the
// choices this system allows, system_action() maps one to a power action where it needs one, and
// the text methods word its countdown and its button. Doing nothing has neither countdown nor
// "now" text, so those two return an empty string for it. The log and battery messages stand apart
// from the choice.
QList<WhenDone::Choice> WhenDone::offered(bool can_suspend, bool can_power_off)
{
    QList<Choice> choices{Choice::nothing, Choice::quit};
    if (can_suspend)
        choices.append(Choice::suspend);
    if (can_power_off)
        choices.append(Choice::power_off);
    return choices;
}

QString WhenDone::choice_text(Choice choice)
{
    switch (choice) {
    case Choice::nothing:
        return tr("Do nothing");
    case Choice::quit:
        return tr("Quit Tarnwhistle");
    case Choice::suspend:
        return tr("Suspend");
    case Choice::power_off:
        return tr("Power off");
    }
    return {};
}

std::optional<PowerActions::Action> WhenDone::system_action(Choice choice)
{
    switch (choice) {
    case Choice::suspend:
        return PowerActions::Action::suspend;
    case Choice::power_off:
        return PowerActions::Action::power_off;
    // Neither needs the system to act, so the caller gets no action and must check for that before
    // using the result.
    case Choice::nothing:
    case Choice::quit:
        break;
    }
    return std::nullopt;
}

bool WhenDone::keeps_log_file(Choice choice)
{
    // These two end the program; after a suspend or no action it is still there.
    return choice == Choice::quit || choice == Choice::power_off;
}

QString WhenDone::countdown_text(Choice choice, int seconds)
{
    // English has no plural forms of its own: the one second is a text of its own.
    switch (choice) {
    case Choice::power_off:
        // Only exactly 1 takes this text; 0 goes with the plural and reads "in 0 seconds".
        return seconds == 1 ? tr("Tarnwhistle will power off the computer in 1 second.")
                            : tr("Tarnwhistle will power off the computer in %n seconds.", nullptr, seconds);
    case Choice::suspend:
        return seconds == 1 ? tr("Tarnwhistle will suspend the computer in 1 second.")
                            : tr("Tarnwhistle will suspend the computer in %n seconds.", nullptr, seconds);
    case Choice::quit:
        return seconds == 1 ? tr("Tarnwhistle will quit in 1 second.")
                            : tr("Tarnwhistle will quit in %n seconds.", nullptr, seconds);
    case Choice::nothing:
        break;
    }
    return {};
}

QString WhenDone::now_text(Choice choice)
{
    switch (choice) {
    case Choice::power_off:
        return tr("Power Off Now");
    case Choice::suspend:
        return tr("Suspend Now");
    case Choice::quit:
        return tr("Quit Now");
    case Choice::nothing:
        break;
    }
    return {};
}

QString WhenDone::log_file_text(const QString &path, const QString &error)
{
    // An empty error is what marks the save as successful.
    if (error.isEmpty())
        return tr("The batch's log has been saved as %1.").arg(path);
    // Both values go in with one call, so a "%2" within the path is not replaced by the error.
    return tr("The batch's log could not be saved as %1: %2").arg(path, error);
}

QString WhenDone::battery_pause_text(int percentage)
{
    // A negative percentage means the level is unknown, so the text leaves it out; 0 is a real
    // level and is shown.
    if (percentage < 0)
        return tr("Paused: the battery is low. Connect the power to go on.");
    // The second percent sign has no digit after it, so arg() leaves it in the text: 15 reads "(15
    // %)".
    return tr("Paused: the battery is low (%1 %). Connect the power to go on.").arg(percentage);
}
