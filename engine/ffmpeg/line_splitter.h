// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstring>

// Cuts a child's error output, fed in chunks as they arrive, into lines. Lines end in
// LF, CR LF or a lone CR (FFmpeg ends each interim statistics line with a CR); a line
// split across chunks is joined again. Memory stays bounded: a line longer than
// `longest` bytes is skipped whole, and only the part of a line still waiting for its
// end is ever held.
template <qsizetype longest>
class LineSplitter
{
public:
    // Hands each whole line, without its end, to take_line(QByteArrayView).
    template <typename TakeLine>
    void feed(QByteArrayView bytes, TakeLine &&take_line)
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
                if (!skipping && partial.size() + length > longest) {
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
                if (length <= longest)
                    take_line(QByteArrayView(p, length));
            } else {
                if (partial.size() + length <= longest) {
                    partial.append(p, length);
                    take_line(QByteArrayView(partial));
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

    // The start of a line still waiting for its end (empty when it is being skipped).
    QByteArrayView unfinished() const { return partial; }

private:
    // The first occurrence of c in [from, end), or end.
    static const char *find(const char *from, const char *end, char c)
    {
        if (from == end)
            return end;
        const void *hit = std::memchr(from, c, size_t(end - from));
        return hit ? static_cast<const char *>(hit) : end;
    }

    QByteArray partial;
    bool skipping = false;
};
