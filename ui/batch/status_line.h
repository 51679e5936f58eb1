// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/batch/battery_pause.h"

#include <QCoreApplication>
#include <QString>

// The batch's status line: what it says now, and its words for each moment of a batch
// ("Encoding file 2/5: talk.wav", "Encoding 4 files, from file 2/9: talk.wav",
// "Paused: file 2/5: talk.wav", "Encoding complete!"). It remembers the files last
// announced, so that a resume puts back the running files' line and a pause names them.
class StatusLine
{
    // Its texts are the batch's, as the controller's.
    Q_DECLARE_TR_FUNCTIONS(BatchController)

public:
    // "Ready".
    StatusLine();

    const QString &text() const { return current; }
    void set(const QString &text) { current = text; }

    // A batch starts: no file announced yet, and the line as it stands is the one a
    // resume before the first file puts back.
    void batch_started();
    // File `current` of `total` starts; the line while it runs.
    QString file_started(int current, int total, const QString &filename)
    {
        return files_running(1, current, total, filename);
    }
    // `count` files of `total` run, the first of them (the one started first) file
    // `first`; the line while they run.
    QString files_running(int count, int first, int total, const QString &first_name);
    // The line while the batch runs (not paused).
    const QString &running_text() const { return running; }
    // The line while paused: for the battery its level, else the file last announced.
    QString paused_text(const BatteryPause &battery) const;
    static QString ended_text();

private:
    QString current;
    // The file last announced (number 0 before the first).
    int job = 0;
    int count = 1;
    int total = 0;
    QString file;
    QString running;
};
