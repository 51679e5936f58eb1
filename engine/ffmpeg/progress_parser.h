// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ffmpeg/line_splitter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

// Reads how far FFmpeg has got from its error output, fed in chunks as they arrive:
// the input's "Duration: HH:MM:SS.cc" from the banner and the "time=HH:MM:SS.cc" of
// the statistics lines. Lines end in LF, CR LF or a lone CR (FFmpeg ends each interim
// statistics line with a CR); a line split across chunks is joined again.
//
// Only the first input's Duration counts: later inputs, the output section and
// anything after the first statistics line are passed over. "N/A", negative times and anything else that does not parse are
// ignored. Memory stays bounded: a line longer than longest_line is skipped whole,
// and only the part of a line still waiting for its end is ever held.
class ProgressParser
{
public:
    static constexpr qsizetype longest_line = 4096;

    void feed(QByteArrayView bytes);

    // The input's duration in milliseconds, or -1 while unknown (no banner yet,
    // "N/A", or zero).
    qint64 duration_ms() const { return duration; }

    // The furthest position reported, clamped to the duration when it is known;
    // 0 before the first statistics line.
    qint64 position_ms() const;

    // The furthest position reported, unclamped, or -1 before the first: it keeps
    // rising while FFmpeg works past an input's stated duration.
    qint64 reported_ms() const { return reported; }

    // Milliseconds of a clock reading "HH:MM:SS" with an optional fraction of a
    // second, as FFmpeg writes it, up to the first character that does not belong
    // to it; -1 when the text does not start with one.
    static qint64 parse_clock(QByteArrayView text);

private:
    void take_line(QByteArrayView line);

    LineSplitter<longest_line> lines;
    bool past_first_input = false;
    bool duration_seen = false;
    qint64 duration = -1;
    qint64 reported = -1;
};
