// SPDX-License-Identifier: GPL-3.0-or-later
// "Keep all tracks, subtitles and tags" and "Keep the originals' dates" with the real
// FFmpeg: a film of two audio tracks with languages and titles, a SubRip subtitle,
// chapters and tags, and a song with a PNG cover, made here with lavfi, converted to
// each format with the worker; each output read back with ffprobe for its tracks,
// languages, titles, subtitle codec, chapters, tags and cover, and its modification
// time. A cover FFmpeg refuses is left out and the file converts; a converted file
// is still skipped with "Skip files already converted".
#include "engine/worker/encoding_thread.h"
#include "engine/job/format_rules.h"
#include "engine/files/output_files.h"
#include "batch_recorder.h"
#include "job_builder.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_media.h"

#include <QtTest>

namespace {

bool write_file(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// What a user would check of an output, from ffprobe: one entry per stream ("audio aac
// eng "Main" default", "subtitle mov_text eng", "video png cover"), then the chapters
// and which of the tags title, artist and creation_time it has (Ogg keeps them as its
// first stream's comments).
QString contents(const QString &file)
{
    QByteArray json;
    if (!support::run_tool(QStringLiteral("ffprobe"),
                  {"-v", "error", "-show_entries",
                   "format_tags:stream=codec_type,codec_name:stream_tags:stream_disposition=default,attached_pic"
                   ":chapter=id",
                   "-of", "json", file},
                  &json))
        return QStringLiteral("unreadable");
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    QStringList words;
    QJsonObject tags = root["format"].toObject()["tags"].toObject();
    for (const QJsonValue &value : root["streams"].toArray()) {
        const QJsonObject stream = value.toObject();
        const QString type = stream["codec_type"].toString();
        const QJsonObject stream_tags = stream["tags"].toObject();
        QStringList parts{type, stream["codec_name"].toString()};
        if (type == QLatin1String("audio") || type == QLatin1String("subtitle")) {
            if (!stream_tags["language"].toString().isEmpty())
                parts << stream_tags["language"].toString();
            if (!stream_tags["title"].toString().isEmpty())
                parts << '"' + stream_tags["title"].toString() + '"';
        }
        if (type == QLatin1String("audio") && stream["disposition"].toObject()["default"].toInt())
            parts << "default";
        if (stream["disposition"].toObject()["attached_pic"].toInt())
            parts << "cover";
        words << parts.join(' ');
        if (tags.isEmpty() && file.endsWith(QLatin1String(".ogg")))
            tags = stream_tags;
    }
    words << QStringLiteral("%1 chapters").arg(root["chapters"].toArray().size());
    QStringList kept_tags;
    for (const QString &key : tags.keys()) {
        const QString name = key.toLower();
        if (name == "title" || name == "artist" || name == "creation_time")
            kept_tags << name;
    }
    kept_tags.sort();
    words << "tags " + kept_tags.join(',');
    return words.join(" | ");
}

const QDateTime original_date = QDateTime(QDate(2020, 5, 17), QTime(10, 20, 30), Qt::UTC);

bool set_date(const QString &path, const QDateTime &when)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

class TestKeepStreams : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keeps_what_the_format_holds_data();
    void keeps_what_the_format_holds();
    void plans_from_the_probes_handed_over();
    void refused_cover_left_out();
    void refused_track_runs_without_the_plan();
    void converted_files_still_skipped();
    void dates_only_when_asked();

private:
    // Runs the jobs as a batch; their typed ends in order.
    QList<JobResult> run_batch(const QList<EncodingJob> &jobs, bool skip_existing = false);
    EncodingJob keeping(const QString &input, const QString &format, bool audio_only);

    QTemporaryDir dir;
    QString film, song, gif_song;
};

void TestKeepStreams::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("ffmpeg").isEmpty(), "ffmpeg is not installed");
    QVERIFY2(!QStandardPaths::findExecutable("ffprobe").isEmpty(), "ffprobe is not installed");
    QVERIFY(dir.isValid());
    const QString srt = dir.filePath("lines.srt");
    QVERIFY(write_file(srt, "1\n00:00:00,500 --> 00:00:01,000\nHello\n\n2\n00:00:01,200 --> 00:00:01,800\nWorld\n"));
    const QString tags = dir.filePath("tags.txt");
    QVERIFY(write_file(tags, ";FFMETADATA1\ntitle=The Film\nartist=Someone\ncreation_time=2020-05-17T10:20:30.000000Z\n"
                             "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=One\n"
                             "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=Two\n"));
    film = dir.filePath("film.mkv");
    QVERIFY(support::make_media(
        film, support::lavfi("testsrc=size=160x120:rate=10:duration=2")
                  + support::lavfi("sine=frequency=440:duration=2")
                  + support::lavfi("sine=frequency=660:duration=2")
                  + QStringList{"-i", srt, "-i", tags, "-map", "0", "-map", "1", "-map", "2", "-map", "3",
                                "-map_metadata", "4", "-map_chapters", "4", "-c:v", "mpeg4", "-c:a", "aac", "-c:s",
                                "srt", "-metadata:s:a:0", "language=eng", "-metadata:s:a:0", "title=Main",
                                "-metadata:s:a:1", "language=deu", "-metadata:s:a:1", "title=Kommentar",
                                "-metadata:s:s:0", "language=eng", "-disposition:a:0", "default", "-disposition:a:1",
                                "0"}));
    const QString cover = dir.filePath("cover.png");
    QVERIFY(support::make_media(cover,
                                support::lavfi("testsrc=size=32x32:duration=0.1") + QStringList{"-frames:v", "1"}));
    song = dir.filePath("song.mp3");
    QVERIFY(support::make_media(song, support::lavfi("sine=duration=2")
                                          + QStringList{"-i", cover, "-map", "0", "-map", "1", "-c:a", "libmp3lame",
                                                        "-c:v", "copy", "-disposition:v", "attached_pic", "-metadata",
                                                        "artist=Someone", "-metadata", "title=A Song"}));
    // A GIF cover, which the mp4 family refuses.
    const QString gif = dir.filePath("cover.gif");
    QVERIFY(support::make_media(gif, {"-i", cover}));
    gif_song = dir.filePath("gif song.mka");
    QVERIFY(support::make_media(gif_song, support::lavfi("sine=duration=1")
                                              + QStringList{"-attach", gif, "-metadata:s:t", "mimetype=image/gif",
                                                            "-c:a", "flac"}));
    for (const QString &input : {film, song, gif_song})
        QVERIFY(set_date(input, original_date));
}

EncodingJob TestKeepStreams::keeping(const QString &input, const QString &format, bool audio_only)
{
    Job job(format, input, output_path_for(input, dir.filePath("out"), format));
    const format_rules::FormatDefaults defaults = format_rules::defaults_for(format);
    if (defaults.audio_codec)
        job.audio(*defaults.audio_codec);
    // Fast encoders where the format's default would be slow.
    job.video(format == "webm" ? "libvpx-vp9" : format == "avi" ? "mpeg4" : "libx264");
    if (audio_only)
        job.audio_only();
    EncodingJob result = job;
    result.keep_streams = true;
    result.keep_dates = true;
    return result;
}

QList<JobResult> TestKeepStreams::run_batch(const QList<EncodingJob> &jobs, bool skip_existing)
{
    EncodingThread worker(jobs);
    worker.set_skip_existing(skip_existing);
    BatchRecorder recorder(worker);
    QList<JobResult> ends;
    QObject::connect(&worker, &EncodingThread::job_finished, &recorder.context,
                     [&ends](int, const JobResult &result) { ends << result; });
    worker.start();
    if (!QTest::qWaitFor([&] { return recorder.done; }, 240000))
        qWarning() << "the batch did not end";
    return ends;
}

void TestKeepStreams::keeps_what_the_format_holds_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("audio_only");
    QTest::addColumn<QString>("contents");
    QTest::addColumn<QString>("kept");

    const QString both_tags = "tags artist,creation_time,title";
    QTest::newRow("film to mp4") << "film" << "mp4" << false
                                 << "video h264 | audio aac eng default | audio aac deu | subtitle mov_text eng | "
                                    "data bin_data | 2 chapters | " + both_tags
                                 << "Kept: video mpeg4, 2 audio tracks (eng, deu), 1 subtitle as mov_text, 2 chapters, "
                                    "tags. Left out: track titles (mp4 keeps none).";
    QTest::newRow("film to mkv") << "film" << "mkv" << false
                                 << "video h264 | audio aac eng \"Main\" default | audio aac deu \"Kommentar\" | "
                                    "subtitle subrip eng | 2 chapters | " + both_tags
                                 << "Kept: video mpeg4, 2 audio tracks (eng, deu), 1 subtitle, 2 chapters, tags.";
    QTest::newRow("film to webm") << "film" << "webm" << false
                                  << "video vp9 | audio vorbis eng \"Main\" default | audio vorbis deu \"Kommentar\" | "
                                     "subtitle webvtt eng | 2 chapters | " + both_tags
                                  << "Kept: video mpeg4, 2 audio tracks (eng, deu), 1 subtitle as webvtt, 2 chapters, "
                                     "tags.";
    // AVI keeps titles but no languages, no chapters and no creation time.
    QTest::newRow("film to avi") << "film" << "avi" << false
                                 << "video mpeg4 | audio aac \"Main\" | audio aac \"Kommentar\" | 0 chapters | "
                                    "tags artist,title"
                                 << "Kept: video mpeg4, 2 audio tracks (eng, deu), tags. Left out: 1 subtitle (avi "
                                    "holds none), 2 chapters (avi holds none).";
    // QuickTime's own language codes have no "deu".
    QTest::newRow("film to mov") << "film" << "mov" << false
                                 << "video h264 | audio aac eng default | audio aac | subtitle mov_text eng | "
                                    "data bin_data | 2 chapters | " + both_tags
                                 << "Kept: video mpeg4, 2 audio tracks (eng, deu), 1 subtitle as mov_text, 2 chapters, "
                                    "tags. Left out: track titles (mov keeps none).";
    QTest::newRow("film to flac, audio only")
        << "film" << "flac" << true << "audio flac | 0 chapters | " + both_tags
        << "Kept: 1 audio track (eng), tags. Left out: 1 audio track (flac holds one), 1 subtitle (flac holds none), 2 "
           "chapters (flac holds none), track titles (flac keeps none).";
    QTest::newRow("film to m4a, audio only")
        << "film" << "m4a" << true
        << "audio aac eng default | audio aac deu | data bin_data | 2 chapters | " + both_tags
        << "Kept: 2 audio tracks (eng, deu), 2 chapters, tags. Left out: 1 subtitle (m4a holds none), track titles "
           "(m4a keeps none).";
    QTest::newRow("film to ogg, audio only")
        << "film" << "ogg" << true
        << "audio vorbis eng \"Main\" | audio vorbis deu \"Kommentar\" | 0 chapters | " + both_tags
        << "Kept: 2 audio tracks (eng, deu), tags. Left out: 1 subtitle (ogg holds none), 2 chapters (ogg holds none).";
    QTest::newRow("film to mp3, audio only")
        << "film" << "mp3" << true << "audio mp3 | 2 chapters | " + both_tags
        << "Kept: 1 audio track (eng), 2 chapters, tags. Left out: 1 audio track (mp3 holds one), 1 subtitle (mp3 holds "
           "none), track titles (mp3 keeps none).";

    const QString song_tags = "tags artist,title";
    QTest::newRow("song to mp3") << "song" << "mp3" << true << "audio mp3 | video png cover | 0 chapters | " + song_tags
                                 << "Kept: 1 audio track, the cover, tags.";
    QTest::newRow("song to flac") << "song" << "flac" << true
                                  << "audio flac | video png cover | 0 chapters | " + song_tags
                                  << "Kept: 1 audio track, the cover, tags.";
    QTest::newRow("song to m4a") << "song" << "m4a" << true
                                 << "audio aac und default | video png cover | 0 chapters | " + song_tags
                                 << "Kept: 1 audio track, the cover, tags.";
    // "Audio Only" cleared: the cover is copied, not encoded as a film.
    QTest::newRow("song to mp4 with video") << "song" << "mp4" << false
                                            << "audio aac und default | video png cover | 0 chapters | " + song_tags
                                            << "Kept: 1 audio track, the cover, tags.";
    // Without keeping, FFmpeg encodes the cover as H.264, which m4a refuses.
    QTest::newRow("song to m4a with video") << "song" << "m4a" << false
                                            << "audio aac und default | video png cover | 0 chapters | " + song_tags
                                            << "Kept: 1 audio track, the cover, tags.";
    QTest::newRow("song to ogg") << "song" << "ogg" << true << "audio vorbis \"A Song\" | 0 chapters | " + song_tags
                                 << "Kept: 1 audio track, tags. Left out: the cover (ogg takes none as FFmpeg writes it).";
}

void TestKeepStreams::keeps_what_the_format_holds()
{
    QFETCH(QString, input);
    QFETCH(QString, format);
    QFETCH(bool, audio_only);
    QFETCH(QString, contents);
    QFETCH(QString, kept);

    const EncodingJob job = keeping(input == "film" ? film : song, format, audio_only);
    const QList<JobResult> ends = run_batch({job});
    QCOMPARE(ends.size(), 1);
    QVERIFY2(ends.at(0).kind == JobKind::converted, qPrintable(ends.at(0).message));
    QCOMPARE(ends.at(0).notes, QStringList());
    QCOMPARE(ends.at(0).kept, kept);
    QCOMPARE(::contents(job.output_file), contents);
    QCOMPARE(QFileInfo(job.output_file).lastModified(), original_date.toLocalTime());
}

// The window's probes make the plans when the batch starts: a probe that names only
// the film's second audio track gives an output of that track alone (with the file's
// chapters and tags, which are taken from the input whatever the probe said).
void TestKeepStreams::plans_from_the_probes_handed_over()
{
    const EncodingJob job = keeping(film, "m4a", true);
    ProbeResult probe;
    probe.kind = ProbeResult::Kind::media;
    MediaStream commentary;
    commentary.kind = MediaStream::Kind::audio;
    commentary.index = 2;
    commentary.codec = "aac";
    commentary.language = "deu";
    probe.streams = {commentary};
    EncodingThread worker({job});
    worker.set_probes({{film, probe}});
    BatchRecorder recorder(worker);
    worker.start();
    QVERIFY(QTest::qWaitFor([&] { return recorder.done; }, 120000));
    QCOMPARE(recorder.kinds, QList<JobKind>{JobKind::converted});
    QCOMPARE(contents(job.output_file),
             "audio aac deu default | data bin_data | 2 chapters | tags artist,creation_time,title");
}

// The m4a muxer refuses a GIF cover: the file converts without it, and says so.
void TestKeepStreams::refused_cover_left_out()
{
    const EncodingJob job = keeping(gif_song, "m4a", true);
    const QList<JobResult> ends = run_batch({job});
    QCOMPARE(ends.size(), 1);
    QVERIFY2(ends.at(0).kind == JobKind::converted, qPrintable(ends.at(0).message));
    QCOMPARE(ends.at(0).notes.size(), 1);
    QVERIFY2(ends.at(0).notes.at(0).startsWith("FFmpeg refused to keep the cover (Could not find tag for codec gif in "
                                               "stream #1"),
             qPrintable(ends.at(0).notes.at(0)));
    QVERIFY2(ends.at(0).kept.startsWith("Kept: 1 audio track, tags. Left out: the cover (FFmpeg refused it: "),
             qPrintable(ends.at(0).kept));
    QCOMPARE(contents(job.output_file), "audio aac und default | 0 chapters | tags ");
    QCOMPARE(QFileInfo(job.output_file).lastModified(), original_date.toLocalTime());
}

// 3gp cannot hold MP3 audio. The track is what the job is for, so it is not left out:
// the file runs again as without keeping, and fails as it would have without it.
void TestKeepStreams::refused_track_runs_without_the_plan()
{
    EncodingJob job = keeping(film, "3gp", false);
    job.audio_codec = "mp3";
    const QList<JobResult> ends = run_batch({job});
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends.at(0).kind, JobKind::failed);
    QCOMPARE(ends.at(0).notes.size(), 1);
    QVERIFY2(ends.at(0).notes.at(0).startsWith("FFmpeg refused to keep all the file holds (Could not find tag for "
                                               "codec mp3 in stream #1"),
             qPrintable(ends.at(0).notes.at(0)));
    QCOMPARE(ends.at(0).kept, QString());
    EncodingJob plain = job;
    plain.keep_streams = false;
    const QList<JobResult> without = run_batch({plain});
    QCOMPARE(without.value(0).kind, JobKind::failed);
    QCOMPARE(ends.at(0).cause, without.at(0).cause);
    QVERIFY(!QFileInfo::exists(job.output_file));
}

// The date of a converted file is its original's, and the next batch that skips
// files already converted still finds it converted.
void TestKeepStreams::converted_files_still_skipped()
{
    EncodingJob job = keeping(song, "flac", true);
    job.output_file = dir.filePath("again.flac");
    QCOMPARE(run_batch({job}).value(0).kind, JobKind::converted);
    QCOMPARE(QFileInfo(job.output_file).lastModified(), original_date.toLocalTime());
    const QList<JobResult> again = run_batch({job}, true);
    QCOMPARE(again.size(), 1);
    QCOMPARE(again.at(0).kind, JobKind::already_converted);
}

// Without "Keep the originals' dates" the output is as new as its conversion, and
// without "Keep all" FFmpeg chooses the streams: one audio track, no subtitle (mp4).
void TestKeepStreams::dates_only_when_asked()
{
    EncodingJob job = keeping(film, "mp4", false);
    job.keep_dates = false;
    job.keep_streams = false;
    job.output_file = dir.filePath("plain.mp4");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
    const QList<JobResult> ends = run_batch({job});
    QCOMPARE(ends.value(0).kind, JobKind::converted);
    QCOMPARE(ends.at(0).kept, QString());
    QVERIFY(QFileInfo(job.output_file).lastModified() >= before);
    const QString found = contents(job.output_file);
    QCOMPARE(found.count("audio aac"), 1);
    QVERIFY2(!found.contains("subtitle"), qPrintable(found));
}

QTEST_GUILESS_MAIN(TestKeepStreams)
#include "test_keep_streams.moc"
