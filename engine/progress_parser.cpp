// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/progress_parser.h"

#include <algorithm>
#include <cstring>

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The first occurrence of c in [from, end), or end.
const char *find(const char *from, const char *end, char c)
{
    const void *hit = std::memchr(from, c, size_t(end - from));
    return hit ? static_cast<const char *>(hit) : end;
}

// Reads exactly two digits below 60 at text[at].
bool two_digits(QByteArrayView text, qsizetype at, int *value)
{
    if (at + 2 > text.size() || !is_digit(text[at]) || !is_digit(text[at + 1]))
        return false;
    *value = (text[at] - '0') * 10 + (text[at + 1] - '0');
    return *value < 60;
}

// The position of the first "time=" in the line that starts a word, or -1.
qsizetype time_field(QByteArrayView line)
{
    static constexpr QByteArrayView key("time=");
    for (qsizetype at = line.indexOf(key); at >= 0; at = line.indexOf(key, at + 1)) {
        if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t')
            return at + key.size();
    }
    return -1;
}

} // namespace

qint64 ProgressParser::parse_clock(QByteArrayView text)
{
    // Hours: at least one digit (FFmpeg pads to two); nine at most keeps the sum far
    // from overflowing.
    qsizetype at = 0;
    qint64 hours = 0;
    while (at < text.size() && is_digit(text[at])) {
        if (at == 9)
            return -1;
        hours = hours * 10 + (text[at] - '0');
        ++at;
    }
    int minutes = 0;
    int seconds = 0;
    if (at == 0 || at >= text.size() || text[at] != ':' || !two_digits(text, at + 1, &minutes)
        || at + 3 >= text.size() || text[at + 3] != ':' || !two_digits(text, at + 4, &seconds))
        return -1;
    at += 6;

    int millis = 0;
    if (at < text.size() && text[at] == '.') {
        const qsizetype first = ++at;
        for (int scale = 100; at < text.size() && is_digit(text[at]); ++at, scale /= 10)
            millis += (text[at] - '0') * scale;
        if (at == first)
            return -1;
    }
    if (at < text.size() && (is_digit(text[at]) || text[at] == ':' || text[at] == '.'))
        return -1;
    return ((hours * 60 + minutes) * 60 + seconds) * 1000 + millis;
}

qint64 ProgressParser::position_ms() const
{
    if (reported < 0)
        return 0;
    return duration >= 0 ? std::min(reported, duration) : reported;
}

void ProgressParser::feed(QByteArrayView bytes)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    // The next CR and the next LF, each searched for again only once passed, so a
    // chunk is scanned once however its line ends are mixed.
    const char *cr = find(p, end, '\r');
    const char *lf = find(p, end, '\n');
    while (p < end) {
        const char *eol = std::min(cr, lf);
        const qsizetype length = eol - p;
        if (eol == end) {
            // The line goes on in a later chunk.
            if (!skipping && partial.size() + length > longest_line) {
                skipping = true;
                partial.clear();
                partial.squeeze();
            }
            if (!skipping)
                partial.append(p, length);
            return;
        }
        if (skipping) {
            skipping = false;
        } else if (partial.isEmpty()) {
            if (length <= longest_line)
                take_line(QByteArrayView(p, length));
        } else {
            if (partial.size() + length <= longest_line) {
                partial.append(p, length);
                take_line(partial);
            }
            partial.clear();
        }
        p = eol + 1;
        if (cr < p)
            cr = find(p, end, '\r');
        if (lf < p)
            lf = find(p, end, '\n');
    }
}

void ProgressParser::take_line(QByteArrayView line)
{
    qsizetype start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    line = line.sliced(start);
    if (line.isEmpty())
        return;

    // The banner describes each input ("Input #0, wav, from 'in.wav':", its
    // "Duration:" line, its streams), then "Stream mapping:" and the output, whose
    // own lines are not the input's.
    if (line.startsWith("Input #")) {
        if (!line.startsWith("Input #0,"))
            past_first_input = true;
        return;
    }
    if (line.startsWith("Output #") || line.startsWith("Stream mapping:")) {
        past_first_input = true;
        return;
    }
    static constexpr QByteArrayView duration_key("Duration:");
    if (line.startsWith(duration_key)) {
        if (duration_seen || past_first_input)
            return;
        duration_seen = true;
        QByteArrayView value = line.sliced(duration_key.size());
        while (value.startsWith(' '))
            value = value.sliced(1);
        const qint64 ms = parse_clock(value);
        duration = ms > 0 ? ms : -1;
        return;
    }

    const qsizetype at = time_field(line);
    if (at < 0)
        return;
    const qint64 ms = parse_clock(line.sliced(at));
    if (ms > reported)
        reported = ms;
}
