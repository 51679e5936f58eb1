// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/plain_bar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionProgressBar>
#include <QTimerEvent>

#include <algorithm>

// Draws a progress bar from flat rectangles and drives its busy pattern. A change of hold, a show,
// a hide and each paint lead to follow_state(), the one place that starts the timer. A tick moves
// the step on, and painting derives the block's position from it, so a stopped pattern resumes
// where it stood.
PlainBar::PlainBar(QWidget *parent) : QProgressBar(parent)
{
    // The bar paints every pixel of its own, so a frame of the pattern repaints the
    // bar alone, not the group box under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlainBar::set_held(bool held)
{
    if (is_held == held)
        return;
    is_held = held;
    follow_state();
}

void PlainBar::follow_state()
{
    // A running timer is left alone, since starting it again on each paint would begin its
    // interval anew.
    const bool move = busy() && !is_held && isVisible();
    if (move && !frames.isActive())
        frames.start(frame_ms, Qt::CoarseTimer, this);
    else if (!move)
        frames.stop();
}

QRect PlainBar::inside() const
{
    return rect().adjusted(1, 1, -1, -1);
}

QRect PlainBar::chunk() const
{
    const QRect area = inside();
    const qint64 range = qint64(maximum()) - minimum();
    if (range <= 0 || value() < minimum())
        return QRect();
    // Multiplied before dividing: 200 pixels at value 3 of 0 to 8 give 600 / 8 = 75.
    const int width = int(qint64(area.width()) * (qint64(value()) - minimum()) / range);
    if (invertedAppearance())
        return QRect(area.right() - width + 1, area.top(), width, area.height());
    return QRect(area.left(), area.top(), width, area.height());
}

QRect PlainBar::block() const
{
    const QRect area = inside();
    const int width = std::max(area.width() / 5, std::min(area.width(), 12));
    // To the right in the first sweep_frames frames, back in the others.
    const int along = step < sweep_frames ? step : 2 * sweep_frames - step;
    // At step 18 of 24, along is 6, so a 60-pixel block in a 300-pixel area starts 240 * 6 / 12 =
    // 120 pixels in.
    const int left = area.left() + (area.width() - width) * along / sweep_frames;
    return QRect(left, area.top(), width, area.height());
}

void PlainBar::paintEvent(QPaintEvent *)
{
    // The range can change without passing through this class, so the next paint brings the timer
    // into line.
    follow_state();
    QPainter painter(this);
    const QPalette &colours = palette();
    // Rectangles on whole pixels: one span a row, filled on this thread.
    painter.setPen(colours.color(QPalette::Mid));
    painter.setBrush(colours.base());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.fillRect(busy() ? block() : chunk(), colours.highlight());
    if (busy() || !isTextVisible())
        return;
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    style()->drawControl(QStyle::CE_ProgressBarLabel, &option, &painter, this);
}

void PlainBar::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != frames.timerId()) {
        QProgressBar::timerEvent(event);
        return;
    }
    if (!busy()) {
        frames.stop();
        return;
    }
    // Taken before the step moves, so that the place the block leaves is repainted too.
    const QRect before = block();
    step = (step + 1) % (2 * sweep_frames);
    update(before.united(block()));
}

void PlainBar::showEvent(QShowEvent *event)
{
    QProgressBar::showEvent(event);
    follow_state();
}

void PlainBar::hideEvent(QHideEvent *event)
{
    QProgressBar::hideEvent(event);
    follow_state();
}
