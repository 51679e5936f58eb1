// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small media made at test time by the real ffmpeg from its own lavfi sources.

#include "tests/support/run_tool.h"

#include <QString>
#include <QStringList>

namespace support {

// One of FFmpeg's own sources as an input: "-f lavfi -i SOURCE" ("sine=duration=2",
// "testsrc=size=160x120:rate=10:duration=2", "anullsrc=r=8000:cl=mono").
inline QStringList lavfi(const QString &source)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source};
}

// Makes `path` with ffmpeg from `args`, its inputs (lavfi() sources among them) and
// options, quietly and over any file of that name; false, with FFmpeg's words as a
// warning, when it fails or takes longer than `timeout_ms`.
inline bool make_media(const QString &path, const QStringList &args, int timeout_ms = 60000)
{
    return run_tool(QStringLiteral("ffmpeg"),
                    QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} + args
                        + QStringList{path},
                    nullptr, timeout_ms);
}

// A sine tone of `seconds`, of the kind the file's name says (WAV, FLAC, ...).
inline bool make_tone(const QString &path, double seconds = 0.3, int frequency = 440)
{
    return make_media(path, lavfi(QStringLiteral("sine=frequency=%1:duration=%2").arg(frequency).arg(seconds)));
}

// A clip of `seconds`: FFmpeg's test picture of `size` ("320x240") at 25 frames a
// second in MPEG-4 with a sine tone in MP2, of the container the file's name says.
inline bool make_clip(const QString &path, const QString &size, double seconds, int frequency = 440)
{
    return make_media(path, lavfi(QStringLiteral("testsrc=size=%1:rate=25:duration=%2").arg(size).arg(seconds))
                                + lavfi(QStringLiteral("sine=frequency=%1:duration=%2").arg(frequency).arg(seconds))
                                + QStringList{QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                                              QStringLiteral("mp2"), QStringLiteral("-shortest")});
}

} // namespace support
