// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/job/encoding_job.h"
#include "engine/files/output_check.h"

#include <QList>
#include <QString>

class BatchOutcome;
class QMessageBox;
class QPushButton;
class QWidget;

// The boxes a batch puts up in its window. Their texts belong to the window.

// The question asked when the window is closed during a batch, not yet shown and
// deleted once closed. "Keep Converting" is its default and escape button, so that
// Return or Escape never end the batch; `stop` is set to its "Stop and Close" button.
QMessageBox *make_close_question(QWidget *parent, QPushButton *&stop);

// The "Complete" box at the end of a batch with the outcome's counts and first
// failures; returns once the user has closed it.
void show_outcome_box(QWidget *parent, const BatchOutcome &outcome);

// The box before a batch starts that names its files that cannot be written as
// planned, with why: "Go On Without Them" starts the batch, and those files are not
// run; "Go Back" (the default and escape button) starts nothing. True to go on.
bool ask_to_go_on_without(QWidget *parent, const QList<EncodingJob> &jobs, const QList<OutputProblem> &problems);

// The log's line at start-up when FFmpeg cannot be found.
QString missing_ffmpeg_notice();
