// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/job/encoding_job.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The choices the settings offer, in the order they are offered, and the rules that
// tie them together. Pure: no widgets, no files.
namespace format_rules {

QStringList output_formats();
QStringList audio_codecs();
QStringList bit_depths();
QStringList sample_rates();
QStringList video_codecs();
// The frame rates besides the first entry, which keeps the source's rate.
QStringList frame_rates();

// What choosing an output format selects: the audio and video encoder it suits (none
// where the choice stays as it is) and whether it is audio only by nature ("mp3").
struct FormatDefaults {
    std::optional<QString> audio_codec;
    std::optional<QString> video_codec;
    bool forces_audio_only = false;
};
FormatDefaults defaults_for(const QString &format);

// Whether the bit depth applies to an audio encoder's choice: the PCM encoders and FLAC.
bool takes_bit_depth(const QString &audio_codec);

// One job per input, top to bottom, each with `settings` (a job whose paths are
// ignored) and its output named by output_path_for().
QList<EncodingJob> jobs_for(const QStringList &inputs, const EncodingJob &settings,
                            const std::optional<QString> &output_dir);

} // namespace format_rules
