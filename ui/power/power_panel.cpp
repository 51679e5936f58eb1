// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/power/power_panel.h"

#include "ui/power/end_of_batch.h"
#include "ui/widgets/widget_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

// Lays out one row with the battery checkbox, a label and the "When done:" combo, and hands the
// combo to an EndOfBatch that fills it and acts on it. The checkbox is connected to nothing here:
// its state is there to be read through the public pointer.
PowerPanel::PowerPanel(BatchDesktop *desktop, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("power_panel"));
    battery_pause_check = new QCheckBox(tr("Pause when the battery is low"), this);
    battery_pause_check->setObjectName(QStringLiteral("battery_pause_check"));
    battery_pause_check->setChecked(true);
    battery_pause_check->setToolTip(
        tr("While the computer runs on its battery, pause the batch once the battery is low, before the file "
           "being converted is lost, and go on by itself when the power is connected again. On at every start."));
    // Taken from the tooltip, so it must follow setToolTip(); mouse users and screen readers then
    // get the same words.
    battery_pause_check->setAccessibleDescription(battery_pause_check->toolTip());

    when_done_combo = new QComboBox(this);
    when_done_combo->setObjectName(QStringLiteral("when_done_combo"));
    when_done_combo->setToolTip(
        tr("What Tarnwhistle does once the batch has ended by itself (not after \"Cancel\"), after a countdown "
           "that can be cancelled: for this run of Tarnwhistle only, never remembered. \"Suspend\" and "
           "\"Power off\" are offered where the system allows them without a password. Before \"Quit\" and "
           "\"Power off\" the batch's log is saved as a file in the output folder."));
    when_done_combo->setAccessibleDescription(when_done_combo->toolTip());
    // The label names the box for screen readers, as every setting's label does.
    QLabel *label = label_for(tr("When do&ne:"), when_done_combo);
    // Needs the combo to exist, as its constructor fills it at once. It asks for the combo's
    // window only when a batch ends, so the panel may be placed in its window after this.
    end_of_batch = new EndOfBatch(when_done_combo, desktop, this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 0, 0);
    layout->addWidget(battery_pause_check);
    layout->addSpacing(12);
    layout->addWidget(label);
    layout->addWidget(when_done_combo);
}
