// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/cause_picker.h"

#include <QStringDecoder>

#include <string_view>

namespace {

using Error = CausePicker::SystemError;

struct SystemErrorText {
    std::string_view text;
    Error kind;
    // One of FFmpeg's catch-all answers: the line before it names the cause better.
    bool generic;
};

// The texts system errors are written with, as FFmpeg ends a line with them ("<what>:
// <text>"): the C library's (glibc's and Windows' alike where they agree) and
// FFmpeg's own.
constexpr SystemErrorText system_error_texts[] = {
    {"No space left on device", Error::no_space, false},
    {"No such file or directory", Error::other, false},
    {"Permission denied", Error::other, false},
    {"Operation not permitted", Error::other, false},
    {"Read-only file system", Error::other, false},
    {"Is a directory", Error::other, false},
    {"Not a directory", Error::other, false},
    {"Input/output error", Error::other, false},
    {"I/O error", Error::other, false},
    {"Stale file handle", Error::other, false},
    {"Stale NFS file handle", Error::other, false},
    {"Transport endpoint is not connected", Error::other, false},
    {"Host is down", Error::other, false},
    {"No such device", Error::other, false},
    {"No such device or address", Error::other, false},
    {"Disk quota exceeded", Error::other, false},
    {"File too large", Error::other, false},
    {"File name too long", Error::other, false},
    {"Filename too long", Error::other, false},
    {"Device or resource busy", Error::other, false},
    {"Text file busy", Error::other, false},
    {"Too many open files", Error::other, false},
    {"Cannot allocate memory", Error::other, false},
    {"Not enough space", Error::other, false},
    {"Connection timed out", Error::other, false},
    {"Connection refused", Error::other, false},
    {"Connection reset by peer", Error::other, false},
    {"Network is unreachable", Error::other, false},
    {"No route to host", Error::other, false},
    {"Broken pipe", Error::other, false},
    {"File exists", Error::other, false},
    {"Invalid data found when processing input", Error::other, false},
    {"Protocol not found", Error::other, false},
    {"Encoder not found", Error::other, false},
    {"Decoder not found", Error::other, false},
    {"Muxer not found", Error::other, false},
    {"Demuxer not found", Error::other, false},
    {"Filter not found", Error::other, false},
    {"Option not found", Error::other, false},
    {"Stream not found", Error::other, false},
    {"Bitstream filter not found", Error::other, false},
    {"Not yet implemented", Error::other, false},
    {"Server returned 404 Not Found", Error::other, false},
    {"Server returned 403 Forbidden (access denied)", Error::other, false},
    {"Invalid argument", Error::other, true},
    {"Experimental feature", Error::other, true},
    {"Unknown error occurred", Error::other, true},
    {"Internal bug, should not have happened", Error::other, true},
    {"End of file", Error::other, true},
};

bool starts(QByteArrayView line, std::string_view prefix)
{
    return line.startsWith(QByteArrayView(prefix.data(), qsizetype(prefix.size())));
}

bool starts_with_any(QByteArrayView line, std::initializer_list<std::string_view> prefixes)
{
    for (const std::string_view prefix : prefixes) {
        if (starts(line, prefix))
            return true;
    }
    return false;
}

QByteArrayView trimmed(QByteArrayView line)
{
    while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\t'))
        line.chop(1);
    return line;
}

// The system error text the line ends in, as "<what>: <text>", or null.
const SystemErrorText *ending_error(QByteArrayView line)
{
    line = trimmed(line);
    for (const SystemErrorText &error : system_error_texts) {
        const QByteArrayView text(error.text.data(), qsizetype(error.text.size()));
        if (line.size() > text.size() + 1 && line.endsWith(text)
            && line.at(line.size() - text.size() - 1) == ' ' && line.at(line.size() - text.size() - 2) == ':')
            return &error;
    }
    return nullptr;
}

// "[mp4 @ 0x55bcba876280] Could not find tag ..." without the part that names FFmpeg's
// component and its address; as FFmpeg writes a component elsewhere too
// ("[libx264 @ 000001d2c3a4b5c0] ").
QByteArrayView without_component(QByteArrayView line)
{
    if (!line.startsWith('['))
        return line;
    const qsizetype close = line.indexOf("] ");
    if (close < 0 || !line.first(close).contains(" @ "))
        return line;
    return line.sliced(close + 2);
}

// The "[mp4 @ 0x55bcba876280] " in front of a component's line, or empty.
QByteArrayView component_of(QByteArrayView line)
{
    return line.first(line.size() - without_component(line).size());
}

// FFmpeg's lines that name no cause: its banner, the description of inputs, outputs
// and streams (indented), its statistics, and notes that are no errors.
bool is_noise(QByteArrayView line)
{
    if (trimmed(line).isEmpty() || line.startsWith(' ') || line.startsWith('\t'))
        return true;
    static const std::initializer_list<std::string_view> prefixes = {
        "ffmpeg version", "built with", "configuration:", "libavutil", "libavcodec", "libavformat",
        "libavdevice", "libavfilter", "libswscale", "libswresample", "libpostproc", "Input #", "Output #",
        "Stream mapping:", "Press [q] to stop", "size=", "frame=", "video:", "Last message repeated",
        "Guessed Channel Layout", "x265 [info]", "x265 [warning]", "encoded ",
    };
    return starts_with_any(without_component(line), prefixes);
}

// FFmpeg's own words when it gives up because of an error told before them.
bool is_failure_line(QByteArrayView line)
{
    return starts_with_any(line, {"Conversion failed!", "Error initializing output stream",
                                  "Could not write header for output file", "Error while opening encoder",
                                  "Error opening output files", "Error while filtering",
                                  "Error while processing the decoded data", "Error marking filters as finished",
                                  "Error configuring filters", "Error reinitializing filters",
                                  "Failed to inject frame into filter network", "Error opening filters",
                                  "Error selecting an encoder", "Nothing was written into output file"});
}

// FFmpeg's words when the end of its output could not be written: it may still exit
// with 0 then.
bool is_write_error(QByteArrayView line)
{
    return starts_with_any(line, {"Error writing trailer of", "Error closing file"});
}

// FFmpeg's lines that are a failure and its cause in one.
bool is_own_cause(QByteArrayView line)
{
    return starts_with_any(line, {"Unknown encoder", "Unknown decoder", "Unrecognized option",
                                  "Unable to find a suitable output format", "Invalid frame size",
                                  "Requested output format"});
}

} // namespace

QString CausePicker::decode(QByteArrayView bytes)
{
#if defined(Q_OS_WIN)
    QStringDecoder decoder(QStringDecoder::Utf8);
#else
    QStringDecoder decoder(QStringDecoder::System);
#endif
    return decoder(bytes);
}

void CausePicker::feed(QByteArrayView bytes)
{
    if (write_error)
        return;
    lines.feed(bytes, [this](QByteArrayView line) { take_line(line); });
}

void CausePicker::take_line(QByteArrayView line)
{
    if (write_error)
        return;
    if (is_write_error(without_component(line))) {
        write_error = true;
        // It names the cause better than an earlier mark unless it says no more than
        // one of FFmpeg's catch-all errors.
        const SystemErrorText *error = ending_error(without_component(line));
        if (!decided || (error && !error->generic)) {
            if (!decide(line, recent, &decision))
                decision = {line.toByteArray(), false};
            decided = true;
        }
        recent.clear();
        return;
    }
    if (decided)
        return;
    if (decide(line, recent, &decision)) {
        decided = true;
        recent.clear();
        recent.squeeze();
        return;
    }
    // Once FFmpeg reports its progress it has set everything up: what it said before
    // (an encoder's notes, its warnings) is not why a later step fails.
    if (starts_with_any(line, {"frame=", "size="})) {
        recent.clear();
        return;
    }
    if (is_noise(line))
        return;
    if (recent.size() == kept_lines)
        recent.removeFirst();
    recent.append(line.toByteArray());
}

bool CausePicker::decide(QByteArrayView line, const QList<QByteArray> &before, Decision *chosen) const
{
    const QByteArrayView own = without_component(line);
    const SystemErrorText *error = ending_error(own);
    if (error && !error->generic) {
        *chosen = {line.toByteArray(), true};
        return true;
    }
    if (is_own_cause(own)) {
        *chosen = {line.toByteArray(), false};
        return true;
    }
    if (!error && !is_failure_line(own))
        return false;
    // A failure told in FFmpeg's general words: the cause is the line before, with the
    // lines it continues (a component's message over two lines, the first ending in a
    // comma).
    if (!before.isEmpty()) {
        qsizetype first = before.size() - 1;
        const QByteArrayView component = component_of(before.at(first));
        while (first > 0 && !component.isEmpty() && component_of(before.at(first - 1)) == component
               && trimmed(before.at(first - 1)).endsWith(','))
            --first;
        QByteArray joined = before.at(first);
        for (qsizetype i = first + 1; i < before.size(); ++i)
            joined += ' ' + without_component(before.at(i)).toByteArray();
        const SystemErrorText *earlier = ending_error(without_component(joined));
        *chosen = {joined, earlier && !earlier->generic};
        return true;
    }
    // Nothing before it: the line itself is all there is, unless it is FFmpeg's closing
    // words alone.
    if (error || !starts(own, "Conversion failed!")) {
        *chosen = {line.toByteArray(), false};
        return true;
    }
    return false;
}

QString CausePicker::cause(const QStringList &paths) const
{
    Decision chosen = decision;
    if (!decided && !decide(lines.unfinished(), recent, &chosen))
        return QString();

    QByteArrayView line = trimmed(without_component(chosen.line));
    if (chosen.error_only) {
        const SystemErrorText *error = ending_error(line);
        return error ? QString::fromLatin1(error->text.data(), qsizetype(error->text.size())) : QString();
    }
    QString text = decode(line);
    // FFmpeg names the file it is about in front of the cause; the user knows which
    // file it is.
    for (const QString &path : paths) {
        if (path.isEmpty())
            continue;
        const QString own = path + QStringLiteral(": ");
        const qsizetype at = text.lastIndexOf(own);
        if (at >= 0 && text.size() > at + own.size()) {
            text = text.mid(at + own.size());
            break;
        }
    }
    return text;
}

CausePicker::SystemError CausePicker::system_error() const
{
    Decision chosen = decision;
    if (!decided && !decide(lines.unfinished(), recent, &chosen))
        return SystemError::none;
    const SystemErrorText *error = ending_error(trimmed(without_component(chosen.line)));
    return error ? error->kind : SystemError::none;
}
