// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/widget_helpers.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QSpacerItem>
#include <QSpinBox>

// Creates named controls, rows and labels, and fits existing widgets to the texts or values they
// are to show. The functions share no state. Controls belong to the parent passed in, while a row
// comes back without one and has to be added to a layout or widget that takes it over.
QComboBox *choice_list(const QString &name, const QStringList &items, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(false);
    combo->addItems(items);
    return combo;
}

QSpinBox *number_box(const QString &name, int minimum, int maximum, int value, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    // The range goes first: a new spin box ends at 99 and would cut a larger value to that.
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *layout = new QHBoxLayout;
    for (QWidget *widget : widgets) {
        if (widget)
            layout->addWidget(widget);
        else
            layout->addStretch();
    }
    return layout;
}

QLabel *label_for(const QString &text, QWidget *control)
{
    auto *label = new QLabel(text, control->parentWidget());
    label->setBuddy(control);
    return label;
}

void fix_size_for(QLabel *label, const QStringList &texts)
{
    QSize largest;
    for (const QString &text : texts) {
        label->setText(text);
        // Width and height grow separately: 80x16 and 60x32 give 80x32.
        largest = largest.expandedTo(label->sizeHint());
    }
    label->setFixedSize(largest);
    label->clear();
}

void select_item(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    // Index -1 means no match, and passing it on would clear the present selection.
    if (index >= 0)
        combo->setCurrentIndex(index);
}

void widen_for(QMessageBox &box, const QString &text)
{
    constexpr int widest = 720;
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const QFontMetrics metrics(box.font());
    int width = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        width = qMax(width, metrics.horizontalAdvance(line));
    // Room for the icon beside the text.
    width += 4 * metrics.height();
    // An empty row across all columns holds the grid open. With a font height of 16, a 500-pixel
    // line asks for 564, and a 700-pixel line for 764, cut to 720.
    grid->addItem(new QSpacerItem(qMin(width, widest), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void set_value_for_next_paint(QProgressBar *bar, int value)
{
    // Turning updates on again marks the bar for repainting, so an unchanged value leaves first.
    if (bar->value() == value)
        return;
    bar->setUpdatesEnabled(false);
    bar->setValue(value);
    bar->setUpdatesEnabled(true);
}
