// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class BatchController;
class BatchDesktop;

// Has `desktop` follow the batches of `controller`: the computer kept awake while one
// runs, its progress in the dock and on the taskbar button, a notice when it pauses
// itself or ends unseen; and the controller follow the desktop: the power source for
// the battery pause, the desktop's lines in the log. Wire it before anything else
// listens to the controller's batch_ended, so that the desktop has been told (and its
// notice sent) before a view's "Complete" box, which may stay up for hours.
void report_to_desktop(BatchController *controller, BatchDesktop *desktop);
