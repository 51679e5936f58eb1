// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/end_notice.h"
#include "desktop/launcher_entry.h"
#include "desktop/power_actions.h"
#include "desktop/power_source.h"
#include "desktop/sleep_inhibitor.h"
#include "desktop/taskbar_progress.h"

#include <QObject>
#include <QString>

// What the desktop is told while a batch runs: the computer is kept awake from the
// start to the end, the dock or task bar shows the batch's progress and the files
// left, and a notice tells the window's counts when the batch ends unseen. On Windows
// the window's taskbar button shows the same progress: paused while the batch is, red
// at the end when files failed until the user has seen the outcome, else cleared at
// the end. It watches the power source and knows what the system lets the
// application do to the computer when the batch is done. The window calls one hook per
// moment of its batch; everything here returns at once.
// Lives on, and is called from, the UI thread.
class BatchDesktop : public QObject
{
    Q_OBJECT

public:
    // `app_name` is shown to the desktop as the holder and sender ("Tarnwhistle");
    // `app_id` names the desktop entry ("org.brackenmoor.Tarnwhistle").
    BatchDesktop(const QString &app_name, const QString &app_id, QObject *parent = nullptr);
    // A batch still running (the application quits without closing the window) is
    // taken off the dock; the computer may sleep again.
    ~BatchDesktop() override;

    SleepInhibitor *sleep_inhibitor() { return &inhibitor; }
    LauncherEntry *launcher_entry() { return &launcher; }
    TaskbarProgress *taskbar_progress() { return &taskbar; }
    // Watched from the start; its first state comes once it has been read.
    PowerSource *power_source() { return &power; }
    // Asked at the start what the system allows.
    PowerActions *power_actions() { return &actions; }

    // The native handle of the window whose taskbar button shows the progress.
    void set_window(std::function<quintptr()> handle) { taskbar.set_window(std::move(handle)); }

    void batch_started(int total);
    void job_started(int current);
    void job_complete(int completed);
    // While paused the computer may sleep; resuming keeps it awake again.
    void batch_paused();
    void batch_resumed();
    // The batch has paused itself until the user acts, for the reason `why` (its status
    // line): as batch_paused(), and a notice with that reason when the window is not
    // `seen` (as at the end of a batch).
    void batch_held(bool seen, const QString &why);
    // The window is being closed during the batch: let the computer sleep at once and
    // send no notice for this batch.
    void window_closing();
    // `seen`: the window was the active window, so no notice is needed. `counts`: how
    // the batch's files ended, for the notice.
    void batch_ended(bool seen, const EndNotice::Counts &counts);
    // The user has seen how the batch ended (closed the window's "Complete" box).
    void outcome_seen();
    // The batch paused itself because the battery is low: a notice says `status`, the
    // status line's words, once for each such pause.
    void battery_paused(const QString &status);
    // Suspends or powers off the computer now, after letting go of whatever keeps it
    // awake (the login manager would refuse to suspend while this application blocks
    // it). A refusal is told in the log.
    void end_action(PowerActions::Action action);

    // The batch's share done (0 to 1), weighed by the files' lengths: from now on the
    // dock shows it instead of the files' count with the running one's share.
    void batch_progress(double fraction);

public slots:
    // How far the running job is (duration_ms is -1 while unknown). A report for a job
    // other than the running one is ignored.
    void job_progress(int current, qint64 position_ms, qint64 duration_ms);

signals:
    // A line for the window's log.
    void log_line(const QString &text);

private:
    QString awake_reason() const;
    // How far the whole batch is, 0 to 1, with the running file's share.
    double batch_fraction() const;
    void show_progress();

    const QString app_name;
    const QString app_id;
    SleepInhibitor inhibitor;
    LauncherEntry launcher;
    TaskbarProgress taskbar;
    PowerSource power;
    PowerActions actions;

    bool in_batch = false;
    bool closing = false;
    bool held = false;
    bool warned = false;
    int total = 0;
    int running = 0;
    int completed = 0;
    // The running job's share done, 0 to 1.
    double fraction = 0;
    // The weighed share of the batch, or -1 while none has been given.
    double weighted = -1;
};
