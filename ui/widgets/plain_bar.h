// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBasicTimer>
#include <QProgressBar>

// A progress bar drawn with plain rectangles in the palette's colours, its text by the
// style. The style's own bars are drawn with anti-aliased curves and lines, which the
// raster engine fills through its thread pool, waking several threads for every paint;
// over a night of conversion that is the window's main cost.
//
// While its range is 0 to 0 (a file is being converted) it shows a busy pattern of its
// own: a block that sweeps to and fro a few times a second, each frame repainting only
// where the block was and is. The style's busy indicator repaints the whole bar sixty
// times a second. The pattern stands still while held (a paused batch) and while the
// bar is hidden.
class PlainBar : public QProgressBar
{
    Q_OBJECT

public:
    // Time between two frames of the busy pattern, and frames of one sweep across.
    static constexpr int frame_ms = 200;
    static constexpr int sweep_frames = 12;

    explicit PlainBar(QWidget *parent = nullptr);

    // Whether the bar shows the busy pattern: its range is 0 to 0.
    bool busy() const { return minimum() == 0 && maximum() == 0; }
    // Holds the busy pattern where it is (true) or lets it move on (false).
    void set_held(bool held);
    bool held() const { return is_held; }
    // Whether the pattern is moving at present, and its frame (0 to 2 * sweep_frames - 1).
    bool moving() const { return frames.isActive(); }
    int frame() const { return step; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Inside the bar's frame; the chunk that shows the value; the busy block.
    QRect inside() const;
    QRect chunk() const;
    QRect block() const;
    void follow_state();

    QBasicTimer frames;
    int step = 0;
    bool is_held = false;
};
