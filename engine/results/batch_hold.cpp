// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/results/batch_hold.h"

// Turns a hold into its translated status line: the kind picks the sentence and `where` fills its
// gap.
QString BatchHold::status_text(const BatchHold &hold)
{
    switch (hold.kind) {
    case Kind::disk_full:
        return tr("Paused: the disk of %1 is full. Free some space, then press Resume.").arg(hold.where);
    case Kind::folder_unreachable:
        return tr("Paused: %1 is not reachable. Reconnect it, then press Resume.").arg(hold.where);
    case Kind::file_in_use:
        return tr("Paused: %1 is in use by another program. Close it, then press Resume.").arg(hold.where);
    }
    // Reached only by a kind outside the enumerators, since each of them returns above.
    return QString();
}
