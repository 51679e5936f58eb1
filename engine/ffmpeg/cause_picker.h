// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ffmpeg/ffmpeg_words.h"
#include "engine/ffmpeg/line_splitter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// Reads FFmpeg's error output as it arrives, fed in chunks, and keeps what names the
// cause of a failure, however early it comes and however much FFmpeg writes after it
// (encoder statistics, its closing words).
//
// FFmpeg's own failure lines ("Error initializing output stream ...", "Could not write
// header for output file ...", "Conversion failed!") and the lines that end in a
// system error's text ("Error writing trailer of /out/a.mp4: No space left on device")
// mark a failure. The first such mark decides: a system error of its own, unless it is
// one of FFmpeg's generic ones ("Invalid argument"), is the cause; else the line just
// before the mark that is no banner, stream description or statistics ("[3gp @ 0x...]
// Could not find tag for codec mp3 in stream #1, codec not currently supported in
// container"), said since FFmpeg's last statistics line. A line that says the output
// could not be written to its end decides over any earlier mark. Memory stays bounded: at most kept_lines lines of at most longest_line
// bytes are held until the first mark, one line after it.
class CausePicker
{
public:
    static constexpr qsizetype longest_line = 4096;
    static constexpr int kept_lines = 8;

    // The kind of system error a cause names, where the worker acts on it.
    using SystemError = ffmpeg_words::SystemError;

    void feed(QByteArrayView bytes);

    // What went wrong, on one line, as a user reads it: without FFmpeg's component
    // prefix ("[mp4 @ 0x55bc...] ") and without the text up to one of `paths` (the
    // job's own files) followed by ": ". Empty when FFmpeg's output marks no failure.
    // A last line still without its line end counts as a line.
    // `named`, when given, is set to the index in `paths` of the file the cause was
    // said about, or -1.
    QString cause(const QStringList &paths, int *named = nullptr) const;

    // The system error the cause names, if any.
    SystemError system_error() const;

    // Whether FFmpeg said it could not finish writing its output ("Error writing
    // trailer of /out/a.mp4: No space left on device", "Error closing file ..."): the
    // file is then unsound whatever FFmpeg's exit status, and such a line is the cause
    // whatever was said before it.
    bool write_failed() const { return write_error; }

    // FFmpeg's text as characters: UTF-8 on Windows, where FFmpeg writes its messages
    // (file names in them too) in UTF-8 whatever the ANSI code page is; the system's
    // encoding elsewhere.
    static QString decode(QByteArrayView bytes);

private:
    // How a mark names its cause.
    struct Decision {
        QByteArray line;
        // Only the system error text at the line's end is the cause.
        bool error_only = false;
    };

    void take_line(QByteArrayView line);
    // The decision a mark makes with the lines kept before it; none for a line that is
    // no mark.
    bool decide(QByteArrayView line, const QList<QByteArray> &before, Decision *decision) const;

    LineSplitter<longest_line> lines;
    // The last lines before the first mark that may name a cause, oldest first.
    QList<QByteArray> recent;
    bool decided = false;
    bool write_error = false;
    Decision decision;
};
