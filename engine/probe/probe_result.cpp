// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/probe/probe_result.h"

#include "engine/results/clock_text.h"
#include "engine/ffmpeg/ffmpeg_words.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace {

// The last line of ffprobe's error output, without the path it starts with.
QString last_words(const QString &path, const QByteArray &errors)
{
    // Blank lines are dropped and the rest read from the end, so the last line with anything left
    // after stripping wins. For path "a.mp4", the line "a.mp4: Invalid data found" gives "Invalid
    // data found"; the 2 added to the path's length skips the colon and the space.
    const QStringList lines = QString::fromUtf8(errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        QString words = ffmpeg_words::text_without_component(line->trimmed()).trimmed();
        if (words.startsWith(path + QStringLiteral(": ")))
            words = words.mid(path.size() + 2);
        if (!words.isEmpty())
            return words;
    }
    // Nothing usable was printed; from_ffprobe() then puts the exit code into the reason instead.
    return QString();
}

MediaStream::Kind kind_of(const QString &type)
{
    if (type == QLatin1String("video"))
        return MediaStream::Kind::video;
    if (type == QLatin1String("audio"))
        return MediaStream::Kind::audio;
    if (type == QLatin1String("subtitle"))
        return MediaStream::Kind::subtitle;
    if (type == QLatin1String("attachment"))
        return MediaStream::Kind::attachment;
    // A missing or unfamiliar type also ends up here, so the stream stays in the list but never
    // counts as sound or film.
    return MediaStream::Kind::data;
}

// Whether the file begins with the box an mp4 (or mov, m4a, 3gp) begins with: ffprobe
// says "moov atom not found" of any file named so, but only of such a file does it
// mean that the file was cut off.
bool begins_as_mp4(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened counts as no mp4, which leaves from_ffprobe() with not_media.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An mp4 box starts with a four-byte size and then a four-byte type, so the type is bytes 4 to
    // 7. A file shorter than 8 bytes fails the size test.
    const QByteArray head = file.read(8);
    return head.size() == 8 && head.mid(4) == "ftyp";
}

// A key that ffprobe left out reads as an empty string or 0, which is just what MediaStream uses
// for "unknown", so no key has to be tested for.
MediaStream stream_from(const QJsonObject &object)
{
    MediaStream stream;
    stream.kind = kind_of(object.value(QStringLiteral("codec_type")).toString());
    // The default must be given here, because 0 is the number of a real stream.
    stream.index = object.value(QStringLiteral("index")).toInt(-1);
    stream.codec = object.value(QStringLiteral("codec_name")).toString();
    const QJsonObject disposition = object.value(QStringLiteral("disposition")).toObject();
    stream.is_default = disposition.value(QStringLiteral("default")).toInt() != 0;
    stream.forced = disposition.value(QStringLiteral("forced")).toInt() != 0;
    const QJsonObject tags = object.value(QStringLiteral("tags")).toObject();
    stream.language = tags.value(QStringLiteral("language")).toString();
    stream.title = tags.value(QStringLiteral("title")).toString();
    // Fields of one kind are filled only for that kind. As cover can be set only on video, the
    // cover test in first() never hides a sound stream.
    if (stream.kind == MediaStream::Kind::video) {
        // A cover picture of a sound file is a one-frame "video" stream.
        stream.cover = disposition.value(QStringLiteral("attached_pic")).toInt() != 0;
        stream.width = object.value(QStringLiteral("width")).toInt();
        stream.height = object.value(QStringLiteral("height")).toInt();
    } else if (stream.kind == MediaStream::Kind::audio) {
        // ffprobe writes the rate as a string.
        stream.sample_rate = object.value(QStringLiteral("sample_rate")).toString().toInt();
    } else if (stream.kind == MediaStream::Kind::attachment) {
        stream.mime_type = tags.value(QStringLiteral("mimetype")).toString();
    }
    return stream;
}

QString video_words(const MediaStream &video)
{
    // One dimension alone is not shown. The codec is filled in last, so its text is not searched
    // for further place markers.
    if (video.width > 0 && video.height > 0)
        return ProbeResult::tr("video %1×%2 %3").arg(video.width).arg(video.height).arg(video.codec);
    return ProbeResult::tr("video %1").arg(video.codec);
}

// The sample rate is told only for a file of sound alone, where it says most.
QString audio_words(const MediaStream &audio, bool with_rate)
{
    if (!with_rate || audio.sample_rate <= 0)
        return ProbeResult::tr("audio %1").arg(audio.codec);
    // The 'g' format drops trailing zeros: 44100 becomes 44.1 and 48000 becomes 48, with the
    // locale's decimal sign.
    return ProbeResult::tr("audio %1 %2 kHz").arg(audio.codec, QLocale().toString(audio.sample_rate / 1000.0, 'g', 6));
}

} // namespace

QStringList ProbeResult::ffprobe_arguments(const QString &path)
{
    // The entries listed must cover each key that stream_from() and from_ffprobe() read; one left
    // out here would silently read as unknown. Level "error" keeps chatter out of the error output
    // that last_words() searches. Chapters are only counted, so their id is enough. The path
    // follows -i, so one that begins with a dash is not taken for an option.
    return {QStringLiteral("-v"),
            QStringLiteral("error"),
            QStringLiteral("-print_format"),
            QStringLiteral("json"),
            QStringLiteral("-show_entries"),
            QStringLiteral("format=duration:format_tags"
                           ":stream=index,codec_type,codec_name,width,height,sample_rate"
                           ":stream_tags=language,title,mimetype:stream_disposition=default,forced,attached_pic"
                           ":chapter=id"),
            QStringLiteral("-i"),
            path};
}

ProbeResult ProbeResult::from_ffprobe(const QString &path, bool crashed, int exit_code, const QByteArray &output,
                                      const QByteArray &errors)
{
    // The kind starts as unknown, and the crash branch leaves it so: a crash says nothing about
    // the file.
    ProbeResult result;
    if (crashed) {
        result.reason = tr("ffprobe stopped unexpectedly");
        return result;
    }
    if (exit_code != 0) {
        // The cut-off message is looked for in each line, not just the last. The file itself is
        // opened only after a line matches, and both signs are needed: a text file named .mp4
        // gives the same message but falls through to not_media.
        for (const QByteArray &line : errors.split('\n')) {
            if (ffmpeg_words::is_cut_off_file(ffmpeg_words::without_component(ffmpeg_words::trimmed(line)))
                && begins_as_mp4(path)) {
                result.kind = Kind::incomplete;
                result.reason = QString::fromUtf8(ffmpeg_words::trimmed(ffmpeg_words::without_component(line)));
                return result;
            }
        }
        result.kind = Kind::not_media;
        result.reason = last_words(path, errors);
        if (result.reason.isEmpty())
            result.reason = tr("ffprobe ended with exit code %1").arg(exit_code);
        return result;
    }
    // Output that is not valid JSON gives an empty object, hence no streams, and ends as not_media
    // below.
    const QJsonObject root = QJsonDocument::fromJson(output).object();
    for (const QJsonValue &value : root.value(QStringLiteral("streams")).toArray())
        result.streams.append(stream_from(value.toObject()));
    // first() skips covers, so a file whose only picture is a cover and which has no sound is not
    // media. Its streams stay in the result all the same.
    if (!result.first(MediaStream::Kind::video) && !result.first(MediaStream::Kind::audio)) {
        result.kind = Kind::not_media;
        result.reason = tr("no audio or video stream");
        return result;
    }
    result.kind = Kind::media;
    result.chapters = int(root.value(QStringLiteral("chapters")).toArray().size());
    const QJsonObject format = root.value(QStringLiteral("format")).toObject();
    // Only the names of the tags are kept, not their values.
    result.tags = format.value(QStringLiteral("tags")).toObject().keys();
    bool known = false;
    // ffprobe writes the duration as a string. If it is absent or not a number, known is false and
    // duration_ms stays -1. Adding 0.5 rounds to the nearest millisecond: "12.3456" gives 12346.
    const double seconds = format.value(QStringLiteral("duration")).toString().toDouble(&known);
    if (known && seconds >= 0)
        result.duration_ms = qint64(seconds * 1000 + 0.5);
    return result;
}

ProbeResult ProbeResult::not_a_regular_file()
{
    ProbeResult result;
    result.kind = Kind::not_regular_file;
    result.reason = tr("not a regular file");
    return result;
}

bool MediaStream::is_image_subtitle() const
{
    // FFmpeg's subtitle codecs that are pictures; every other one is text.
    static const QStringList pictures = {
        QStringLiteral("dvd_subtitle"), QStringLiteral("dvb_subtitle"), QStringLiteral("hdmv_pgs_subtitle"),
        QStringLiteral("xsub"), QStringLiteral("dvb_teletext"),
    };
    // The name must match exactly, so a subtitle whose codec is unknown counts as text.
    return kind == Kind::subtitle && pictures.contains(codec);
}

bool MediaStream::is_font() const
{
    // Either sign is enough: the MIME type still tells a font when the codec name is empty, as
    // "application/x-truetype-font" does.
    return kind == Kind::attachment
           && (codec == QLatin1String("ttf") || codec == QLatin1String("otf")
               || mime_type.contains(QLatin1String("font")));
}

// The pointer leads into streams, so it is valid only while this result lives and its list is
// unchanged.
const MediaStream *ProbeResult::first(MediaStream::Kind kind) const
{
    for (const MediaStream &stream : streams) {
        if (stream.kind == kind && !stream.cover)
            return &stream;
    }
    return nullptr;
}

QString ProbeResult::not_media_words()
{
    return tr("not a media file");
}

QString ProbeResult::words() const
{
    // Each kind but media returns from the switch, so the code after it may rely on streams and
    // duration_ms having been read.
    switch (kind) {
    case Kind::unknown:
        return QString();
    case Kind::not_regular_file:
        return reason;
    case Kind::incomplete:
        return tr("the file is incomplete");
    case Kind::not_media:
        return tr("not a media file: %1").arg(reason);
    case Kind::media:
        break;
    }
    QStringList parts;
    const MediaStream *video = first(MediaStream::Kind::video);
    const MediaStream *audio = first(MediaStream::Kind::audio);
    if (video)
        parts << video_words(*video);
    // A cover is not a film here, so a FLAC file with a cover picture still gets its sample rate
    // shown.
    if (audio)
        parts << audio_words(*audio, !video);
    QString text = parts.join(QStringLiteral(", "));
    // Rounded to the nearest second: 252499 ms is shown as 252 s, 252500 ms as 253 s. A length of
    // 0 is shown, an unknown one (-1) is not.
    if (duration_ms >= 0)
        text += QStringLiteral(" · ") + clock_text((duration_ms + 500) / 1000);
    return text;
}
