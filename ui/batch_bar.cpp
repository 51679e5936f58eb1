// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch_bar.h"

#include <QPaintEvent>
#include <QStyleOptionProgressBar>
#include <QStylePainter>
#include <QTimerEvent>

#include <algorithm>

// Draws a progress bar whose busy state is a block sweeping from end to end. Each timer tick
// advances a step, and painting derives the block's place from it. Showing, hiding, holding and
// painting all go through one check that starts or stops the timer, so a held bar keeps its block
// in place.
BatchBar::BatchBar(QWidget *parent) : QProgressBar(parent) {}

void BatchBar::set_held(bool held)
{
    if (is_held == held)
        return;
    is_held = held;
    follow_state();
}

void BatchBar::follow_state()
{
    const bool move = busy() && !is_held && isVisible();
    // A running timer is left alone: painting calls this too, and a restart at each paint would
    // put off the next tick.
    if (move && !frames.isActive())
        frames.start(frame_ms, Qt::CoarseTimer, this);
    else if (!move)
        frames.stop();
}

QRect BatchBar::block() const
{
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const QRect inside = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this);
    // A fifth of the inside, but at least 12 pixels where they fit: 200 gives 40, 40 gives 12, 8
    // gives 8.
    const int width = std::max(inside.width() / 5, std::min(inside.width(), 12));
    // To the right in the first sweep_frames frames, back in the others.
    const int along = step < sweep_frames ? step : 2 * sweep_frames - step;
    const int left = inside.left() + (inside.width() - width) * along / sweep_frames;
    return QRect(left, inside.top(), width, inside.height());
}

void BatchBar::paintEvent(QPaintEvent *event)
{
    // A new range shows up here as a repaint, which then starts or stops the timer.
    follow_state();
    if (!busy()) {
        QProgressBar::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    // Drawn as an empty bar with a full one the size of the block: the style draws
    // neither as busy, so it runs no animation of its own.
    option.minimum = 0;
    option.maximum = 1;
    option.progress = 0;
    option.textVisible = false;
    painter.drawControl(QStyle::CE_ProgressBarGroove, option);
    option.progress = 1;
    option.rect = block();
    painter.drawControl(QStyle::CE_ProgressBarContents, option);
}

void BatchBar::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != frames.timerId()) {
        QProgressBar::timerEvent(event);
        return;
    }
    if (!busy()) {
        frames.stop();
        return;
    }
    const QRect before = block();
    step = (step + 1) % (2 * sweep_frames);
    // Covers the old place as well, so the block leaves no trace there.
    update(before.united(block()));
}

void BatchBar::showEvent(QShowEvent *event)
{
    QProgressBar::showEvent(event);
    follow_state();
}

void BatchBar::hideEvent(QHideEvent *event)
{
    QProgressBar::hideEvent(event);
    follow_state();
}
