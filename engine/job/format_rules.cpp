// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/job/format_rules.h"

namespace format_rules {

namespace {

// Builds a new list on each call, so a caller may change what it gets without touching the next
// caller's.
QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QLatin1String(item);
    return list;
}

// The match is exact, letter case included: "MP3" is not "mp3".
bool one_of(const QString &text, std::initializer_list<const char *> items)
{
    for (const char *item : items) {
        if (text == QLatin1String(item))
            return true;
    }
    return false;
}

} // namespace

// Each name is also the output's extension in output_path_for() and the key of the container table
// in stream_plan.cpp. A format added here without a row there is planned with one audio track and
// no subtitles, cover, chapters or tags.
QStringList output_formats()
{
    return texts({"mp3", "wav", "flac", "aiff", "aac", "m4a", "ogg", "mp4", "mkv", "avi", "mov", "webm", "flv",
                  "wmv", "mpeg", "mpg", "m4v", "3gp"});
}

QStringList audio_codecs()
{
    return texts({"aac", "mp3", "mp2", "libvorbis", "libopus", "flac", "pcm_s16le", "pcm_s24le", "pcm_s32le",
                  "pcm_f32le"});
}

QStringList bit_depths()
{
    return texts({"8", "16", "24", "32", "32f"});
}

QStringList sample_rates()
{
    return texts({"22050", "44100", "48000", "96000", "192000"});
}

QStringList video_codecs()
{
    return texts({"libx264", "libx265", "libvpx-vp9", "mpeg4", "mpeg2video", "libxvid", "libx264rgb", "copy"});
}

QStringList frame_rates()
{
    return texts({"23.976", "24", "25", "29.97", "30", "50", "60"});
}

FormatDefaults defaults_for(const QString &format)
{
    // aiff shares wav's little-endian name. build_command() puts the big-endian one in its place
    // by bit depth, such as pcm_s24be for "24".
    if (one_of(format, {"wav", "aiff"}))
        return {QStringLiteral("pcm_s16le"), std::nullopt, false};
    if (one_of(format, {"flac"}))
        return {QStringLiteral("flac"), std::nullopt, false};
    if (one_of(format, {"mp3"}))
        return {QStringLiteral("mp3"), std::nullopt, true};
    if (one_of(format, {"aac", "m4a"}))
        return {QStringLiteral("aac"), std::nullopt, false};
    if (one_of(format, {"ogg"}))
        return {QStringLiteral("libvorbis"), std::nullopt, false};
    if (one_of(format, {"webm"}))
        return {QStringLiteral("libvorbis"), QStringLiteral("libvpx-vp9"), false};
    // The same pair that build_command() falls back on for these formats, so this choice reaches
    // FFmpeg uncorrected.
    if (one_of(format, {"mpeg", "mpg"}))
        return {QStringLiteral("mp2"), QStringLiteral("mpeg2video"), false};
    if (one_of(format, {"mov", "mp4", "m4v"}))
        return {QStringLiteral("aac"), QStringLiteral("libx264"), false};
    // "mkv", "avi", "flv", "wmv" and "3gp" keep the codecs as they are.
    return {};
}

bool takes_bit_depth(const QString &audio_codec)
{
    return audio_codec.startsWith(QLatin1String("pcm_")) || audio_codec == QLatin1String("flac");
}

QList<EncodingJob> jobs_for(const QStringList &inputs, const EncodingJob &settings,
                            const std::optional<QString> &output_dir)
{
    QList<EncodingJob> list;
    list.reserve(inputs.size());
    for (const QString &input : inputs) {
        // Copies all the settings, then overwrites both paths, so whatever paths `settings`
        // carried never reach a job.
        EncodingJob job = settings;
        job.input_file = input;
        job.output_file = output_path_for(input, output_dir, settings.format);
        list.append(job);
    }
    return list;
}

} // namespace format_rules
