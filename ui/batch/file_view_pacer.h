// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/common/update_pacer.h"

#include <QTimer>

#include <functional>

class RunningFile;

// When the running file's view (its bar, its text, the batch's time) is shown again: a
// change of the file at most four times a second, its changes of that time together
// (the one pacer of the tree, UpdatePacer), so a fast file or a batch of files that end
// at once hardly repaint more often; and just after each whole second of the file's
// running time while it counts, so that its clock moves on although nothing else has.
// Lives on, and is called from, one thread.
class FileViewPacer
{
public:
    // The longest a change of the running file waits to be shown.
    static constexpr int refresh_ms = 250;

    // `file` outlives the pacer; `show` shows the view.
    FileViewPacer(const RunningFile &file, std::function<void()> show);

    // Something of the running file has changed.
    void soon();
    // The view is shown now; nothing waits.
    void now();
    // The file's time counts: wakes the view just after its next whole second.
    void tick();
    // The file's time stands still (paused or ended): no more whole seconds.
    void stop_ticks() { second.stop(); }

private:
    void shown();

    const RunningFile &file;
    const std::function<void()> show;
    UpdatePacer pacer;
    QTimer second;
};
