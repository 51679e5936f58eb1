// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>

// Why a batch is paused: the user's "Pause", a low battery (BatteryPause), or a hold,
// the pause the worker takes by itself until the user resumes, because the job's file
// cannot be written or read now (the engine's BatchHold says what it waits for).
enum class PauseReason {
    // Not paused.
    none,
    user,
    battery,
    hold,
};

Q_DECLARE_METATYPE(PauseReason)
