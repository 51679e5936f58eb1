// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ffmpeg/cause_picker.h"

#include "engine/ffmpeg/ffmpeg_words.h"

#include <QStringDecoder>

using namespace ffmpeg_words;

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
    if (is_statistics(line)) {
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
    if (error || !is_closing_words(own)) {
        *chosen = {line.toByteArray(), false};
        return true;
    }
    return false;
}

QString CausePicker::cause(const QStringList &paths, int *named) const
{
    if (named)
        *named = -1;
    Decision chosen = decision;
    if (!decided && !decide(lines.unfinished(), recent, &chosen))
        return QString();

    const QByteArrayView line = trimmed(without_component(chosen.line));
    QString text = decode(line);
    // FFmpeg names the file it is about in front of the cause; the user knows which
    // file it is, once the end of a batch names it.
    for (int k = 0; k < paths.size(); ++k) {
        if (paths.at(k).isEmpty())
            continue;
        const QString own = paths.at(k) + QStringLiteral(": ");
        const qsizetype at = text.lastIndexOf(own);
        if (at >= 0 && text.size() > at + own.size()) {
            text = text.mid(at + own.size());
            if (named)
                *named = k;
            break;
        }
    }
    if (chosen.error_only) {
        const SystemErrorText *error = ending_error(line);
        return error ? QString::fromLatin1(error->text.data(), qsizetype(error->text.size())) : QString();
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
