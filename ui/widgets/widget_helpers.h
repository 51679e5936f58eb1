// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QMessageBox;
class QProgressBar;
class QSpinBox;
class QWidget;

// Small builders the window and its panels share.

// A fixed, non-editable choice list with its objectName.
QComboBox *choice_list(const QString &name, const QStringList &items, QWidget *parent);
QSpinBox *number_box(const QString &name, int minimum, int maximum, int value, QWidget *parent);
// A row of widgets; a null entry stands for the stretch at that place.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets);
// The label that names `control`, beside it in the same parent: its Alt+letter moves
// the focus to the control, and screen readers take the label as the control's name.
QLabel *label_for(const QString &text, QWidget *control);
// Makes the label as large as the largest of the texts it will show, and fixed: a new
// text repaints the label alone, without laying out the window again. It starts empty.
void fix_size_for(QLabel *label, const QStringList &texts);
// Selects the item with that text, if there is one.
void select_item(QComboBox *combo, const QString &text);
// A message box sizes itself by its main text and wraps its informative text to that
// width, which breaks each "name: reason" line of a batch's end in two. This makes the
// box as wide as the longest line of `text`, up to a limit.
void widen_for(QMessageBox &box, const QString &text);
// Sets a bar's value for the window's next paint. QProgressBar::setValue paints the bar
// at once, outside the window's own painting; with updates held back it only marks the
// bar for the next paint, where it joins whatever else has changed.
void set_value_for_next_paint(QProgressBar *bar, int value);
