// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/job/stream_plan.h"

#include <string_view>

namespace {

using Kind = MediaStream::Kind;
using Role = StreamPlan::Role;
using What = StreamPlan::LeftOut::What;

// How a container takes subtitles.
enum class Subtitles {
    none,
    // Text ones as mov_text; pictures not at all.
    mov_text,
    // Text ones as WebVTT; pictures not at all.
    webvtt,
    // Text and pictures as they are (mov_text, which it cannot hold, as SubRip).
    as_they_are,
};

// What each output format holds as FFmpeg 5.1 writes it, measured by converting files
// with several tracks, subtitles, a cover, a font, chapters and tags to each.
struct Container {
    std::string_view format;
    // More than one audio track: mp3, flac, wav, aiff and flv refuse a second one,
    // and aac mixes both into one stream.
    bool audio_tracks;
    Subtitles subtitles;
    // A cover, copied and marked as the attached picture. mov and 3gp drop one
    // silently; mkv writes it as a second video track.
    bool cover;
    // Only the mkv row sets this, and left_out_words() says so in fixed words: a second format
    // that holds attachments needs that text changed too.
    bool attachments;
    // Shapes the report alone: make() lists chapters as left out without it, and kept_words()
    // names them with it. build_kept_command() passes "-map_chapters 0" either way.
    bool chapters;
    bool tags;
    // Each track's title (the mp4 family keeps languages but no titles).
    bool titles;
};

// The values are positional, so a field added to Container has to go into each row, and into the
// fallback of container_of(), at the same place.
constexpr Container containers[] = {
    // format audio_tracks subtitles            cover  attach chapters tags   titles
    {"mp3", false, Subtitles::none, true, false, true, true, false},
    {"wav", false, Subtitles::none, false, false, false, true, false},
    {"flac", false, Subtitles::none, true, false, false, true, false},
    {"aiff", false, Subtitles::none, false, false, false, true, false},
    {"aac", false, Subtitles::none, false, false, false, false, false},
    {"m4a", true, Subtitles::none, true, false, true, true, false},
    {"ogg", true, Subtitles::none, false, false, false, true, true},
    {"mp4", true, Subtitles::mov_text, true, false, true, true, false},
    {"mkv", true, Subtitles::as_they_are, false, true, true, true, true},
    {"avi", true, Subtitles::none, false, false, false, true, true},
    {"mov", true, Subtitles::mov_text, false, false, true, true, false},
    {"webm", true, Subtitles::webvtt, false, false, true, true, true},
    {"flv", false, Subtitles::none, false, false, false, true, false},
    {"wmv", true, Subtitles::none, false, false, true, true, false},
    {"mpeg", true, Subtitles::none, false, false, false, false, false},
    {"mpg", true, Subtitles::none, false, false, false, false, false},
    {"m4v", true, Subtitles::mov_text, true, false, true, true, false},
    {"3gp", true, Subtitles::mov_text, false, false, true, false, false},
};

// The rules of `format`; a format not in the table holds nothing beyond one track of
// each kind.
Container container_of(const QString &format)
{
    for (const Container &container : containers) {
        // The length is passed along because a string_view does not promise a terminating zero.
        if (format == QLatin1String(container.format.data(), qsizetype(container.format.size())))
            return container;
    }
    return {"", false, Subtitles::none, false, false, false, false, false};
}

// The codec a subtitle is written as, or empty where the container cannot hold it.
QString subtitle_codec(Subtitles subtitles, const MediaStream &stream)
{
    switch (subtitles) {
    case Subtitles::none:
        return QString();
    case Subtitles::mov_text:
        return stream.is_image_subtitle() ? QString() : QStringLiteral("mov_text");
    case Subtitles::webvtt:
        return stream.is_image_subtitle() ? QString() : QStringLiteral("webvtt");
    case Subtitles::as_they_are:
        // make() reads an empty codec as "cannot be held", so a subtitle that stays as it is has
        // to answer "copy" and not an empty text.
        return stream.codec == QLatin1String("mov_text") ? QStringLiteral("srt") : QStringLiteral("copy");
    }
    return QString();
}

// The audio track a container of one track keeps: the one marked as the default, else
// the first.
int chosen_audio(const QList<MediaStream> &streams)
{
    // Counts positions in `streams`, not stream.index. With audio at positions 1 and 2 and the
    // default mark on 2, `first` becomes 1, but the loop then returns 2. Without audio the result
    // stays -1.
    int first = -1;
    for (int i = 0; i < streams.size(); ++i) {
        if (streams.at(i).kind != Kind::audio)
            continue;
        if (streams.at(i).is_default)
            return i;
        if (first < 0)
            first = i;
    }
    return first;
}

// Adds to the entry for `what` if there is one, so three dropped subtitles make one entry with a
// count of 3. Refused streams are never merged, as each has its own name and reason.
void leave_out(StreamPlan &plan, What what, int count = 1)
{
    for (StreamPlan::LeftOut &out : plan.left_out) {
        if (out.what == what && what != What::refused) {
            out.count += count;
            return;
        }
    }
    plan.left_out.append({what, count, QString(), QString()});
}

// What is counted in the words of a plan.
enum class Noun { video_track, audio_track, subtitle, image_subtitle, attachment, data_stream, chapter };

// "1 audio track", "2 audio tracks".
QString counted(int count, Noun noun)
{
    // Each phrase is a complete literal inside tr(), because Qt's translation tools collect
    // literals only, and a translator can then inflect noun and number together.
    const bool one = count == 1;
    switch (noun) {
    case Noun::video_track:
        return one ? StreamPlan::tr("1 video track") : StreamPlan::tr("%1 video tracks").arg(count);
    case Noun::audio_track:
        return one ? StreamPlan::tr("1 audio track") : StreamPlan::tr("%1 audio tracks").arg(count);
    case Noun::subtitle:
        return one ? StreamPlan::tr("1 subtitle") : StreamPlan::tr("%1 subtitles").arg(count);
    case Noun::image_subtitle:
        return one ? StreamPlan::tr("1 image subtitle") : StreamPlan::tr("%1 image subtitles").arg(count);
    case Noun::attachment:
        return one ? StreamPlan::tr("1 attachment") : StreamPlan::tr("%1 attachments").arg(count);
    case Noun::data_stream:
        return one ? StreamPlan::tr("1 data stream") : StreamPlan::tr("%1 data streams").arg(count);
    case Noun::chapter:
        return one ? StreamPlan::tr("1 chapter") : StreamPlan::tr("%1 chapters").arg(count);
    }
    return QString();
}

QString left_out_words(const StreamPlan::LeftOut &out, const QString &format)
{
    // Where a count is worded, %1 is the counted phrase and the format comes second. The cover,
    // tags and titles have no count, so there %1 is the format.
    switch (out.what) {
    case What::audio:
        return StreamPlan::tr("%1 (%2 holds one)").arg(counted(out.count, Noun::audio_track), format);
    case What::subtitle:
        return StreamPlan::tr("%1 (%2 holds none)").arg(counted(out.count, Noun::subtitle), format);
    case What::image_subtitle:
        return StreamPlan::tr("%1 (%2 holds text subtitles only)").arg(counted(out.count, Noun::image_subtitle), format);
    case What::cover:
        return StreamPlan::tr("the cover (%1 takes none as FFmpeg writes it)").arg(format);
    case What::attachment:
        return StreamPlan::tr("%1 (only mkv holds them)").arg(counted(out.count, Noun::attachment));
    case What::data:
        return StreamPlan::tr("%1 (never converted)").arg(counted(out.count, Noun::data_stream));
    case What::chapters:
        return StreamPlan::tr("%1 (%2 holds none)").arg(counted(out.count, Noun::chapter), format);
    case What::tags:
        return StreamPlan::tr("tags (%1 holds none)").arg(format);
    case What::titles:
        return StreamPlan::tr("track titles (%1 keeps none)").arg(format);
    case What::refused:
        // Both texts go in through one arg() call, which replaces in a single pass: a "%2" inside
        // the name would not be taken for the placeholder.
        return StreamPlan::tr("%1 (FFmpeg refused it: %2)").arg(out.name, out.reason);
    }
    return QString();
}

QString joined_codecs(const QList<StreamPlan::Kept> &kept, Role role)
{
    // These are the input's codecs, not the encoders of the output, and repeats stay: two h264
    // films give "h264, h264".
    QStringList codecs;
    for (const StreamPlan::Kept &entry : kept) {
        if (entry.role == role)
            codecs << entry.stream.codec;
    }
    return codecs.join(QStringLiteral(", "));
}

int count_of(const QList<StreamPlan::Kept> &kept, Role role)
{
    int count = 0;
    for (const StreamPlan::Kept &entry : kept)
        count += entry.role == role ? 1 : 0;
    return count;
}

QStringList kept_words(const StreamPlan &plan)
{
    QStringList words;
    // One film reads "video h264", two read "2 video tracks (h264, hevc)". The order of the parts
    // in this method is the order words() shows them in.
    const int films = count_of(plan.kept, Role::film);
    if (films == 1)
        words << StreamPlan::tr("video %1").arg(joined_codecs(plan.kept, Role::film));
    else if (films > 1)
        words << QStringLiteral("%1 (%2)").arg(counted(films, Noun::video_track), joined_codecs(plan.kept, Role::film));
    const int tracks = count_of(plan.kept, Role::audio);
    if (tracks > 0) {
        // Each track's language where any is named, "und" (FFmpeg's "undetermined")
        // for those without.
        QStringList languages;
        // Two tracks of which one is marked "eng" give "2 audio tracks (eng, und)". When no track
        // names a language, the brackets are dropped altogether.
        bool named = false;
        for (const StreamPlan::Kept &entry : plan.kept) {
            if (entry.role != Role::audio)
                continue;
            named = named || !entry.stream.language.isEmpty();
            languages << (entry.stream.language.isEmpty() ? QStringLiteral("und") : entry.stream.language);
        }
        QString text = counted(tracks, Noun::audio_track);
        if (named)
            text += QStringLiteral(" (") + languages.join(QStringLiteral(", ")) + QLatin1Char(')');
        words << text;
    }
    // The subtitles by the codec they are written as, in the order they come.
    QStringList codecs;
    // Collects the distinct codecs first and counts each one afterwards. Subtitles written as
    // copy, srt, copy give "2 subtitles" and "1 subtitle as srt"; "copy" is no codec's name, so it
    // is not shown.
    for (const StreamPlan::Kept &entry : plan.kept) {
        if (entry.role == Role::subtitle && !codecs.contains(entry.codec))
            codecs << entry.codec;
    }
    for (const QString &codec : std::as_const(codecs)) {
        int count = 0;
        for (const StreamPlan::Kept &entry : plan.kept)
            count += entry.role == Role::subtitle && entry.codec == codec ? 1 : 0;
        words << (codec == QLatin1String("copy")
                      ? counted(count, Noun::subtitle)
                      : StreamPlan::tr("%1 as %2").arg(counted(count, Noun::subtitle), codec));
    }
    if (count_of(plan.kept, Role::cover) > 0)
        words << StreamPlan::tr("the cover");
    if (const int attachments = count_of(plan.kept, Role::attachment))
        words << counted(attachments, Noun::attachment);
    // The plan stores the format but not its rules, so they are looked up again. As make() reads
    // the same table, chapters and tags are reported either as kept or as left out, not as both.
    const Container container = container_of(plan.format);
    if (plan.chapters > 0 && container.chapters)
        words << counted(plan.chapters, Noun::chapter);
    if (plan.tags && container.tags)
        words << StreamPlan::tr("tags");
    return words;
}

// The number written after one of `markers` in `text`, or -1.
int number_after(const QString &text, std::initializer_list<const char *> markers)
{
    // Markers are tried in the order given, each at its first place in the text. One with no digit
    // right behind it gives way to the next marker.
    for (const char *marker : markers) {
        const QLatin1String word(marker);
        const qsizetype at = text.indexOf(word);
        if (at < 0)
            continue;
        qsizetype end = at + word.size();
        // Stays -1 until a digit is seen, which tells "stream 0" from no number at all. "12" is
        // read as 1, then 1 * 10 + 2.
        int number = -1;
        while (end < text.size() && text.at(end).isDigit()) {
            number = (number < 0 ? 0 : number * 10) + text.at(end).digitValue();
            ++end;
        }
        if (number >= 0)
            return number;
    }
    return -1;
}

} // namespace

// Sorts the probe's streams into `kept`, with a role and codec, and `left_out`, with what was
// lost. The position in `kept` becomes the stream's number in the output: build_kept_command()
// maps in this order, and without(), can_leave_out() and stream_words() take that number as
// `output_stream`.
StreamPlan StreamPlan::make(const EncodingJob &job, const ProbeResult &probe)
{
    StreamPlan plan;
    plan.format = job.format;
    // Leaves before `known` is set, so build_kept_command() adds no stream choice and words()
    // gives the reason instead of a list.
    if (probe.kind != ProbeResult::Kind::media) {
        plan.unknown_reason = probe.reason;
        return plan;
    }
    plan.known = true;
    const Container container = container_of(job.format);
    // -1 keeps every audio track: either the container takes several, or the input has none to
    // choose from.
    const int only_audio = container.audio_tracks ? -1 : chosen_audio(probe.streams);
    // Set by kept tracks only, since the title of a track that is dropped goes with the track and
    // is no separate loss.
    bool titled = false;
    for (int i = 0; i < probe.streams.size(); ++i) {
        const MediaStream &stream = probe.streams.at(i);
        // Without an index there is no number for "-map 0:N", so such a stream can be neither kept
        // nor reported.
        if (stream.index < 0)
            continue;
        switch (stream.kind) {
        case Kind::video:
            // A cover arrives as a video stream. It is tested before audio_only so that an audio
            // file keeps its picture when the film is left out.
            if (stream.cover) {
                if (container.cover)
                    plan.kept.append({stream, Role::cover, QStringLiteral("copy")});
                else
                    leave_out(plan, What::cover);
            } else if (!job.audio_only) {
                // What "Audio Only" leaves out is the user's choice, not a loss.
                plan.kept.append({stream, Role::film, QString()});
                titled = titled || !stream.title.isEmpty();
            }
            break;
        case Kind::audio:
            // chosen_audio() gives a position in the list, hence the comparison with i and not
            // with stream.index. The empty codec below leaves the encoder to build_command()'s
            // "-c:a".
            if (only_audio < 0 || only_audio == i) {
                plan.kept.append({stream, Role::audio, QString()});
                titled = titled || !stream.title.isEmpty();
            } else {
                leave_out(plan, What::audio);
            }
            break;
        case Kind::subtitle: {
            const QString codec = subtitle_codec(container.subtitles, stream);
            if (!codec.isEmpty()) {
                plan.kept.append({stream, Role::subtitle, codec});
                titled = titled || !stream.title.isEmpty();
            } else {
                // A container that takes subtitles turns down pictures only, so its own rule is
                // enough to tell the two cases apart.
                leave_out(plan, container.subtitles == Subtitles::none ? What::subtitle : What::image_subtitle);
            }
            break;
        }
        case Kind::attachment:
            if (container.attachments)
                plan.kept.append({stream, Role::attachment, QStringLiteral("copy")});
            else
                leave_out(plan, What::attachment);
            break;
        case Kind::data:
            leave_out(plan, What::data);
            break;
        }
    }
    plan.chapters = probe.chapters;
    // Hands over the number of chapters, as the report words it: 12 chapters into ogg read "12
    // chapters (ogg holds none)".
    if (plan.chapters > 0 && !container.chapters)
        leave_out(plan, What::chapters, plan.chapters);
    plan.tags = !probe.tags.isEmpty();
    if (plan.tags && !container.tags)
        leave_out(plan, What::tags);
    if (titled && !container.titles)
        leave_out(plan, What::titles);
    return plan;
}

// Works on a copy and leaves this plan as it was. The streams behind the removed one move up:
// taking 2 out of film, audio, subtitle, attachment makes the attachment number 2. A number from
// FFmpeg's words therefore fits only the plan whose command produced them. A number out of range
// returns the copy unchanged.
StreamPlan StreamPlan::without(int output_stream, const QString &reason) const
{
    StreamPlan plan = *this;
    if (output_stream < 0 || output_stream >= plan.kept.size())
        return plan;
    LeftOut refused;
    refused.what = What::refused;
    // Has to be read before removeAt(), after which the number stands for another stream or for
    // none.
    refused.name = stream_words(output_stream);
    refused.reason = reason;
    plan.left_out.append(refused);
    plan.kept.removeAt(output_stream);
    return plan;
}

bool StreamPlan::can_leave_out(int output_stream) const
{
    if (output_stream < 0 || output_stream >= kept.size())
        return false;
    const Role role = kept.at(output_stream).role;
    // A film is never given up, whatever the number of films.
    if (role == Role::film)
        return false;
    if (role != Role::audio)
        return true;
    // An audio track may go only if another comes before it in the output. With audio at 1 and 2,
    // 2 may be left out and 1 may not, so repeated refusals cannot take the last one.
    for (int i = 0; i < output_stream; ++i) {
        if (kept.at(i).role == Role::audio)
            return true;
    }
    return false;
}

QString StreamPlan::refused_note(const QString &what, const QString &ffmpeg_words)
{
    return tr("FFmpeg refused to keep %1 (%2): converting again without it.").arg(what, ffmpeg_words);
}

QString StreamPlan::plan_refused_note(const QString &ffmpeg_words)
{
    return tr("FFmpeg refused to keep all the file holds (%1): converting again with the streams FFmpeg chooses.")
        .arg(ffmpeg_words);
}

QString StreamPlan::without_plan_words()
{
    return tr("Kept: the streams FFmpeg chose by itself, one of each kind.");
}

// A muxer counts the output's streams, so the number is a position in `kept` that can_leave_out()
// and without() take directly. When no stream is named, the result is -1, which the first answers
// with false and the second with an unchanged plan.
int StreamPlan::refused_stream(const QString &ffmpeg_words)
{
    // The muxers' words for a stream they cannot write: "Could not find tag for codec
    // gif in stream #1, ...", "Unsupported codec id in stream 1", "No mimetype is known
    // for stream 1, ...".
    return number_after(ffmpeg_words, {"in stream #", "in stream ", "for stream #", "for stream "});
}

// The words carry their article because left_out_words() sets them into a phrase: "a subtitle
// (FFmpeg refused it: ...)".
QString StreamPlan::stream_words(int output_stream) const
{
    if (output_stream < 0 || output_stream >= kept.size())
        return QString();
    switch (kept.at(output_stream).role) {
    case Role::film:
        return tr("a video track");
    case Role::audio:
        return tr("an audio track");
    case Role::subtitle:
        return tr("a subtitle");
    case Role::attachment:
        return tr("an attachment");
    case Role::cover:
        return tr("the cover");
    }
    return QString();
}

QString StreamPlan::words() const
{
    if (!known)
        return unknown_reason.isEmpty()
                   ? tr("Not known what the file holds, so FFmpeg chose its streams.")
                   : tr("Not known what the file holds (%1), so FFmpeg chose its streams.").arg(unknown_reason);
    // A film, one audio track and an image subtitle into mp4 read "Kept: video h264, 1 audio
    // track. Left out: 1 image subtitle (mp4 holds text subtitles only)." With nothing lost, the
    // second sentence is missing.
    const QStringList kept_parts = kept_words(*this);
    QString text = kept_parts.isEmpty() ? tr("Kept: nothing.") : tr("Kept: %1.").arg(kept_parts.join(QStringLiteral(", ")));
    if (!left_out.isEmpty()) {
        QStringList parts;
        for (const LeftOut &out : left_out)
            parts << left_out_words(out, format);
        text += QLatin1Char(' ') + tr("Left out: %1.").arg(parts.join(QStringLiteral(", ")));
    }
    return text;
}

QStringList build_kept_command(const EncodingJob &job, const StreamPlan &plan)
{
    QStringList args = build_command(job);
    if (!plan.known)
        return args;
    // FFmpeg applies options to the output that follows them, so the output comes off here and
    // goes back on at the very end.
    const QString output = args.takeLast();
    // "-vn" would drop the cover with the film; the streams are chosen one by one here,
    // so no film is chosen anyway.
    const bool cover = count_of(plan.kept, Role::cover) > 0;
    // Only index 4, right after "ffmpeg", "-i", the input and "-y", can hold build_command()'s
    // "-vn"; an input file of that name sits at index 2 and is left alone.
    if (cover && job.audio_only && args.value(4) == QLatin1String("-vn"))
        args.removeAt(4);
    // The first "-map" turns off FFmpeg's own choice of streams. Kept input streams 0, 2 and 3
    // give "0:0", "0:2" and "0:3" and become output streams 0, 1 and 2.
    for (const StreamPlan::Kept &entry : plan.kept)
        args << QStringLiteral("-map") << QStringLiteral("0:%1").arg(entry.stream.index);
    // Here i is the output's stream number: the third kept stream gets "-c:2" whatever its index
    // in the input. For a cover this comes after a general "-c:v", and FFmpeg lets the later
    // matching option win, so the picture is copied and not encoded as film.
    for (int i = 0; i < plan.kept.size(); ++i) {
        const StreamPlan::Kept &entry = plan.kept.at(i);
        if (entry.role == Role::subtitle)
            args << QStringLiteral("-c:%1").arg(i) << entry.codec;
        else if (entry.role == Role::cover)
            args << QStringLiteral("-c:%1").arg(i) << QStringLiteral("copy") << QStringLiteral("-disposition:%1").arg(i)
                 << QStringLiteral("attached_pic");
    }
    // Given for every format, also those whose row says no tags or chapters; the table decides
    // only what the report says about them.
    args << QStringLiteral("-map_metadata") << QStringLiteral("0") << QStringLiteral("-map_chapters")
         << QStringLiteral("0") << output;
    return args;
}
