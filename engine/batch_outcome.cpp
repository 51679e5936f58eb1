// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/batch_outcome.h"

#include "engine/error_tail.h"
#include "engine/ffmpeg_words.h"
#include "engine/job_messages.h"
#include "engine/output_files.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// A reason longer than this is shortened in the middle for the end-of-batch text:
// FFmpeg's last line names a path or stream at its start and the error at its end.
constexpr qsizetype longest_shown_reason = 160;

QString shortened(const QString &reason)
{
    if (reason.size() <= longest_shown_reason)
        return reason;
    const qsizetype head = longest_shown_reason / 2;
    const qsizetype tail = longest_shown_reason - head - 1;
    return reason.left(head) + QChar(0x2026) + reason.right(tail);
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

// The line without the part that names FFmpeg's component and its address.
QString without_component(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    const QByteArrayView own = ffmpeg_words::without_component(bytes);
    return own.size() == bytes.size() ? line : QString::fromUtf8(own);
}

QString failure_line(const BatchOutcome::Failure &failure)
{
    return BatchOutcome::tr("%1: %2").arg(failure.name, shortened(failure.reason));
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
            failures.append({QFileInfo(job.output_file).fileName(),
                             result.cause.isEmpty() ? reason(job, result.message) : result.cause});
        break;
    }
}

QString BatchOutcome::reason(const EncodingJob &job, const QString &message)
{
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
    // With nothing but those, the last line is all there is.
    QString line = lines.last();
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (!is_generic_line(*it)) {
            line = *it;
            break;
        }
    }
    line = without_component(line.trimmed());

    // FFmpeg names the file a system error is about in front of it ("/out/a.mp3:
    // Read-only file system"); the end of a batch names the file already.
    for (const QString &path : paths) {
        const QString own = path + QStringLiteral(": ");
        const qsizetype at = path.isEmpty() ? -1 : line.lastIndexOf(own);
        if (at >= 0 && line.size() > at + own.size())
            return line.mid(at + own.size());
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
