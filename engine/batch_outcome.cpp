// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/batch_outcome.h"

#include "engine/encoding_thread.h"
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

bool names_a_library_version(const QString &line);

// FFmpeg's lines that name no cause: its closing words and the steps that gave up
// because of an error told above them, its statistics, and its banner (also a banner
// line cut at the front of the tail).
bool is_generic_line(const QString &line)
{
    static const QLatin1String starts[] = {
        QLatin1String("Conversion failed!"),
        QLatin1String("Error initializing output stream"),
        QLatin1String("Could not write header for output file"),
        QLatin1String("Press [q] to stop"),
        QLatin1String("size="),
        QLatin1String("frame="),
        QLatin1String("video:"),
        QLatin1String("Input #"),
        QLatin1String("Output #"),
        QLatin1String("Stream mapping:"),
        QLatin1String("ffmpeg version"),
        QLatin1String("built with"),
        QLatin1String("configuration:"),
    };
    const QString trimmed = line.trimmed();
    for (const QLatin1String &start : starts) {
        if (trimmed.startsWith(start))
            return true;
    }
    return names_a_library_version(line);
}

// A banner line of FFmpeg's: one of its libraries, its name starting a word, then
// spaces and its version ("  libavcodec     59. 37.100 / 59. 37.100"). Matched by
// hand: the worker thread calls this, and QRegularExpression keeps a thread-local
// stack whose destructor, in MinGW builds, makes the process hang at exit once a
// worker thread has used it.
bool names_a_library_version(const QString &line)
{
    static const QLatin1String libraries[] = {
        QLatin1String("libavutil"), QLatin1String("libavcodec"),  QLatin1String("libavformat"),
        QLatin1String("libavdevice"), QLatin1String("libavfilter"), QLatin1String("libswscale"),
        QLatin1String("libswresample"), QLatin1String("libpostproc"),
    };
    for (const QLatin1String &library : libraries) {
        for (qsizetype at = line.indexOf(library); at >= 0; at = line.indexOf(library, at + 1)) {
            if (at > 0 && (line.at(at - 1).isLetterOrNumber() || line.at(at - 1) == QLatin1Char('_')))
                continue;
            qsizetype next = at + library.size();
            const qsizetype spaces = next;
            while (next < line.size() && line.at(next).isSpace())
                ++next;
            if (next > spaces && next < line.size() && line.at(next).isDigit())
                return true;
        }
    }
    return false;
}

// "[mp4 @ 0x55bcba876280] Could not find tag ..." without the part that names FFmpeg's
// component and its address.
QString without_component(const QString &line)
{
    if (!line.startsWith(QLatin1Char('[')))
        return line;
    const qsizetype close = line.indexOf(QLatin1String("] "));
    if (close < 0 || !line.left(close).contains(QLatin1String(" @ 0x")))
        return line;
    return line.mid(close + 2);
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
    const QString prefix = EncodingThread::ffmpeg_error_prefix();
    QString text = message.startsWith(prefix) ? message.mid(prefix.size()) : message;
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    if (lines.isEmpty())
        return EncodingThread::unknown_error_message();

    // The last line that names the cause; FFmpeg's closing lines come after it. With
    // nothing but those, the last line is all there is.
    QString line = lines.last();
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (!is_generic_line(*it)) {
            line = *it;
            break;
        }
    }
    line = without_component(line.trimmed());

    // FFmpeg names the file a system error is about in front of it ("/out/a.mp3:
    // Read-only file system", "Error closing file /out/a.mp3: No space left on device");
    // the end of a batch names the file already.
    for (const QString &path : {unfinished_path(job.output_file), job.output_file, job.input_file}) {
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
