// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progress/progress_panel.h"

#include "ui/batch/batch_estimate.h"
#include "ui/batch/file_progress.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/plain_bar.h"
#include "ui/widgets/widget_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The name a time label is read by while it shows nothing.
const char *const name_while_empty = "name_while_empty";

void name_while_empty_is(QLabel *label, const QString &name)
{
    label->setProperty(name_while_empty, name);
    ProgressPanel::show_time(label, label->text());
}

} // namespace

ProgressPanel::ProgressPanel(QWidget *parent) : QGroupBox(tr("Progress"), parent)
{
    auto *layout = new QVBoxLayout(this);
    progress_bar = new PlainBar(this);
    progress_bar->setObjectName(QStringLiteral("progress_bar"));
    progress_bar->setAccessibleName(tr("Batch progress"));
    progress_bar->setAccessibleDescription(batch_bar_description());
    batch_time_label = new QLabel(this);
    batch_time_label->setObjectName(QStringLiteral("batch_time_label"));
    batch_time_label->setTextFormat(Qt::PlainText);
    // Fixed in size, as the file's line is: a new text each second repaints the label
    // alone.
    fix_size_for(batch_time_label, {BatchEstimate::running_text(359999000), BatchEstimate::running_text(-1),
                                    BatchEstimate::finished_text(359999000)});
    batch_time_label->setToolTip(tr("About how long the whole batch still needs: each file weighed by its "
                                    "length (by its size until FFmpeg has read it), at the pace of the files "
                                    "converted so far. Paused time does not count."));
    // A screen reader reads the label's own changing text; what it means is its
    // description.
    batch_time_label->setAccessibleDescription(batch_time_label->toolTip());
    name_while_empty_is(batch_time_label, tr("Time left in the batch, shown while a batch runs"));
    status_label = new ElidedLabel(this);
    status_label->setObjectName(QStringLiteral("status_label"));
    // Shows file names: never taken for markup, whatever their characters.
    status_label->setTextFormat(Qt::PlainText);
    // A large batch writes thousands of lines: a plain-text box keeps appending cheap.
    log_text = new QPlainTextEdit(this);
    log_text->setObjectName(QStringLiteral("log_text"));
    log_text->setReadOnly(true);
    log_text->setMaximumHeight(100);
    log_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log_text->setAccessibleName(tr("Log"));
    log_text->setAccessibleDescription(tr("What happened to each file of the batch"));
    // The running file's own bar, with its percentage and times in words beside it.
    file_progress_bar = new PlainBar(this);
    file_progress_bar->setObjectName(QStringLiteral("file_progress_bar"));
    file_progress_bar->setRange(0, FileProgress::bar_steps);
    file_progress_bar->setValue(0);
    // The text beside the bar says the percentage; the bar's own would say "0%" also
    // while the file's length is unknown.
    file_progress_bar->setTextVisible(false);
    file_progress_label = new QLabel(this);
    file_progress_label->setObjectName(QStringLiteral("file_progress_label"));
    file_progress_label->setTextFormat(Qt::PlainText);
    // Wide enough for its longest text and fixed in size: the bar beside it keeps its
    // width, and a new text repaints the label without laying out the window again.
    fix_size_for(file_progress_label, FileProgress::longest_texts() + QStringList{tr("Skipped")});
    const QString file_tip = tr("How far the file being converted has got, how long it has taken so far and "
                                "about how long it still needs: mostly at the pace of the last half minute, "
                                "blended with the whole file's. A file runs as long as it needs; only an FFmpeg "
                                "that has made no progress for an hour is stopped.");
    file_progress_bar->setToolTip(file_tip);
    file_progress_label->setToolTip(file_tip);
    file_progress_bar->setAccessibleName(tr("Progress of the current file"));
    file_progress_bar->setAccessibleDescription(file_tip);
    file_progress_label->setAccessibleDescription(file_tip);
    name_while_empty_is(file_progress_label, tr("Time of the current file, shown while a file converts"));
    auto *file_row = new QHBoxLayout;
    file_row->addWidget(file_progress_bar, 1);
    file_row->addWidget(file_progress_label);
    auto *batch_row = new QHBoxLayout;
    batch_row->addWidget(progress_bar, 1);
    batch_row->addWidget(batch_time_label);
    layout->addLayout(batch_row);
    layout->addLayout(file_row);
    layout->addWidget(status_label);
    layout->addWidget(log_text);
}

void ProgressPanel::show_time(QLabel *label, const QString &text)
{
    label->setText(text);
    const QString name = text.isEmpty() ? label->property(name_while_empty).toString() : QString();
    // Each change of the name is an event for screen readers: only a real one.
    if (label->accessibleName() != name)
        label->setAccessibleName(name);
}

QString ProgressPanel::batch_bar_description()
{
    return tr("How many files of the batch have been dealt with");
}
