// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/results/batch_outcome.h"

#include "engine/ffmpeg/error_tail.h"
#include "engine/ffmpeg/ffmpeg_words.h"
#include "engine/results/job_messages.h"
#include "engine/files/one_line.h"
#include "engine/files/output_files.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// A reason longer than this is shortened in the middle for the end-of-batch text:
// FFmpeg's last line names a path or stream at its start and the error at its end.
constexpr qsizetype longest_shown_reason = 160;

// A file name longer than this is shortened in the middle too, so that the box stays
// within the screen; its start and its extension are kept.
constexpr qsizetype longest_shown_name = 64;

QString shortened(const QString &text, qsizetype most = longest_shown_reason)
{
    if (text.size() <= most)
        return text;
    qsizetype head = most / 2;
    qsizetype tail = most - head - 1;
    // A surrogate pair stays whole on both sides of the cut.
    if (text.at(head - 1).isHighSurrogate())
        --head;
    if (text.at(text.size() - tail).isLowSurrogate())
        --tail;
    return text.left(head) + QChar(0x2026) + text.right(tail);
}

// A file name on one line (one_line()), then shortened.
QString shown_name(const QString &name)
{
    return shortened(one_line(name), longest_shown_name);
}

// A line of FFmpeg's that names no cause: its banner, statistics and descriptions,
// and its closing words and the steps that gave up because of an error told above
// them.
bool is_generic_line(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    return ffmpeg_words::is_noise(ffmpeg_words::trimmed(bytes))
        || ffmpeg_words::is_failure_line(ffmpeg_words::without_component(ffmpeg_words::trimmed(bytes)));
}

QString failure_line(const BatchOutcome::Failure &failure)
{
    return BatchOutcome::tr("%1: %2").arg(shown_name(failure.name), shortened(failure.reason));
}

} // namespace

void BatchOutcome::record(const EncodingJob &job, const JobResult &result)
{
    switch (result.kind) {
    case JobKind::not_run:
    case JobKind::already_converted:
        ++skipped;
        break;
    case JobKind::converted:
        ++converted;
        break;
    case JobKind::cancelled:
        ++cancelled;
        break;
    case JobKind::failed:
    case JobKind::timed_out:
        ++failed;
        if (failures.size() < listed_failures)
            failures.append({QFileInfo(result.about_input ? job.input_file : job.output_file).fileName(),
                             result.cause.isEmpty() ? reason(job, result.message) : result.cause});
        break;
    }
}

QString BatchOutcome::reason(const EncodingJob &job, const QString &message, bool *about_input)
{
    if (about_input)
        *about_input = false;
    const bool from_ffmpeg = message.startsWith(job_messages::ffmpeg_error_prefix());
    QString text = job_messages::without_ffmpeg_error_prefix(message);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    // A tail as long as the worker keeps was most likely cut inside its first line.
    if (from_ffmpeg && text.size() >= ErrorTail::characters && lines.size() > 1)
        lines.removeFirst();
    if (lines.isEmpty())
        return job_messages::unknown_error();

    const QStringList paths{unfinished_path(job.output_file), job.output_file, job.input_file};
    // The last line that names the cause; FFmpeg's closing lines come after it.
    // With nothing but those, its last words of giving up are all there is; its
    // banner, descriptions and statistics alone name nothing.
    QString line;
    QString last_failure;
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (!is_generic_line(*it)) {
            line = *it;
            break;
        }
        if (last_failure.isEmpty() && !ffmpeg_words::is_noise(ffmpeg_words::trimmed(it->toUtf8())))
            last_failure = *it;
    }
    if (line.isEmpty())
        line = last_failure;
    if (line.isEmpty())
        return job_messages::unknown_error();
    line = ffmpeg_words::text_without_component(line.trimmed());

    // FFmpeg names the file a system error is about in front of it ("/out/a.mp3:
    // Read-only file system"); the end of a batch names the file already.
    for (qsizetype k = 0; k < paths.size(); ++k) {
        const QString own = paths.at(k) + QStringLiteral(": ");
        const qsizetype at = paths.at(k).isEmpty() ? -1 : line.lastIndexOf(own);
        if (at >= 0 && line.size() > at + own.size()) {
            // The input is the last of them.
            if (about_input)
                *about_input = k == paths.size() - 1;
            return line.mid(at + own.size());
        }
    }
    return line;
}

QString BatchOutcome::counts() const
{
    QStringList parts;
    if (converted > 0)
        parts << tr("%n converted", nullptr, converted);
    if (failed > 0)
        parts << tr("%n failed", nullptr, failed);
    if (cancelled > 0)
        parts << tr("%n cancelled", nullptr, cancelled);
    if (skipped > 0)
        parts << tr("%n skipped", nullptr, skipped);
    if (not_started() > 0)
        parts << tr("%n not started (cancelled)", nullptr, not_started());
    if (parts.isEmpty())
        parts << tr("%n converted", nullptr, 0);
    return parts.join(QStringLiteral(", "));
}

QString BatchOutcome::summary_line() const
{
    return tr("Done: %1.").arg(counts());
}

QString BatchOutcome::first_failure() const
{
    return failures.isEmpty() ? QString() : failure_line(failures.first());
}

QString BatchOutcome::details() const
{
    QStringList lines{tr("%1.").arg(counts())};
    if (!failures.isEmpty()) {
        lines << QString();
        for (const Failure &failure : failures)
            lines << failure_line(failure);
        if (failed > failures.size())
            lines << tr("\u2026 and %n more", nullptr, failed - int(failures.size()));
    }
    return lines.join(QLatin1Char('\n'));
}
