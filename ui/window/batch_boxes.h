// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

// The log's line at start-up when FFmpeg cannot be found.
QString missing_ffmpeg_notice();
