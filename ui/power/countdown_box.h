// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/batch/when_done.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;

// The box that counts down to what was chosen for the batch's end, window-modal over
// its window: "Tarnwhistle will power off the computer in 60 seconds.", a second line
// that names the log file when one was written, "Cancel" (the default and Escape
// button) and "Power Off Now" (or "Suspend Now", "Quit Now"). It ends accepted at zero
// or by the "Now" button, rejected by "Cancel", Escape or closing it. Opened with
// open(); it counts from then on.
class CountdownBox : public QDialog
{
    Q_OBJECT

public:
    // `log_note`: the line about the log file, or empty for none.
    CountdownBox(WhenDone::Choice choice, int seconds, const QString &log_note, QWidget *parent);

    // The seconds still to go.
    int seconds_left() const { return left; }

    QLabel *text_label = nullptr;
    QLabel *log_label = nullptr;
    QPushButton *cancel_btn = nullptr;
    QPushButton *now_btn = nullptr;

public slots:
    void open() override;

private:
    void tick();
    void show_text();

    const WhenDone::Choice choice;
    int left;
    QTimer *timer = nullptr;
};
