// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/retry_words.h"

#include "engine/job/format_rules.h"

#include <QStringList>

// Describes in one line the settings a second try would use, for the offer before it and the
// message once it starts. settings() lists only what applies to the job, leaving out unset or
// empty values, and offer() and started() put that list into their sentences. Both describe the
// first job alone, so the list they are given must share its settings.
QString RetryWords::settings(const EncodingJob &job)
{
    // FFmpeg's "128k" as the window shows it.
    const auto kbps = [](QString rate) {
        // `rate` is a copy, so the job keeps its "128k" while the text reads "128 kbps".
        if (rate.endsWith(QLatin1Char('k')))
            rate.chop(1);
        return tr("%1 kbps").arg(rate);
    };
    QStringList parts{job.format};
    if (!job.audio_only && job.video_codec) {
        parts << *job.video_codec;
        if (job.video_bitrate && !job.video_bitrate->isEmpty())
            parts << kbps(*job.video_bitrate);
        if (job.video_width && job.video_height)
            parts << QStringLiteral("%1\u00d7%2").arg(*job.video_width).arg(*job.video_height);
        if (job.video_fps && !job.video_fps->isEmpty())
            parts << tr("%1 fps").arg(*job.video_fps);
    }
    // The rate and the depth where FFmpeg is given them.
    if (build_command(job).contains(QStringLiteral("-b:a")))
        parts << kbps(job.audio_bitrate);
    if (!job.sample_rate.isEmpty())
        parts << tr("%1 Hz").arg(job.sample_rate);
    if (format_rules::takes_bit_depth(job.audio_codec) && !job.bit_depth.isEmpty())
        parts << tr("%1-bit").arg(job.bit_depth);
    return parts.join(QStringLiteral(", "));
}

QString RetryWords::offer(const QList<EncodingJob> &again)
{
    // first() needs a list that is not empty, so this check has to come before it.
    if (again.isEmpty())
        return QString();
    const QString settings = RetryWords::settings(again.first());
    // One file has its own sentence because %n picks a plural form only through a loaded
    // translation; the untranslated text would read "1 files".
    if (again.size() == 1)
        return tr("Retry 1 file as %1, the settings of its batch").arg(settings);
    return tr("Retry %n files as %1, the settings of their batch", nullptr, int(again.size())).arg(settings);
}

QString RetryWords::started(const QList<EncodingJob> &again)
{
    if (again.isEmpty())
        return QString();
    const QString settings = RetryWords::settings(again.first());
    if (again.size() == 1)
        return tr("Retrying 1 file as %1, the settings of its batch").arg(settings);
    return tr("Retrying %n files as %1, the settings of their batch", nullptr, int(again.size())).arg(settings);
}
