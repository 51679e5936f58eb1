// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/job/encoding_job.h"

#include <QMetaType>

// An EncodingJob with the settings most cases start from (audio aac at 192k and
// 44100 Hz, bit depth 16, video libx264 at 2000k, source size and frame rate);
// each setter changes one field so a table row names only what it is about.
class Job
{
public:
    explicit Job(const QString &format,
                 const QString &input = QStringLiteral("/media/My Clips/holiday clip.mov"),
                 const QString &output = QStringLiteral("/out dir/holiday clip_encoded.out"))
    {
        job.input_file = input;
        job.output_file = output;
        job.format = format;
        job.audio_codec = QStringLiteral("aac");
        job.video_codec = QStringLiteral("libx264");
        job.audio_bitrate = QStringLiteral("192k");
        job.sample_rate = QStringLiteral("44100");
        job.bit_depth = QStringLiteral("16");
        job.video_bitrate = QStringLiteral("2000k");
    }

    // Audio-only as the window builds it: no video encoder and no video bitrate.
    Job &audio_only()
    {
        job.audio_only = true;
        job.video_codec.reset();
        job.video_bitrate.reset();
        return *this;
    }
    Job &audio_only_flag(bool on) { job.audio_only = on; return *this; }
    Job &audio(const QString &codec) { job.audio_codec = codec; return *this; }
    Job &video(std::optional<QString> codec) { job.video_codec = std::move(codec); return *this; }
    Job &audio_bitrate(const QString &rate) { job.audio_bitrate = rate; return *this; }
    Job &video_bitrate(std::optional<QString> rate) { job.video_bitrate = std::move(rate); return *this; }
    Job &sample_rate(const QString &rate) { job.sample_rate = rate; return *this; }
    Job &depth(const QString &bit_depth) { job.bit_depth = bit_depth; return *this; }
    Job &width(std::optional<int> w) { job.video_width = w; return *this; }
    Job &height(std::optional<int> h) { job.video_height = h; return *this; }
    Job &size(int w, int h) { return width(w).height(h); }
    Job &fps(std::optional<QString> rate) { job.video_fps = std::move(rate); return *this; }
    Job &input(const QString &path) { job.input_file = path; return *this; }
    Job &output(const QString &path) { job.output_file = path; return *this; }

    operator EncodingJob() const { return job; }

private:
    EncodingJob job;
};

// The window's start-up job for one input: mp3, audio only, encoder mp3, its output in
// `output_dir` (none: beside the input) named as the window names it.
inline EncodingJob mp3_job(const QString &input, const std::optional<QString> &output_dir = std::nullopt)
{
    return Job(QStringLiteral("mp3"), input, output_path_for(input, output_dir, QStringLiteral("mp3")))
        .audio(QStringLiteral("mp3"))
        .audio_only();
}

Q_DECLARE_METATYPE(EncodingJob)
