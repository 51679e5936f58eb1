// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/status_line.h"

#include "ui/batch/when_done.h"

StatusLine::StatusLine() : current(tr("Ready")) {}

void StatusLine::batch_started()
{
    job = 0;
    running = current;
}

QString StatusLine::file_started(int current_job, int total_jobs, const QString &filename)
{
    job = current_job;
    total = total_jobs;
    file = filename;
    running = tr("Encoding file %1/%2: %3").arg(current_job).arg(total_jobs).arg(filename);
    return running;
}

QString StatusLine::paused_text(const BatteryPause &battery) const
{
    if (battery.reason() == BatteryPause::Reason::battery)
        return WhenDone::battery_pause_text(battery.power().percentage);
    if (job <= 0)
        return tr("Paused");
    return tr("Paused: file %1/%2: %3").arg(job).arg(total).arg(file);
}

QString StatusLine::ended_text()
{
    return tr("Encoding complete!");
}
