// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Takes a fuzzer's input apart: bytes, small numbers and texts, in order, until it runs
// out (then every read gives an empty or zero value).

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size) : rest(reinterpret_cast<const char *>(data), qsizetype(size)) {}

    bool empty() const { return rest.isEmpty(); }

    uint8_t byte()
    {
        if (rest.isEmpty())
            return 0;
        const uint8_t value = uint8_t(rest.front());
        rest = rest.sliced(1);
        return value;
    }

    // The next bytes up to a NUL (or the end), as UTF-8 text.
    QString text()
    {
        const qsizetype end = rest.indexOf('\0');
        const QByteArrayView part = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        return QString::fromUtf8(part);
    }

    // The next `n` bytes, or as many as are left.
    QByteArrayView bytes(qsizetype n)
    {
        const QByteArrayView part = rest.first(qMin(n, rest.size()));
        rest = rest.sliced(part.size());
        return part;
    }

    QByteArrayView all() const { return rest; }

private:
    QByteArrayView rest;
};

// A reader of a child's output (feed(QByteArrayView)) given `text` whole, and another
// given it in chunks of `chunk` bytes, as a pipe may hand it over.
template <typename Reader>
void feed_whole_and_cut(Reader &whole, Reader &cut, QByteArrayView text, qsizetype chunk)
{
    whole.feed(text);
    for (qsizetype at = 0; at < text.size(); at += chunk)
        cut.feed(text.sliced(at, qMin(chunk, text.size() - at)));
}

// Ends the run as a fault the fuzzer reports, with the reason.
#define FUZZ_CHECK(condition)                                                                                       \
    do {                                                                                                           \
        if (!(condition)) {                                                                                        \
            __builtin_printf("check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);                        \
            std::abort();                                                                                          \
        }                                                                                                          \
    } while (false)
