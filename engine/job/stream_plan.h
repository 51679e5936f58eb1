// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/job/encoding_job.h"
#include "engine/probe/probe_result.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// What "Keep all tracks, subtitles and tags" keeps of one file in the job's output
// format, made from what ffprobe found in it: every film stream (unless the job is
// audio only) converted with the job's video settings, every audio track with its
// audio settings (only one where the container holds one), the subtitles as the
// container holds them, the cover copied, attachments in mkv, and the chapters and
// tags; and what the container cannot hold, with why. Pure: no files, no FFmpeg.
struct StreamPlan {
    Q_DECLARE_TR_FUNCTIONS(StreamPlan)

public:
    // What becomes of a kept stream.
    enum class Role {
        // Converted with the job's video or audio settings.
        film,
        audio,
        // Written as `codec` ("mov_text", "webvtt", "srt", or "copy": as it is).
        subtitle,
        // Copied as it is.
        attachment,
        cover,
    };
    struct Kept {
        MediaStream stream;
        Role role = Role::audio;
        QString codec;
    };
    // A stream of the file, or a part of it (chapters, tags, titles), that the output
    // goes without.
    struct LeftOut {
        enum class What { audio, subtitle, image_subtitle, cover, attachment, data, chapters, tags, titles, refused };
        What what = What::data;
        int count = 1;
        // refused: FFmpeg's words, and what it refused (stream_words()).
        QString reason;
        QString name;
    };

    // False when the file's streams are not known (not probed, or ffprobe failed): the
    // job then runs as build_command() has it.
    bool known = false;
    // Why the streams are not known.
    QString unknown_reason;
    QString format;
    // In the output's order: the n-th entry is the output's stream n.
    QList<Kept> kept;
    QList<LeftOut> left_out;
    int chapters = 0;
    bool tags = false;

    // The plan of `job` for a file that ffprobe found to be `probe`.
    static StreamPlan make(const EncodingJob &job, const ProbeResult &probe);

    // The same plan without the output's stream `output_stream`, which FFmpeg refused
    // with `reason`.
    StreamPlan without(int output_stream, const QString &reason) const;

    // Whether the output's stream `output_stream` may go when FFmpeg refuses it: a
    // subtitle, an attachment, the cover, or an audio track after the first; never the
    // film or the first audio track, without which the output would not be what the
    // job asks for.
    bool can_leave_out(int output_stream) const;

    // Which output stream a refusal of FFmpeg's names ("Could not find tag for codec
    // gif in stream #1, ..."), -1 when it names none.
    static int refused_stream(const QString &ffmpeg_words);

    // For the log and the file's tooltip, on one line: "Kept: video h264, 2 audio tracks
    // (eng, deu), 1 subtitle as mov_text, 2 chapters, tags. Left out: 1 image subtitle
    // (mp4 holds text subtitles only)."
    QString words() const;
    // What the output's stream `output_stream` is, in a word or two ("the cover",
    // "a subtitle"), for the note of a refusal.
    QString stream_words(int output_stream) const;

    // The log's notes when FFmpeg refused a kept stream (`what`, stream_words()) or the
    // plan as a whole, with FFmpeg's words, and the file runs again.
    static QString refused_note(const QString &what, const QString &ffmpeg_words);
    static QString plan_refused_note(const QString &ffmpeg_words);
    // What a file kept that ran again without its plan.
    static QString without_plan_words();
};

// The FFmpeg argument list of `job` that keeps what `plan` keeps: build_command(job)
// with the streams chosen one by one, each with its own codec where it is not
// converted with the job's settings, the chapters and tags taken from the input, and
// the output last. A plan that is not known gives build_command(job). Pure.
QStringList build_kept_command(const EncodingJob &job, const StreamPlan &plan);
