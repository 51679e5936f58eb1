// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ffmpeg/progress_parser.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads exactly two digits below 60 at p, if the text holds them before end.
bool two_digits(const char *p, const char *end, int *value)
{
    if (end - p < 2 || !is_digit(p[0]) || !is_digit(p[1]))
        return false;
    *value = (p[0] - '0') * 10 + (p[1] - '0');
    return *value < 60;
}

// Whether the line starts with the prefix. Every statistics line is tested against
// each banner prefix, so this is kept cheap: the first byte decides most of them.
bool starts(QByteArrayView line, std::string_view prefix)
{
    return size_t(line.size()) >= prefix.size() && line[0] == prefix[0]
           && std::memcmp(line.data(), prefix.data(), prefix.size()) == 0;
}

// Where the value of the line's first "time=" that starts a word begins, or -1.
qsizetype time_field(QByteArrayView line)
{
    static constexpr std::string_view key("time=");
    const std::string_view text(line.data(), size_t(line.size()));
    for (size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
        if (at == 0 || text[at - 1] == ' ' || text[at - 1] == '\t')
            return qsizetype(at + key.size());
    }
    return -1;
}

} // namespace

qint64 ProgressParser::parse_clock(QByteArrayView text)
{
    const char *p = text.data();
    const char *const end = p + text.size();
    // Hours: at least one digit (FFmpeg pads to two); nine at most keeps the sum far
    // from overflowing.
    const char *const hours_start = p;
    qint64 hours = 0;
    for (; p < end && is_digit(*p); ++p) {
        if (p - hours_start == 9)
            return -1;
        hours = hours * 10 + (*p - '0');
    }
    int minutes = 0;
    int seconds = 0;
    if (p == hours_start || end - p < 6 || p[0] != ':' || !two_digits(p + 1, end, &minutes) || p[3] != ':'
        || !two_digits(p + 4, end, &seconds))
        return -1;
    p += 6;

    int millis = 0;
    if (p < end && *p == '.') {
        const char *const first = ++p;
        for (int scale = 100; p < end && is_digit(*p); ++p, scale /= 10)
            millis += (*p - '0') * scale;
        if (p == first)
            return -1;
    }
    if (p < end && (is_digit(*p) || *p == ':' || *p == '.'))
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
    lines.feed(bytes, [this](QByteArrayView line) { take_line(line); });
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
    if (starts(line, "Input #")) {
        if (!starts(line, "Input #0,"))
            past_first_input = true;
        return;
    }
    if (starts(line, "Output #") || starts(line, "Stream mapping:")) {
        past_first_input = true;
        return;
    }
    static constexpr std::string_view duration_key("Duration:");
    if (starts(line, duration_key)) {
        if (duration_seen || past_first_input)
            return;
        duration_seen = true;
        QByteArrayView value = line.sliced(qsizetype(duration_key.size()));
        while (value.startsWith(' '))
            value = value.sliced(1);
        const qint64 ms = parse_clock(value);
        duration = ms > 0 ? ms : -1;
        return;
    }

    const qsizetype at = time_field(line);
    if (at < 0)
        return;
    // Statistics come after the banner: a Duration line from now on is not the
    // input's, and a position already reported is never clamped back.
    past_first_input = true;
    const qint64 ms = parse_clock(line.sliced(at));
    if (ms > reported)
        reported = ms;
}
