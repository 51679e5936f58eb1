// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/status_line.h"

#include "ui/batch/when_done.h"

// Builds the status line's words and remembers the files last announced, for paused_text() to
// name. files_running() stores and returns its line, but text() changes only through set().
StatusLine::StatusLine() : current(tr("Ready")) {}

void StatusLine::batch_started()
{
    job = 0;
    count = 1;
    running = current;
}

QString StatusLine::files_running(int running_count, int first, int total_jobs, const QString &first_name)
{
    job = first;
    count = running_count;
    total = total_jobs;
    file = first_name;
    // The name goes in last: an arg() after it would replace a "%1" within the name.
    running = count > 1 ? tr("Encoding %n files, from file %1/%2: %3", nullptr, count).arg(first).arg(total).arg(file)
                        : tr("Encoding file %1/%2: %3").arg(first).arg(total).arg(file);
    return running;
}

QString StatusLine::paused_text(const BatteryPause &battery) const
{
    if (battery.reason() == PauseReason::battery)
        return WhenDone::battery_pause_text(battery.power().percentage);
    // Still 0 when the batch is paused before its first file.
    if (job <= 0)
        return tr("Paused");
    if (count > 1)
        return tr("Paused: %n files, from file %1/%2: %3", nullptr, count).arg(job).arg(total).arg(file);
    return tr("Paused: file %1/%2: %3").arg(job).arg(total).arg(file);
}

QString StatusLine::ended_text()
{
    return tr("Encoding complete!");
}
