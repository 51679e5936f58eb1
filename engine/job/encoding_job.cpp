// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/job/encoding_job.h"

#include <QDir>

// Turns a job's settings into FFmpeg's argument list and works out the name of its output file.
// build_command() puts the input first, then the video options, the audio encoder with its rates
// and what mov and mpeg need, and the output last. The audio encoder passes through two
// corrections on the way, by bit depth for wav and aiff and then by container. The mov and mpeg
// steps search the list built so far, so they must run after append_video_options().
// output_path_for() works on the path's text alone.
const QStringList compressed_codecs = {
    QStringLiteral("aac"), QStringLiteral("mp3"), QStringLiteral("mp2"),
    QStringLiteral("libvorbis"), QStringLiteral("libopus"),
};

namespace {

// Empty text and zero count as unset, so a width of 0 or a bitrate of "" adds no option.
bool is_set(const std::optional<QString> &value) { return value && !value->isEmpty(); }
bool is_set(const std::optional<int> &value) { return value && *value != 0; }

// PCM encoder for "wav" (little-endian) or "aiff" (big-endian) by bit depth;
// an unknown depth keeps the chosen encoder.
QString pcm_encoder(const QString &bit_depth, bool big_endian, const QString &fallback)
{
    // One byte per sample has no byte order, so this name takes no suffix and is settled before
    // one is chosen.
    if (bit_depth == QLatin1String("8"))
        return QStringLiteral("pcm_u8");
    const char *suffix = big_endian ? "be" : "le";
    if (bit_depth == QLatin1String("16"))
        return QStringLiteral("pcm_s16") + QLatin1String(suffix);
    if (bit_depth == QLatin1String("24"))
        return QStringLiteral("pcm_s24") + QLatin1String(suffix);
    if (bit_depth == QLatin1String("32"))
        return QStringLiteral("pcm_s32") + QLatin1String(suffix);
    if (bit_depth == QLatin1String("32f"))
        return QStringLiteral("pcm_f32") + QLatin1String(suffix);
    return fallback;
}

// The audio encoder the container can hold: at most one correction applies.
QString container_audio_encoder(const QString &format, const QString &encoder)
{
    // For example, webm with aac becomes libvorbis, while webm with libopus passes through
    // unchanged.
    if (format == QLatin1String("webm")) {
        if (encoder != QLatin1String("libvorbis") && encoder != QLatin1String("libopus"))
            return QStringLiteral("libvorbis");
    } else if (format == QLatin1String("mpeg") || format == QLatin1String("mpg")) {
        if (encoder != QLatin1String("mp2") && encoder != QLatin1String("mp3"))
            return QStringLiteral("mp2");
    } else if (format == QLatin1String("mp4")) {
        if (encoder == QLatin1String("libvorbis"))
            return QStringLiteral("aac");
    } else if (format == QLatin1String("avi")) {
        if (encoder == QLatin1String("libopus"))
            return QStringLiteral("mp3");
    }
    return encoder;
}

void append_video_options(const EncodingJob &job, QStringList &args)
{
    if (job.audio_only) {
        args << QStringLiteral("-vn");
        return;
    }
    // Without a video codec no video option is written at all, not even a size or rate, and FFmpeg
    // picks the encoder itself.
    if (!is_set(job.video_codec))
        return;

    const QString &codec = *job.video_codec;
    const bool copy = codec == QLatin1String("copy");
    const bool reshapes = is_set(job.video_width) || is_set(job.video_height) || is_set(job.video_fps);

    // A copied stream cannot be resized or re-timed, so such a copy is re-encoded.
    args << QStringLiteral("-c:v") << (copy && reshapes ? QStringLiteral("libx264") : codec);
    if (!copy && is_set(job.video_bitrate))
        args << QStringLiteral("-b:v") << *job.video_bitrate;
    // "-s" needs both numbers, so a width or height alone adds nothing here.
    if (is_set(job.video_width) && is_set(job.video_height))
        args << QStringLiteral("-s")
             << QStringLiteral("%1x%2").arg(*job.video_width).arg(*job.video_height);
    if (is_set(job.video_fps))
        args << QStringLiteral("-r") << *job.video_fps;
    if (codec == QLatin1String("libvpx-vp9"))
        args << QStringLiteral("-deadline") << QStringLiteral("realtime")
             << QStringLiteral("-cpu-used") << QStringLiteral("5")
             << QStringLiteral("-row-mt") << QStringLiteral("1");
}

// Whether some "-c:v" in the list is followed by this encoder. Every "-c:v" is
// looked at, since an earlier one may be a path (an input file named "-c:v").
bool has_video_encoder(const QStringList &args, const QString &encoder)
{
    for (int i = 0; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("-c:v") && args.at(i + 1) == encoder)
            return true;
    }
    return false;
}

} // namespace

QStringList build_command(const EncodingJob &job)
{
    // These four elements open every command. build_kept_command() relies on it: it looks for
    // "-vn" at index 4, right behind them.
    QStringList args{QStringLiteral("ffmpeg"), QStringLiteral("-i"), job.input_file, QStringLiteral("-y")};

    append_video_options(job, args);

    QString encoder = job.audio_codec;
    // The bit depth outranks the chosen encoder here: wav with "24" gives pcm_s24le whatever
    // audio_codec says.
    if (job.format == QLatin1String("wav"))
        encoder = pcm_encoder(job.bit_depth, false, encoder);
    else if (job.format == QLatin1String("aiff"))
        encoder = pcm_encoder(job.bit_depth, true, encoder);
    encoder = container_audio_encoder(job.format, encoder);
    args << QStringLiteral("-c:a") << encoder;

    // Tested after the container's correction, so that flac chosen for webm, by now libvorbis,
    // gets its bitrate.
    if (compressed_codecs.contains(encoder) || compressed_codecs.contains(job.audio_codec))
        args << QStringLiteral("-b:a") << job.audio_bitrate;

    args << QStringLiteral("-ar") << job.sample_rate;

    const bool reencodes_video = is_set(job.video_codec) && *job.video_codec != QLatin1String("copy");

    if (job.format == QLatin1String("mov")) {
        if (reencodes_video)
            args << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
        // Searches the list instead of asking job.video_codec, because a copy with a new size has
        // become libx264 in append_video_options().
        if (!job.audio_only && has_video_encoder(args, QStringLiteral("libx264")))
            args << QStringLiteral("-preset") << QStringLiteral("faster");
    }

    if (job.format == QLatin1String("mpeg") || job.format == QLatin1String("mpg")) {
        args << QStringLiteral("-f") << QStringLiteral("mpeg");
        if (reencodes_video) {
            // Replaces the encoder already in the list: libx264 for mpg becomes mpeg2video, while
            // mpeg1video stays.
            for (int i = 0; i + 1 < args.size(); ++i) {
                if (args.at(i) != QLatin1String("-c:v"))
                    continue;
                QString &value = args[i + 1];
                if (value != QLatin1String("copy") && value != QLatin1String("mpeg2video")
                    && value != QLatin1String("mpeg1video"))
                    value = QStringLiteral("mpeg2video");
            }
        }
    }

    // The output has to stay last, since build_kept_command() takes it off the end to insert its
    // own options before it.
    args << job.output_file;
    return args;
}

namespace {

// "name" without its last extension; a name whose part before the last dot is
// empty or only dots (".hidden", "..x") is its own stem.
QString file_stem(const QString &name)
{
    // Only the last extension goes: "a.tar.gz" gives "a.tar".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return name;
    const QString before = name.left(dot);
    bool only_dots = true;
    for (QChar c : before) {
        if (c != QLatin1Char('.')) {
            only_dots = false;
            break;
        }
    }
    return only_dots ? name : before;
}

QString join_path(QString dir, const QString &name)
{
    if (dir.isEmpty())
        return name;
    // Stops at one character so that the root survives: "/out//" with "x.mp3" gives "/out/x.mp3",
    // and "/" gives "/x.mp3".
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    if (dir.endsWith(QLatin1Char('/')))
        return dir + name;
    return dir + QLatin1Char('/') + name;
}

} // namespace

QString output_path_for(const QString &input_file, const std::optional<QString> &output_dir,
                        const QString &format)
{
    // With forward slashes throughout, one search finds the folder's end. "/in/song.flac" to mp3
    // gives "/in/song_encoded.mp3"; a bare "song.flac" has no slash and gives the relative
    // "song_encoded.mp3".
    const QString input = QDir::fromNativeSeparators(input_file);
    const int slash = input.lastIndexOf(QLatin1Char('/'));
    const QString name = slash < 0 ? input : input.mid(slash + 1);
    const QString out_name = file_stem(name) + QStringLiteral("_encoded.") + format;

    QString dir;
    if (output_dir && !output_dir->isEmpty())
        dir = QDir::fromNativeSeparators(*output_dir);
    else if (slash >= 0)
        dir = input.left(slash + 1);
    return QDir::toNativeSeparators(join_path(dir, out_name));
}
