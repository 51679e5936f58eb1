// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/batch_desktop.h"

#include <algorithm>

// Turns the moments of a batch into calls on the sleep inhibitor, the launcher entry, the taskbar
// button and desktop notices. batch_started() resets the shared state, and the hooks after it
// change a few fields and call show_progress(), which works out the share anew and sends it to
// both displays. Pausing, resuming and ending also take or release the inhibitor. Once
// batch_ended() has cleared in_batch, late progress, pause and resume calls change nothing on
// screen.
BatchDesktop::BatchDesktop(const QString &app_name, const QString &app_id, QObject *parent)
    : QObject(parent), app_name(app_name), app_id(app_id), inhibitor(app_name), launcher(app_id)
{
    connect(&inhibitor, &SleepInhibitor::unavailable, this, [this] {
        // Once per batch, also when a resumed batch cannot keep it awake again.
        if (warned)
            return;
        warned = true;
        emit log_line(tr("Could not keep the computer awake: it may go to sleep during this batch. "
                         "To be safe, turn off automatic sleep in the power settings until it has finished."));
    });
    connect(&actions, &PowerActions::failed, this, [this](PowerActions::Action action, const QString &reason) {
        emit log_line(action == PowerActions::Action::suspend
                          ? tr("Could not suspend the computer: %1").arg(reason)
                          : tr("Could not power off the computer: %1").arg(reason));
    });
    power.start();
    actions.query();
}

BatchDesktop::~BatchDesktop()
{
    if (in_batch)
        launcher.hide();
}

QString BatchDesktop::awake_reason() const
{
    return total == 1 ? tr("Converting 1 file") : tr("Converting %n files", nullptr, total);
}

void BatchDesktop::batch_started(int files)
{
    in_batch = true;
    closing = false;
    warned = false;
    held = false;
    total = files;
    running = 0;
    completed = 0;
    fraction = 0;
    // Negative means no weighed share yet, so batch_fraction() counts files until batch_progress()
    // is called. Without this reset a new batch would start at the last one's share.
    weighted = -1;
    inhibitor.acquire(awake_reason());
    show_progress();
}

void BatchDesktop::job_started(int current)
{
    running = current;
    fraction = 0;
    show_progress();
}

void BatchDesktop::job_progress(int current, qint64 position_ms, qint64 duration_ms)
{
    // A late report for a job already counted in `completed` would add its share twice. The
    // duration check also keeps the division below from a zero or unknown (-1) length.
    if (!in_batch || current != running || current <= completed || duration_ms <= 0)
        return;
    fraction = std::clamp(double(position_ms) / double(duration_ms), 0.0, 1.0);
    show_progress();
}

void BatchDesktop::batch_progress(double done)
{
    if (!in_batch)
        return;
    weighted = std::clamp(done, 0.0, 1.0);
    show_progress();
}

void BatchDesktop::job_complete(int done)
{
    completed = done;
    fraction = 0;
    show_progress();
}

void BatchDesktop::batch_paused()
{
    if (!in_batch)
        return;
    held = true;
    inhibitor.release();
    show_progress();
}

void BatchDesktop::batch_held(bool seen, const QString &why)
{
    if (!in_batch)
        return;
    batch_paused();
    if (!seen && !closing)
        EndNotice::for_hold(why).send(app_name, app_id);
}

void BatchDesktop::batch_resumed()
{
    if (!in_batch)
        return;
    held = false;
    // After window_closing() the computer stays free to sleep, even if the batch is resumed while
    // it winds down.
    if (!closing)
        inhibitor.acquire(awake_reason());
    show_progress();
}

void BatchDesktop::window_closing()
{
    closing = true;
    inhibitor.release();
}

void BatchDesktop::batch_ended(bool seen, const EndNotice::Counts &counts)
{
    if (!in_batch)
        return;
    // Cleared first, so a second call returns at the check above and sends no second notice.
    in_batch = false;
    inhibitor.release();
    launcher.hide();
    // Red where the batch got to, so that someone who comes back to it sees from the
    // taskbar that files failed; the window being closed takes its button with it.
    if (counts.failed > 0 && !closing && total > 0) {
        // Called directly because show_progress() does nothing once in_batch is false. The
        // counters still hold the point the batch reached, and total > 0 keeps batch_fraction()
        // from dividing by zero.
        taskbar.show(batch_fraction(), TaskbarProgress::State::error);
        taskbar.flush();
    } else {
        taskbar.hide();
    }
    if (!seen && !closing)
        EndNotice::for_batch(counts).send(app_name, app_id);
}

void BatchDesktop::outcome_seen()
{
    // While a batch runs the button shows its progress, which a late call must not clear.
    if (!in_batch)
        taskbar.hide();
}

void BatchDesktop::battery_paused(const QString &status)
{
    EndNotice{tr("Conversion paused"), status}.send(app_name, app_id);
}

void BatchDesktop::end_action(PowerActions::Action action)
{
    inhibitor.release();
    actions.perform(action);
}

double BatchDesktop::batch_fraction() const
{
    // The window's share weighed by the files' lengths once it has told one; else
    // files done plus the running file's part.
    if (weighted >= 0)
        return weighted;
    // With 4 files, 1 completed and file 2 half done, this gives (1 + 0.5) / 4 = 0.375. After
    // job_complete(2), running is no longer above completed, so the share is 0 and the result 0.5.
    const double share = running > completed ? fraction : 0.0;
    return (completed + share) / total;
}

void BatchDesktop::show_progress()
{
    if (!in_batch || total <= 0)
        return;
    const double progress = batch_fraction();
    launcher.show(progress, total - completed);
    taskbar.show(progress, held ? TaskbarProgress::State::paused : TaskbarProgress::State::normal);
}
