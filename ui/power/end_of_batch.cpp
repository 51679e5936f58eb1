// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/power/end_of_batch.h"

#include "desktop/batch_desktop.h"
#include "engine/common/app_identity.h"
#include "engine/results/batch_log.h"
#include "ui/power/countdown_box.h"

#include <QComboBox>
#include <QDateTime>
#include <QTimer>
#include <QWidget>

// Turns the entry picked in the combo box into what follows a finished batch. The pick is read
// once when the batch ends; for anything but "Do nothing" a countdown box opens without blocking,
// and its finished signal later leads to act() or to the cancelled path. The callback is copied
// along these steps, and the guarded box pointer tells cancel() whether a countdown is still
// there.
EndOfBatch::EndOfBatch(QComboBox *combo, BatchDesktop *desktop, QObject *parent)
    : QObject(parent), combo(combo), desktop(desktop)
{
    fill();
    connect(desktop->power_actions(), &PowerActions::allowed_changed, this, &EndOfBatch::fill);
}

WhenDone::Choice EndOfBatch::choice() const
{
    const QVariant data = combo->currentData();
    // An empty combo has no current data, as on the first fill(), and counts as "Do nothing".
    return data.isValid() ? WhenDone::Choice(data.toInt()) : WhenDone::Choice::nothing;
}

void EndOfBatch::fill()
{
    // Read before clear(), which drops the current entry and with it the choice.
    const WhenDone::Choice kept = choice();
    const PowerActions *actions = desktop->power_actions();
    const QList<WhenDone::Choice> offered = WhenDone::offered(actions->allowed(PowerActions::Action::suspend),
                                                              actions->allowed(PowerActions::Action::power_off));
    combo->clear();
    for (WhenDone::Choice each : offered)
        combo->addItem(WhenDone::choice_text(each), int(each));
    // A choice no longer allowed falls back to "Do nothing".
    combo->setCurrentIndex(qMax(0, combo->findData(int(kept))));
}

void EndOfBatch::batch_ended(const QList<EncodingJob> &jobs, const QStringList &log_lines,
                             std::function<void()> then)
{
    const WhenDone::Choice chosen = choice();
    if (chosen == WhenDone::Choice::nothing) {
        then();
        return;
    }
    QString note;
    if (WhenDone::keeps_log_file(chosen)) {
        // Written before the box opens, so the box can show the note; the file therefore stays
        // even if the countdown is cancelled.
        const BatchLogFile file = write_batch_log(
            batch_log_folder(jobs), batch_log_name(APP_NAME, QDateTime::currentDateTime()), log_lines);
        note = WhenDone::log_file_text(file.path, file.error);
        emit log_line(note);
    }
    box = new CountdownBox(chosen, countdown_seconds, note, combo->window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The choice is captured by value, so a refill of the combo during the countdown does not
    // change what happens at its end.
    connect(box, &QDialog::finished, this, [this, chosen, then](int result) {
        if (result == QDialog::Accepted) {
            act(chosen, then);
        } else {
            emit log_line(tr("%1 when done: cancelled.").arg(WhenDone::choice_text(chosen)));
            QTimer::singleShot(0, this, then);
        }
    });
    box->open();
}

void EndOfBatch::cancel()
{
    if (!box)
        return;
    // Must come before reject(), whose finished signal would otherwise log a cancellation and
    // schedule the callback.
    box->disconnect(this);
    box->reject();
}

void EndOfBatch::act(WhenDone::Choice chosen, const std::function<void()> &then)
{
    // "Quit" has no system action, so it skips this block and the callback never runs.
    if (const auto action = WhenDone::system_action(chosen)) {
        emit log_line(*action == PowerActions::Action::suspend ? tr("Suspending the computer.")
                                                               : tr("Powering off the computer."));
        desktop->end_action(*action);
        QTimer::singleShot(0, this, then);
        return;
    }
    // "Quit": the window closes as closing it does, once the box has gone.
    QTimer::singleShot(0, combo->window(), &QWidget::close);
}
