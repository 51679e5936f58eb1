// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

class PlainBar;
class QLabel;
class QPlainTextEdit;
class QProgressBar;

// "Progress": the batch's bar with its time beside it, the running file's bar with its
// line of percentage and times, the status line and the log. Layout only: what they
// show is set from outside.
class ProgressPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit ProgressPanel(QWidget *parent = nullptr);

    // What the batch bar shows, for screen readers, while no file converts.
    static QString batch_bar_description();
    // Shows `text` on one of the two time labels. A screen reader reads a time label by
    // its text, and an empty one by what it is for (not by its group's title).
    static void show_time(QLabel *label, const QString &text);

    PlainBar *progress_bar = nullptr;
    QLabel *batch_time_label = nullptr;
    QProgressBar *file_progress_bar = nullptr;
    QLabel *file_progress_label = nullptr;
    QLabel *status_label = nullptr;
    QPlainTextEdit *log_text = nullptr;
};
