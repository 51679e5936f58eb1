// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/probe/probe_result.h"

#include <QString>
#include <QtGlobal>

#include <functional>

// What the check of a finished output found.
struct ResultVerdict {
    enum class Kind {
        // ffprobe opens it, finds sound or pictures in it, and it is as long as its input.
        sound,
        // It is cut off or unreadable: it must not replace anything.
        incomplete,
        // Nothing could be told: no ffprobe, or ffprobe failed on its own account.
        unchecked,
    };
    Kind kind = Kind::unchecked;
    // For an incomplete file, what is wrong with it in a few words: ffprobe's own
    // ("moov atom not found"), or how long it lasts against its input.
    QString detail;
};

// A conversion's exit status is not proof of a sound file: FFmpeg can exit with 0
// after a full disk kept it from writing an mp4's index, leaving a file no player
// opens. Before a finished file takes the output's name, it is opened as a user's
// player would: with ffprobe, which must find audio or video in it and, where both
// lengths are known, a length within tolerance_ms() of the input's.
class ResultCheck
{
public:
    // How far the output's length may be from its input's: encoders pad their first
    // and last frames, and containers round their lengths, a little.
    static qint64 tolerance_ms(qint64 input_duration_ms);

    // The verdict on an output that ffprobe described as `output`, from an input that
    // lasts `input_duration_ms` (-1 when unknown).
    static ResultVerdict judge(const ProbeResult &output, qint64 input_duration_ms);

    // Runs ffprobe on `file` in the calling thread (probe_and_wait()) and judges it.
    // Unchecked without ffprobe, when it takes longer than probe_time_limit_ms,
    // or when `stop` says so while it runs (the child is then killed).
    static ResultVerdict check(const QString &file, qint64 input_duration_ms, const std::function<bool()> &stop = {});
};
