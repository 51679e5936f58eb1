// SPDX-License-Identifier: GPL-3.0-or-later
// What "Keep all tracks, subtitles and tags" makes of a file's streams in each of the
// 18 output formats: the argument list, the words that say what was kept and what was
// left out, and the plan without a stream FFmpeg refused.
#include "engine/job/format_rules.h"
#include "engine/job/stream_plan.h"
#include "job_builder.h"

#include <QtTest>


namespace {

// Sets only what every stream needs; language, title and flags keep MediaStream's defaults until a
// caller sets them. The index is the stream's number in the input, the N in "-map 0:N".
MediaStream stream(MediaStream::Kind kind, int index, const QString &codec)
{
    MediaStream s;
    s.kind = kind;
    s.index = index;
    s.codec = codec;
    return s;
}

MediaStream track(int index, const QString &codec, const QString &language, const QString &title, bool is_default)
{
    MediaStream s = stream(MediaStream::Kind::audio, index, codec);
    s.language = language;
    s.title = title;
    s.is_default = is_default;
    return s;
}

// The kind has to be media: for the other kinds the plan maps nothing and the command stays the
// window's own.
ProbeResult media(QList<MediaStream> streams, int chapters, QStringList tags)
{
    ProbeResult probe;
    probe.kind = ProbeResult::Kind::media;
    probe.streams = std::move(streams);
    probe.chapters = chapters;
    probe.tags = std::move(tags);
    return probe;
}

// A film with everything: video, two audio tracks (the second one marked as the
// default), a text and an image subtitle, a font, a data stream, chapters and tags.
ProbeResult film()
{
    // Indexes run from 0 to 6 in list order, so in the expected lists 0:3 is this text subtitle,
    // 0:4 the image one, 0:5 the font and 0:6 the data stream.
    MediaStream srt = stream(MediaStream::Kind::subtitle, 3, "subrip");
    srt.language = "eng";
    srt.forced = true;
    MediaStream font = stream(MediaStream::Kind::attachment, 5, "ttf");
    font.mime_type = "application/x-truetype-font";
    return media({stream(MediaStream::Kind::video, 0, "h264"), track(1, "aac", "eng", "Main", false),
                  track(2, "ac3", "deu", "Kommentar", true), srt,
                  stream(MediaStream::Kind::subtitle, 4, "hdmv_pgs_subtitle"), font,
                  stream(MediaStream::Kind::data, 6, "bin_data")},
                 2, {"title", "creation_time"});
}

// A song with its cover and tags.
ProbeResult song()
{
    // A cover arrives as a video stream. Only this flag tells it from a film, and so decides
    // between copying it as a picture and encoding it.
    MediaStream cover = stream(MediaStream::Kind::video, 1, "mjpeg");
    cover.cover = true;
    return media({stream(MediaStream::Kind::audio, 0, "mp3"), cover}, 0, {"artist"});
}

// A clip from an mp4: its subtitle is mov_text, which mkv cannot hold as it is.
ProbeResult phone_clip()
{
    return media({stream(MediaStream::Kind::video, 0, "h264"), stream(MediaStream::Kind::audio, 1, "aac"),
                  stream(MediaStream::Kind::subtitle, 2, "mov_text")},
                 0, {});
}

// The job each format's defaults choose (as the window does), with the window's other
// start-up settings.
Job job_for(const QString &format, bool audio_only)
{
    // Both paths contain a space, so a path split into two arguments would make the comparison
    // fail.
    Job job(format, "/media/in put.mkv", "/out/in put_encoded." + format);
    const format_rules::FormatDefaults defaults = format_rules::defaults_for(format);
    // A format without a default codec leaves the job's own setting alone.
    if (defaults.audio_codec)
        job.audio(*defaults.audio_codec);
    if (defaults.video_codec)
        job.video(*defaults.video_codec);
    if (audio_only)
        job.audio_only();
    return job;
}

// "BASE" is build_command's list without its output, "OUT" the output.
QStringList expected_list(const QString &words, const EncodingJob &job)
{
    // Splits first and puts the paths in afterwards, so their spaces survive. "BASE -map 0:0 OUT"
    // becomes build_command's list less its last entry, then "-map", "0:0" and the output path.
    // BASE relies on the output being that last entry.
    QStringList list;
    for (const QString &word : words.split(' ', Qt::SkipEmptyParts)) {
        if (word == "BASE")
            list << build_command(job).mid(0, build_command(job).size() - 1);
        else if (word == "OUT")
            list << job.output_file;
        else if (word == "IN")
            list << job.input_file;
        else
            list << word;
    }
    return list;
}

// Ends the expected list of every probed file, whatever the format. The leading space keeps its
// first word apart from the row it is added to.
const char *const tail = " -map_metadata 0 -map_chapters 0 OUT";

} // namespace

// Follows the path of a job: StreamPlan::make chooses streams from the job and the probe,
// build_kept_command turns that plan into arguments, and words() tells the user about the same
// plan. When FFmpeg refuses a stream, refused_stream reads its number from the message and
// without() gives a plan that lacks it. Each step is a plain call on values, so no FFmpeg runs
// here.
class TestStreamPlan : public QObject
{
    Q_OBJECT

private slots:
    void command_data();
    void command();
    void words_data();
    void words();
    void refused_stream_data();
    void refused_stream();
    void without_a_refused_stream();
};

void TestStreamPlan::command_data()
{
    QTest::addColumn<EncodingJob>("job");
    QTest::addColumn<ProbeResult>("probe");
    QTest::addColumn<QString>("words");

    // Per format: the film's streams, the song's (audio only) and the phone clip's.
    struct Row {
        const char *format;
        const char *film;
        const char *song;
        const char *clip;
    };
    // One audio track where the container holds one: the one marked as the default.
    const char *one_track = "BASE -map 0:0 -map 0:2";
    // For containers that take several audio tracks but no subtitles: 0:3 and 0:4 are missing.
    const char *all_tracks = "BASE -map 0:0 -map 0:1 -map 0:2";
    // "0:3" counts input streams, "-c:3" output streams in the order of the maps. They agree here
    // only because nothing before the subtitle was left out. The image subtitle 0:4 cannot become
    // mov_text and is not mapped.
    const char *mov_text = "BASE -map 0:0 -map 0:1 -map 0:2 -map 0:3 -c:3 mov_text";
    // The cover, 0:1, is left out where the format takes none.
    const char *song_plain = "BASE -map 0:0";
    const char *clip_plain = "BASE -map 0:0 -map 0:1";
    const char *clip_mov_text = "BASE -map 0:0 -map 0:1 -map 0:2 -c:2 mov_text";
    // Rows with a cover are written out in full instead of with BASE, so they fix the whole list,
    // bitrate and sample rate included. The cover is output stream 1, hence "-c:1 copy" and
    // "-disposition:1 attached_pic". In the mkv row the font 0:5 is mapped without a codec option,
    // and the data stream 0:6 is in no row.
    const Row rows[] = {
        {"mp3", one_track, "ffmpeg -i IN -y -c:a mp3 -b:a 192k -ar 44100 -map 0:0 -map 0:1 -c:1 copy -disposition:1 attached_pic",
         clip_plain},
        {"wav", one_track, song_plain, clip_plain},
        {"flac", one_track,
         "ffmpeg -i IN -y -c:a flac -ar 44100 -map 0:0 -map 0:1 -c:1 copy -disposition:1 attached_pic", clip_plain},
        {"aiff", one_track, song_plain, clip_plain},
        {"aac", one_track, song_plain, clip_plain},
        {"m4a", all_tracks,
         "ffmpeg -i IN -y -c:a aac -b:a 192k -ar 44100 -map 0:0 -map 0:1 -c:1 copy -disposition:1 attached_pic",
         clip_plain},
        {"ogg", all_tracks, song_plain, clip_plain},
        {"mp4", mov_text,
         "ffmpeg -i IN -y -c:a aac -b:a 192k -ar 44100 -map 0:0 -map 0:1 -c:1 copy -disposition:1 attached_pic",
         clip_mov_text},
        {"mkv", "BASE -map 0:0 -map 0:1 -map 0:2 -map 0:3 -map 0:4 -map 0:5 -c:3 copy -c:4 copy", song_plain,
         "BASE -map 0:0 -map 0:1 -map 0:2 -c:2 srt"},
        {"avi", all_tracks, song_plain, clip_plain},
        {"mov", mov_text, song_plain, clip_mov_text},
        {"webm", "BASE -map 0:0 -map 0:1 -map 0:2 -map 0:3 -c:3 webvtt", song_plain,
         "BASE -map 0:0 -map 0:1 -map 0:2 -c:2 webvtt"},
        {"flv", one_track, song_plain, clip_plain},
        {"wmv", all_tracks, song_plain, clip_plain},
        {"mpeg", all_tracks, song_plain, clip_plain},
        {"mpg", all_tracks, song_plain, clip_plain},
        {"m4v", mov_text,
         "ffmpeg -i IN -y -c:a aac -b:a 192k -ar 44100 -map 0:0 -map 0:1 -c:1 copy -disposition:1 attached_pic",
         clip_mov_text},
        {"3gp", mov_text, song_plain, clip_mov_text},
    };
    QStringList covered;
    // Three test rows per format, 54 in all. Only the song is run as audio only, so even "film to
    // mp3" maps the video stream.
    for (const Row &row : rows) {
        const QString format = QLatin1String(row.format);
        covered << format;
        QTest::addRow("film to %s", row.format)
            << EncodingJob(job_for(format, false)) << film() << QString(row.film) + tail;
        QTest::addRow("song to %s, audio only", row.format)
            << EncodingJob(job_for(format, true)) << song() << QString(row.song) + tail;
        QTest::addRow("phone clip to %s", row.format)
            << EncodingJob(job_for(format, false)) << phone_clip() << QString(row.clip) + tail;
    }
    // Compares order as well as content: a format added to output_formats() fails here until it
    // has a row at the same place. On a mismatch QCOMPARE returns, and the rows below are not
    // added.
    QCOMPARE(covered, format_rules::output_formats());

    // "Audio Only" leaves the film out, not the audio tracks or the subtitles.
    QTest::newRow("film to mkv, audio only")
        << EncodingJob(job_for("mkv", true)) << film()
        << QString("BASE -map 0:1 -map 0:2 -map 0:3 -map 0:4 -map 0:5 -c:2 copy -c:3 copy") + tail;
    // A film with a cover (a music video): the cover is copied, never encoded as video.
    ProbeResult video_with_cover = song();
    video_with_cover.streams.prepend(stream(MediaStream::Kind::video, 2, "h264"));
    // Input and output numbers part ways here: 0:2 is the film and goes first, while the cover 0:1
    // lands third. "-c:2 copy" therefore means the cover; an option built from input numbers would
    // hit the audio track instead.
    QTest::newRow("film with a cover to mp4")
        << EncodingJob(job_for("mp4", false)) << video_with_cover
        << QString("BASE -map 0:2 -map 0:0 -map 0:1 -c:2 copy -disposition:2 attached_pic") + tail;
    // Nothing known of the file: the window's list as it is.
    ProbeResult unknown;
    unknown.reason = "ffprobe took too long";
    // The expected list has no tail: without a usable probe the metadata and chapter options are
    // left off too, not just the maps.
    QTest::newRow("not probed") << EncodingJob(job_for("mp4", false)) << unknown << "BASE OUT";
    ProbeResult not_media;
    not_media.kind = ProbeResult::Kind::not_media;
    QTest::newRow("not media") << EncodingJob(job_for("mkv", false)) << not_media << "BASE OUT";
}

void TestStreamPlan::command()
{
    QFETCH(EncodingJob, job);
    QFETCH(ProbeResult, probe);
    QFETCH(QString, words);
    // The expected list is built from the same job, so a change in build_command moves both sides
    // of the rows that use BASE, and only the plan's own additions are tested there.
    QCOMPARE(build_kept_command(job, StreamPlan::make(job, probe)), expected_list(words, job));
}

void TestStreamPlan::words_data()
{
    QTest::addColumn<EncodingJob>("job");
    QTest::addColumn<ProbeResult>("probe");
    QTest::addColumn<QString>("expected");

    // Subtitles are split by what happens to them: the text one is kept as mov_text, the image one
    // is listed with its reason. Track titles appear because both audio tracks of the film have
    // one.
    QTest::newRow("film to mp4")
        << EncodingJob(job_for("mp4", false)) << film()
        << "Kept: video h264, 2 audio tracks (eng, deu), 1 subtitle as mov_text, 2 chapters, tags. Left out: 1 image "
           "subtitle (mp4 holds text subtitles only), 1 attachment (only mkv holds them), 1 data stream (never "
           "converted), track titles (mp4 keeps none).";
    // Here both subtitles are copied, so they are counted together and no target codec is named.
    QTest::newRow("film to mkv")
        << EncodingJob(job_for("mkv", false)) << film()
        << "Kept: video h264, 2 audio tracks (eng, deu), 2 subtitles, 1 attachment, 2 chapters, tags. Left out: 1 "
           "data stream (never converted).";
    // Where the container holds no subtitles, text and image ones share a single count and reason.
    QTest::newRow("film to avi")
        << EncodingJob(job_for("avi", false)) << film()
        << "Kept: video h264, 2 audio tracks (eng, deu), tags. Left out: 2 subtitles (avi holds none), 1 attachment "
           "(only mkv holds them), 1 data stream (never converted), 2 chapters (avi holds none).";
    // The track kept is the German one, second in the file but marked as the default. The video is
    // not listed as left out, since the job asked for audio only.
    QTest::newRow("film to mp3, audio only")
        << EncodingJob(job_for("mp3", true)) << film()
        << "Kept: 1 audio track (deu), 2 chapters, tags. Left out: 1 audio track (mp3 holds one), 2 subtitles (mp3 "
           "holds none), 1 attachment (only mkv holds them), 1 data stream (never converted), track titles (mp3 keeps "
           "none).";
    // What is absent goes unmentioned: no language in brackets for a lone track without one, no
    // chapters when there are none, and no "Left out" when nothing was.
    QTest::newRow("song to flac")
        << EncodingJob(job_for("flac", true)) << song() << "Kept: 1 audio track, the cover, tags.";
    QTest::newRow("song to ogg")
        << EncodingJob(job_for("ogg", true)) << song()
        << "Kept: 1 audio track, tags. Left out: the cover (ogg takes none as FFmpeg writes it).";
    // The words say the tags are lost although the command for aac still carries "-map_metadata
    // 0"; they go by what the format holds, not by the options passed.
    QTest::newRow("song to aac")
        << EncodingJob(job_for("aac", true)) << song()
        << "Kept: 1 audio track. Left out: the cover (aac takes none as FFmpeg writes it), tags (aac holds none).";
    ProbeResult unknown;
    unknown.reason = "ffprobe took too long";
    // The probe's reason is quoted in the sentence, so the user learns why nothing could be
    // promised about the streams.
    QTest::newRow("not probed") << EncodingJob(job_for("mp4", false)) << unknown
                                << "Not known what the file holds (ffprobe took too long), so FFmpeg chose its "
                                   "streams.";
}

void TestStreamPlan::words()
{
    QFETCH(EncodingJob, job);
    QFETCH(ProbeResult, probe);
    QFETCH(QString, expected);
    QCOMPARE(StreamPlan::make(job, probe).words(), expected);
}

void TestStreamPlan::refused_stream_data()
{
    QTest::addColumn<QString>("ffmpeg_words");
    QTest::addColumn<int>("stream");

    // The number may follow "stream" with or without a "#", and other words may stand on either
    // side.
    QTest::newRow("mp4 muxer") << "Could not find tag for codec gif in stream #1, codec not currently supported in "
                                  "container"
                               << 1;
    // Two digits, so a reader that stops at the first one would answer 1 and fail.
    QTest::newRow("ogg muxer") << "Unsupported codec id in stream 12" << 12;
    QTest::newRow("picture without a type") << "No mimetype is known for stream 3, cannot write an attached picture."
                                            << 3;
    // The answer for no number has to be -1, because 0 is a real stream and would be dropped by
    // mistake.
    QTest::newRow("names no stream") << "Only audio, video, and subtitles are supported for Matroska." << -1;
    QTest::newRow("a stream word without a number") << "in stream #, said oddly" << -1;
}

void TestStreamPlan::refused_stream()
{
    QFETCH(QString, ffmpeg_words);
    QFETCH(int, stream);
    QCOMPARE(StreamPlan::refused_stream(ffmpeg_words), stream);
}

// The cover FFmpeg refused goes, the streams after it move up, and the words say why.
void TestStreamPlan::without_a_refused_stream()
{
    ProbeResult probe = song();
    // The file now holds audio 0, cover 1 and audio 2, so the refused stream sits in the middle
    // and something has to move up behind it.
    probe.streams.append(track(2, "aac", "fra", QString(), false));
    const EncodingJob job = job_for("m4a", true);
    const StreamPlan plan = StreamPlan::make(job, probe);
    const QString refusal = "Could not find tag for codec gif in stream #1, codec not currently supported in container";
    // The plan itself is const and stays whole; without() returns a new one, which is why the
    // original can be used again below.
    const StreamPlan fewer = plan.without(StreamPlan::refused_stream(refusal), refusal);
    // The cover's "-c:1 copy" and "-disposition:1 attached_pic" must go along with its map. Left
    // behind, they would apply to the French track, which is now output stream 1.
    QCOMPARE(build_kept_command(job, fewer),
             expected_list("BASE -map 0:0 -map 0:2 -map_metadata 0 -map_chapters 0 OUT", job));
    // A track without a language is named "und" once it stands beside one that has a language.
    // FFmpeg's message is quoted whole as the reason.
    QCOMPARE(fewer.words(), "Kept: 2 audio tracks (und, fra), tags. Left out: the cover (FFmpeg refused it: " + refusal + ").");
    // A stream the plan does not have changes nothing.
    QCOMPARE(build_kept_command(job, plan.without(7, refusal)), build_kept_command(job, plan));
}

QTEST_GUILESS_MAIN(TestStreamPlan)
#include "test_stream_plan.moc"
