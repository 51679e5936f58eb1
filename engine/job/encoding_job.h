// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// One conversion: an input file into one output file with the chosen settings.
// Every setting is the exact text FFmpeg takes ("192k", "44100", "29.97", ...).
struct EncodingJob {
    QString input_file;
    QString output_file;
    QString format;
    QString audio_codec;
    std::optional<QString> video_codec;
    QString audio_bitrate;
    QString sample_rate;
    QString bit_depth;
    std::optional<QString> video_bitrate;
    std::optional<int> video_width;
    std::optional<int> video_height;
    std::optional<QString> video_fps;
    bool audio_only = false;
    // Keep every track, subtitle, chapter and tag of the input that the output format
    // holds (StreamPlan, build_kept_command); build_command() ignores it.
    bool keep_streams = false;
    // Give the output its input's modification time once it is in place.
    bool keep_dates = false;
};

// Audio encoders that take a bitrate.
extern const QStringList compressed_codecs;

// The full FFmpeg argument list for one job, program name first.
// Pure: reads no files and never fails; paths are single elements, never quoted.
QStringList build_command(const EncodingJob &job);

// Output path for an input: "<dir>/<stem>_encoded.<format>" in native separators.
// No directory (or an empty one) means the directory that holds the input.
QString output_path_for(const QString &input_file, const std::optional<QString> &output_dir,
                        const QString &format);
