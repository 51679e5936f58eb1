// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/batch_outcome.h"

#include "engine/encoding_thread.h"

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

} // namespace

void BatchOutcome::record(const EncodingJob &job, bool success, const QString &message, bool was_skipped)
{
    if (was_skipped) {
        ++skipped;
    } else if (success) {
        ++converted;
    } else {
        ++failed;
        if (failures.size() < listed_failures)
            failures.append({QFileInfo(job.output_file).fileName(), reason(job, message)});
    }
}

QString BatchOutcome::reason(const EncodingJob &job, const QString &message)
{
    const QString prefix = EncodingThread::ffmpeg_error_prefix();
    QString text = message.startsWith(prefix) ? message.mid(prefix.size()) : message;
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString line;
    for (auto it = lines.crbegin(); it != lines.crend() && line.isEmpty(); ++it)
        line = it->trimmed();
    if (line.isEmpty())
        return EncodingThread::unknown_error_message();

    // FFmpeg names the file a system error is about in front of it; the end of a batch
    // names the file already.
    for (const QString &path : {job.output_file, job.input_file}) {
        const QString own = path + QStringLiteral(": ");
        if (!path.isEmpty() && line.size() > own.size() && line.startsWith(own))
            return line.mid(own.size());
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

QString BatchOutcome::details() const
{
    QStringList lines{tr("%1.").arg(counts())};
    if (!failures.isEmpty()) {
        lines << QString();
        for (const Failure &failure : failures)
            lines << tr("%1: %2").arg(failure.name, shortened(failure.reason));
        if (failed > failures.size())
            lines << tr("\u2026 and %n more", nullptr, failed - int(failures.size()));
    }
    return lines.join(QLatin1Char('\n'));
}
