// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/job/encoding_job.h"
#include "ui/batch/when_done.h"
#include "ui/power/countdown_box.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class BatchDesktop;
class QComboBox;

// What the window does once a batch has ended by itself, as the "When done:" box says:
// nothing, or a countdown box over the window and then quit, suspend or power off. The
// box offers "Suspend" and "Power off" only where the system allows them, and starts
// at "Do nothing" (never stored). Before "Quit" and "Power off" the batch's log is
// written to a file in the first job's output folder, which the countdown names.
// Lives on, and is called from, the UI thread.
class EndOfBatch : public QObject
{
    Q_OBJECT

public:
    // Fills `combo` and keeps it to what `desktop`'s power actions allow. The countdown
    // is modal over the combo's window, and "Quit" closes that window as closing does.
    EndOfBatch(QComboBox *combo, BatchDesktop *desktop, QObject *parent);

    WhenDone::Choice choice() const;

    // The batch of `jobs` has ended by itself (not by a cancel, nor with the window
    // being closed), and its log reads `log_lines`. `then` runs once the countdown is
    // over, unless the window is to close: at once for "Do nothing"; after "Cancel", or
    // once suspend or power off has been asked for (the computer may still be there
    // afterwards: it wakes up, or powering off was refused), from the event loop once
    // the box has gone.
    void batch_ended(const QList<EncodingJob> &jobs, const QStringList &log_lines, std::function<void()> then);

    // The window is being closed: a countdown still shown ends, and nothing follows it.
    void cancel();

    // The countdown box while it is shown, else null.
    CountdownBox *countdown() const { return box; }
    // Seconds the countdown runs; WhenDone::countdown_seconds unless a test says less.
    int countdown_seconds = WhenDone::countdown_seconds;

signals:
    // A line for the window's log.
    void log_line(const QString &text);

private:
    // The box's entries from what the system allows, keeping the choice where it can.
    void fill();
    void act(WhenDone::Choice chosen, const std::function<void()> &then);

    QComboBox *const combo;
    BatchDesktop *const desktop;
    QPointer<CountdownBox> box;
};
