// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

#include <string_view>

// FFmpeg's own words in its error output, in one list: its banner, the description of
// inputs, outputs and streams, its statistics, its closing words when it gives up, and
// the system error texts it ends a line with. The cause picker reads a running child's
// output with them, and the end of a batch a failed job's message. Pure; lines are
// bytes as FFmpeg writes them, without their line end.
namespace ffmpeg_words {

// The kind of system error a line names, where the worker acts on it.
enum class SystemError {
    none,
    // The disk is full ("No space left on device").
    no_space,
    // Any other system error text.
    other,
};

struct SystemErrorText {
    std::string_view text;
    SystemError kind;
    // One of FFmpeg's catch-all answers: the line before it names the cause better.
    bool generic;
};

// The line without spaces and tabs at its end.
QByteArrayView trimmed(QByteArrayView line);

// "[mp4 @ 0x55bcba876280] Could not find tag ..." without the part that names FFmpeg's
// component and its address; as FFmpeg writes a component elsewhere too
// ("[libx264 @ 000001d2c3a4b5c0] ").
QByteArrayView without_component(QByteArrayView line);
// The same for a line already decoded (UTF-8).
QString text_without_component(const QString &line);
// The "[mp4 @ 0x55bcba876280] " in front of a component's line, or empty.
QByteArrayView component_of(QByteArrayView line);

// The system error text the line ends in, as "<what>: <text>", or null.
const SystemErrorText *ending_error(QByteArrayView line);

// A statistics line ("frame=  25 fps=...", "size=     256kB time=..."): FFmpeg has set
// everything up and is converting.
bool is_statistics(QByteArrayView line);

// A line that names no cause: empty, its banner (also a banner line cut at its
// front), the description of inputs, outputs and streams (indented), its statistics,
// and notes that are no errors.
bool is_noise(QByteArrayView line);

// FFmpeg's words when it gives up because of an error told before them
// ("Conversion failed!", "Error initializing output stream ..."); `line` without its
// component.
bool is_failure_line(QByteArrayView line);

// FFmpeg's very last words when it gives up ("Conversion failed!"), which name no step
// and no cause; `line` without its component.
bool is_closing_words(QByteArrayView line);

// FFmpeg's words when the end of its output could not be written ("Error writing
// trailer of /out/a.mp4: No space left on device", "Error closing file ..."): it may
// still exit with 0 then. `line` without its component.
bool is_write_error(QByteArrayView line);

// FFmpeg's (and ffprobe's) words for a file cut off before the end its container needs
// ("moov atom not found": an mp4 without its index); `line` without its component.
bool is_cut_off_file(QByteArrayView line);

// FFmpeg's lines that are a failure and its cause in one ("Unknown encoder 'x'");
// `line` without its component.
bool is_own_cause(QByteArrayView line);

} // namespace ffmpeg_words
