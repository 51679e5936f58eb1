// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class BatchDesktop;
class EndOfBatch;
class QCheckBox;
class QComboBox;

// A batch through the night, below the batch's buttons: "Pause when the battery is
// low" (on at every start) and "When done:" with what to do once the batch has ended
// by itself (EndOfBatch; "Do nothing" at every start). Neither is ever stored, and
// both may be changed while a batch runs.
class PowerPanel : public QWidget
{
    Q_OBJECT

public:
    // `desktop` tells what the system allows and does it.
    PowerPanel(BatchDesktop *desktop, QWidget *parent);

    QCheckBox *battery_pause_check = nullptr;
    QComboBox *when_done_combo = nullptr;
    EndOfBatch *end_of_batch = nullptr;
};
