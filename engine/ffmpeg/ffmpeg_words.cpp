// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ffmpeg/ffmpeg_words.h"

#include <initializer_list>

namespace ffmpeg_words {

namespace {

// The texts system errors are written with, as FFmpeg ends a line with them ("<what>:
// <text>"): the C library's (glibc's and Windows' alike where they agree) and
// FFmpeg's own.
constexpr SystemErrorText system_error_texts[] = {
    {"No space left on device", SystemError::no_space, false},
    {"No such file or directory", SystemError::other, false},
    {"Permission denied", SystemError::other, false},
    {"Operation not permitted", SystemError::other, false},
    {"Read-only file system", SystemError::other, false},
    {"Is a directory", SystemError::other, false},
    {"Not a directory", SystemError::other, false},
    {"Input/output error", SystemError::other, false},
    {"I/O error", SystemError::other, false},
    {"Stale file handle", SystemError::other, false},
    {"Stale NFS file handle", SystemError::other, false},
    {"Transport endpoint is not connected", SystemError::other, false},
    {"Host is down", SystemError::other, false},
    {"No such device", SystemError::other, false},
    {"No such device or address", SystemError::other, false},
    {"Disk quota exceeded", SystemError::other, false},
    {"File too large", SystemError::other, false},
    {"File name too long", SystemError::other, false},
    {"Filename too long", SystemError::other, false},
    {"Device or resource busy", SystemError::other, false},
    {"Text file busy", SystemError::other, false},
    {"Too many open files", SystemError::other, false},
    {"Cannot allocate memory", SystemError::other, false},
    {"Not enough space", SystemError::other, false},
    {"Connection timed out", SystemError::other, false},
    {"Connection refused", SystemError::other, false},
    {"Connection reset by peer", SystemError::other, false},
    {"Network is unreachable", SystemError::other, false},
    {"No route to host", SystemError::other, false},
    {"Broken pipe", SystemError::other, false},
    {"File exists", SystemError::other, false},
    {"Invalid data found when processing input", SystemError::other, false},
    {"Protocol not found", SystemError::other, false},
    {"Encoder not found", SystemError::other, false},
    {"Decoder not found", SystemError::other, false},
    {"Muxer not found", SystemError::other, false},
    {"Demuxer not found", SystemError::other, false},
    {"Filter not found", SystemError::other, false},
    {"Option not found", SystemError::other, false},
    {"Stream not found", SystemError::other, false},
    {"Bitstream filter not found", SystemError::other, false},
    {"Not yet implemented", SystemError::other, false},
    {"Server returned 404 Not Found", SystemError::other, false},
    {"Server returned 403 Forbidden (access denied)", SystemError::other, false},
    {"Invalid argument", SystemError::other, true},
    {"Experimental feature", SystemError::other, true},
    {"Unknown error occurred", SystemError::other, true},
    {"Internal bug, should not have happened", SystemError::other, true},
    {"End of file", SystemError::other, true},
};

// What FFmpeg says last when it gives up.
constexpr std::string_view closing_words = "Conversion failed!";

// FFmpeg's libraries, as its banner names them with their versions.
constexpr std::string_view libraries[] = {
    "libavutil", "libavcodec", "libavformat", "libavdevice", "libavfilter", "libswscale", "libswresample", "libpostproc",
};

// Lets the tables' std::string_view texts be compared with Qt's views without a copy. The texts
// are literals, so the view never outlives its bytes.
QByteArrayView view(std::string_view text)
{
    return QByteArrayView(text.data(), qsizetype(text.size()));
}

// The comparison is case-sensitive and begins at the first byte, so a component prefix or an
// indent in front hides a match. Callers cut the component off first where it may occur.
bool starts_with_any(QByteArrayView line, std::initializer_list<std::string_view> prefixes)
{
    for (const std::string_view prefix : prefixes) {
        if (line.startsWith(view(prefix)))
            return true;
    }
    return false;
}

// ASCII ranges only, so the answer depends on no locale, and a byte of a multi-byte UTF-8
// character counts as a word boundary.
bool is_word_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A banner line: one of FFmpeg's libraries, its name starting a word, then spaces and
// its version ("  libavcodec     59. 37.100 / 59. 37.100"). Matched by hand: the
// worker's lanes call this, and QRegularExpression keeps a thread-local stack whose
// destructor, in MinGW builds, makes the process hang at exit once a thread other
// than the main one has used it.
bool names_a_library_version(QByteArrayView line)
{
    for (const std::string_view library : libraries) {
        const QByteArrayView name = view(library);
        // Tries each occurrence, not just the first: in "mylibavutil libavutil 57" the first hit
        // is skipped because 'y' stands before it, and the second one matches.
        for (qsizetype at = line.indexOf(name); at >= 0; at = line.indexOf(name, at + 1)) {
            if (at > 0 && is_word_character(line.at(at - 1)))
                continue;
            qsizetype next = at + name.size();
            const qsizetype spaces = next;
            while (next < line.size() && (line.at(next) == ' ' || line.at(next) == '\t'))
                ++next;
            // Both the gap and the digit are needed: "libavcodec  59" is a banner line, while
            // "libavcodec/x.c" and "libavcodec failed" are not and may still name a cause.
            if (next > spaces && next < line.size() && line.at(next) >= '0' && line.at(next) <= '9')
                return true;
        }
    }
    return false;
}

// What an encoder reports as it opens and closes (libx264's settings and totals, the
// frames still queued when it is closed).
bool is_encoder_report(QByteArrayView line)
{
    // This message begins with a number that varies, so it is recognised by its end, and trailing
    // blanks have to go first.
    return trimmed(line).endsWith("frames left in the queue on closing")
        || starts_with_any(line, {"using SAR=", "using cpu capabilities:", "profile ", "264 - core", "frame I:",
                                  "frame P:", "frame B:", "mb I ", "mb P ", "mb B ", "final ratefactor:",
                                  "8x8 transform intra:", "coded y,uvDC,uvAC", "i16 v,h,dc,p:", "i8 v,h,dc,",
                                  "i4 v,h,dc,", "i8c dc,h,v,p:", "Weighted P-Frames:", "ref P L0:", "ref B L0:",
                                  "ref B L1:", "kb/s:", "consecutive B-frames:", "direct mvs", "field mbs:"});
}

} // namespace

// Cuts spaces and tabs from the end only; leading ones stay, since is_noise() reads them as an
// indent. The result points into the caller's bytes and is valid only as long as they are.
QByteArrayView trimmed(QByteArrayView line)
{
    while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\t'))
        line.chop(1);
    return line;
}

// Turns "[mp4 @ 0x1] a" into "a". At most one prefix is cut, and a line without one comes back
// whole, so the result is always an end piece of the line, which component_of() and
// text_without_component() rely on.
QByteArrayView without_component(QByteArrayView line)
{
    if (!line.startsWith('['))
        return line;
    const qsizetype close = line.indexOf("] ");
    // The " @ " must stand inside the brackets: "[info] sent @ noon" keeps its bracket, because
    // the '@' comes after the close.
    if (close < 0 || !line.first(close).contains(" @ "))
        return line;
    return line.sliced(close + 2);
}

QString text_without_component(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    const QByteArrayView own = without_component(bytes);
    // Since only the front can be cut, equal sizes mean nothing was, and the line is returned
    // without being converted back from UTF-8.
    return own.size() == bytes.size() ? line : QString::fromUtf8(own);
}

// Gives the part without_component() cuts, closing "] " included: for "[mp4 @ 0x1] a", 13 bytes
// less 1 leaves the first 12. It is empty without a prefix, so a caller comparing two lines must
// rule out empty ones, as two plain lines would seem to share a component.
QByteArrayView component_of(QByteArrayView line)
{
    return line.first(line.size() - without_component(line).size());
}

// Returns an entry of the static table, so the pointer stays valid, or null when the line ends in
// none of its texts. No entry contains ": ", so at most one can match and the table's order does
// not matter.
const SystemErrorText *ending_error(QByteArrayView line)
{
    line = trimmed(line);
    for (const SystemErrorText &error : system_error_texts) {
        const QByteArrayView text = view(error.text);
        // The size test comes first because it keeps both at() calls in range. In "a.mp4: Is a
        // directory" (21 bytes, text 14) the space is at 6 and the colon at 5. The bare text
        // without ": " before it does not match.
        if (line.size() > text.size() + 1 && line.endsWith(text)
            && line.at(line.size() - text.size() - 1) == ' ' && line.at(line.size() - text.size() - 2) == ':')
            return &error;
    }
    return nullptr;
}

// CausePicker drops all the lines it has kept when it sees one of these, whereas noise is merely
// not kept; a prefix added here therefore discards earlier candidates too.
bool is_statistics(QByteArrayView line)
{
    return starts_with_any(line, {"frame=", "size="});
}

bool is_noise(QByteArrayView line)
{
    // The indent is looked for on the raw line, before the component is cut: FFmpeg indents the
    // details under its banner and stream headings.
    if (trimmed(line).isEmpty() || line.startsWith(' ') || line.startsWith('\t'))
        return true;
    const QByteArrayView own = without_component(line);
    return starts_with_any(own, {"ffmpeg version", "built with", "configuration:", "Input #", "Output #",
                                 "Stream mapping:", "Press [q] to stop", "size=", "frame=", "video:",
                                 "Last message repeated", "Guessed Channel Layout", "x265 [info]",
                                 "x265 [warning]", "encoded ", "Qavg:"})
        || is_encoder_report(own) || names_a_library_version(own);
}

// Kept apart from the other failure lines because CausePicker takes this one as no cause at all
// when nothing was kept before it.
bool is_closing_words(QByteArrayView line)
{
    return line.startsWith(view(closing_words));
}

// These lines say that something failed but not why, so CausePicker looks to the lines kept before
// them. Expects the component to be cut off already.
bool is_failure_line(QByteArrayView line)
{
    return is_closing_words(line)
        || starts_with_any(line, {"Error initializing output stream",
                                  "Could not write header for output file", "Error while opening encoder",
                                  "Error opening output files", "Error while filtering",
                                  "Error while processing the decoded data", "Error marking filters as finished",
                                  "Error configuring filters", "Error reinitializing filters",
                                  "Failed to inject frame into filter network", "Error opening filters",
                                  "Error selecting an encoder", "Nothing was written into output file"});
}

// A match makes CausePicker ignore all further output and can replace a cause already chosen, so
// only prefixes that mean an unfinished output belong here.
bool is_write_error(QByteArrayView line)
{
    return starts_with_any(line, {"Error writing trailer of", "Error closing file"});
}

// Compares the whole line, apart from trailing blanks, so a component still in front makes it
// false.
bool is_cut_off_file(QByteArrayView line)
{
    return trimmed(line) == "moov atom not found";
}

// These lines carry their own reason, so CausePicker takes them as they are and does not consult
// the lines before.
bool is_own_cause(QByteArrayView line)
{
    return starts_with_any(line, {"Unknown encoder", "Unknown decoder", "Unrecognized option",
                                  "Unable to find a suitable output format", "Invalid frame size",
                                  "Requested output format"});
}

} // namespace ffmpeg_words
