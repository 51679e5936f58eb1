// SPDX-License-Identifier: GPL-3.0-or-later
// The worker with the real FFmpeg on small inputs made by its lavfi sources: outputs
// checked with ffprobe, progress read from FFmpeg's own statistics, and no output left
// behind by a conversion that failed or was cancelled, a pause that holds FFmpeg, and
// file names beyond ASCII. On Linux and, with FFmpeg for Windows, under Wine.
#include "engine/worker/encoding_thread.h"
#include "engine/results/job_messages.h"
#include "engine/files/media_files.h"
#include "engine/files/output_check.h"
#include "engine/files/output_files.h"
#include "engine/files/system_path.h"
#include "batch_recorder.h"
#include "child_times.h"
#include "job_builder.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_media.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>
#include <utility>

namespace {

// The streams of a media file as ffprobe reports them, one per line in ffprobe's
// order: "audio <codec> <sample rate>" or "video <codec> <width>x<height> <frame rate>".
QStringList describe(const QString &file)
{
    QByteArray json;
    support::run_tool(QStringLiteral("ffprobe"),
             {"-v", "error", "-show_entries", "stream=codec_type,codec_name,width,height,r_frame_rate,sample_rate",
              "-of", "json", file},
             &json);
    QStringList streams;
    for (const QJsonValue &stream : QJsonDocument::fromJson(json).object().value("streams").toArray()) {
        const QString type = stream["codec_type"].toString();
        QString line = type + ' ' + stream["codec_name"].toString();
        if (type == QLatin1String("audio")) {
            line += ' ' + stream["sample_rate"].toString();
        } else if (type == QLatin1String("video")) {
            const QStringList rate = stream["r_frame_rate"].toString().split('/');
            const double fps = rate.size() == 2 && rate.at(1).toDouble() != 0
                                   ? rate.at(0).toDouble() / rate.at(1).toDouble()
                                   : 0;
            line += QStringLiteral(" %1x%2 %3").arg(stream["width"].toInt()).arg(stream["height"].toInt()).arg(fps);
        }
        streams << line;
    }
    return streams;
}

// The container's duration as ffprobe reports it, in milliseconds rounded to
// hundredths of a second as FFmpeg's banner shows it.
qint64 duration_ms_of(const QString &file)
{
    QByteArray text;
    support::run_tool(QStringLiteral("ffprobe"),
             {"-v", "error", "-show_entries", "format=duration", "-of", "default=noprint_wrappers=1:nokey=1", file},
             &text);
    return qRound64(text.trimmed().toDouble() * 100) * 10;
}

// The files of a folder, sorted, hidden ones too.
QStringList files_in(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestRealFfmpeg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void batch_of_real_conversions();
    void dropped_folders_keep_their_layout();
    void layout_deeper_than_the_classic_windows_limit();
    void several_real_conversions_at_once();
    void progress_of_a_real_conversion();
    void cancelled_conversion_leaves_no_output_data();
    void cancelled_conversion_leaves_no_output();
    void pause_holds_the_child();
    void names_beyond_ascii_data();
    void names_beyond_ascii();
    void replaces_an_existing_output();
    void refused_rerun_keeps_the_older_output();

private:
    QTemporaryDir dir;
    QString tone, clip, film, long_tone;
};

void TestRealFfmpeg::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("ffmpeg").isEmpty(), "ffmpeg is not installed");
    QVERIFY2(!QStandardPaths::findExecutable("ffprobe").isEmpty(), "ffprobe is not installed");
    QVERIFY(dir.isValid());
    tone = dir.filePath("tone.wav");
    clip = dir.filePath("test clip.mkv");
    QVERIFY(support::make_tone(tone, 0.5));
    QVERIFY(QFile::exists(tone));
    QVERIFY(support::make_clip(clip, "320x240", 1, 330));
    QVERIFY(QFile::exists(clip));
    film = dir.filePath("film.mkv");
    QVERIFY(support::make_clip(film, "320x240", 8, 330));
    // Ten minutes of sound, small as FLAC: its conversion runs for seconds.
    long_tone = dir.filePath("long tone.flac");
    QVERIFY(support::make_tone(long_tone, 600));
}

void TestRealFfmpeg::batch_of_real_conversions()
{
    const QString out = dir.filePath("out");
    QVERIFY(QDir().mkpath(out));
    const auto output = [&](const QString &input, const QString &format) {
        return output_path_for(input, out, format);
    };

    const EncodingJob mp3 = Job("mp3", tone, output(tone, "mp3")).audio("mp3").audio_only().sample_rate("22050");
    const EncodingJob aiff = Job("aiff", tone, output(tone, "aiff")).audio("pcm_s16le").depth("24").audio_only();
    const EncodingJob mkv = Job("mkv", clip, output(clip, "mkv")).size(160, 120).fps("15").video_bitrate("300k");
    const EncodingJob mp4 = Job("mp4", clip, output(clip, "mp4")).size(176, 144).fps("30").audio("libvorbis");
    const EncodingJob ogg = Job("ogg", clip, output(clip, "ogg")).audio("libvorbis");

    EncodingThread worker({mp3, aiff, mkv, mp4, ogg});
    BatchRecorder recorder(worker);
    QSignalSpy completed(&worker, &EncodingThread::job_complete);
    worker.start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 60000);
    QVERIFY(worker.wait(5000));

    QCOMPARE(recorder.events.size(), 12);
    QCOMPARE(recorder.events.first(), "started 1/5 tone.wav");
    QCOMPARE(recorder.events.at(6), "started 4/5 test clip.mkv");
    QCOMPARE(recorder.events.mid(10), QStringList({"all_complete", "finished"}));
    QCOMPARE(completed.count(), 5);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(completed.at(i), QVariantList({worker.job_list().at(i).output_file, true, "Success", i + 1}));

    QCOMPARE(describe(mp3.output_file), QStringList({"audio mp3 22050"}));
    QCOMPARE(describe(aiff.output_file), QStringList({"audio pcm_s24be 44100"}));
    QCOMPARE(describe(mkv.output_file), QStringList({"video h264 160x120 15", "audio aac 44100"}));
    // libvorbis is corrected to aac for mp4.
    QCOMPARE(describe(mp4.output_file), QStringList({"video h264 176x144 30", "audio aac 44100"}));

    // Ogg cannot hold H.264: FFmpeg refuses, and its own words end the message.
    const QVariantList failed = completed.at(4);
    QCOMPARE(failed.at(1).toBool(), false);
    QCOMPARE(failed.at(3).toInt(), 5);
    const QString message = failed.at(2).toString();
    QVERIFY2(message.startsWith("FFmpeg error: "), qPrintable(message));
    QVERIFY2(message.contains("Unsupported codec id in stream 0"), qPrintable(message));
    QVERIFY2(message.trimmed().endsWith("Conversion failed!"), qPrintable(message));
    QVERIFY(message.size() <= int(QStringLiteral("FFmpeg error: ").size()) + 500);
    // FFmpeg created the file before it refused the stream; it is not left behind.
    QVERIFY(!QFile::exists(ogg.output_file));
}

void TestRealFfmpeg::dropped_folders_keep_their_layout()
{
    // Two albums of one name dropped together, discs with the same file names, and a
    // folder without media files.
    const QDir top(dir.filePath("library"));
    for (const char *name : {"lib1/Album/CD1/01 Intro.wav", "lib1/Album/CD2/01 Intro.wav", "lib2/Album/01 Intro.wav"}) {
        QVERIFY(QDir().mkpath(QFileInfo(top.filePath(name)).absolutePath()));
        QVERIFY(QFile::copy(tone, top.filePath(name)));
    }
    QVERIFY(QDir().mkpath(top.filePath("lib1/Album/Scans")));
    const QString out = top.filePath("out");
    QVERIFY(QDir().mkpath(out));
    const QList<ListedFile> files = files_from_drop(
        {QUrl::fromLocalFile(top.filePath("lib2/Album")), QUrl::fromLocalFile(top.filePath("lib1/Album"))});
    const OutputPlan plan =
        plan_outputs(files, Job("mp3", QString(), QString()).audio("mp3").audio_only(), out, true, &FileSystemRules::at);
    QVERIFY(plan.problems.isEmpty());

    EncodingThread worker(plan.jobs);
    BatchRecorder recorder(worker);
    worker.start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 60000);
    QVERIFY(worker.wait(5000));
    QCOMPARE(recorder.kinds, QList<JobKind>(3, JobKind::converted));
    QStringList written;
    QDirIterator it(out, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << QDir(out).relativeFilePath(it.next());
    written.sort();
    QCOMPARE(written, (QStringList{"Album", "Album (2)", "Album (2)/01 Intro_encoded.mp3", "Album/CD1",
                                   "Album/CD1/01 Intro_encoded.mp3", "Album/CD2", "Album/CD2/01 Intro_encoded.mp3"}));
    for (const EncodingJob &job : plan.jobs)
        QCOMPARE(describe(job.output_file), QStringList({"audio mp3 44100"}));
}

void TestRealFfmpeg::layout_deeper_than_the_classic_windows_limit()
{
    // Input and output paths past Windows' classic 260 characters reach FFmpeg in their
    // long form; the output is whole where the layout puts it.
    const QString deep = QStringList(5, QString(60, QLatin1Char('d'))).join(QLatin1Char('/'));
    const QDir top(dir.filePath("deep"));
    const QString input = top.filePath("Album/" + deep + "/tone.wav");
    QVERIFY(QDir().mkpath(QFileInfo(input).absolutePath()));
    QVERIFY(QFile::copy(tone, input));
    const OutputPlan plan = plan_outputs({{input, top.filePath("Album")}},
                                         Job("mp3", QString(), QString()).audio("mp3").audio_only(),
                                         top.filePath("out"), true, &FileSystemRules::at);
    QVERIFY(plan.problems.isEmpty());
    QVERIFY(plan.jobs.at(0).output_file.size() > 300);
    EncodingThread worker(plan.jobs);
    BatchRecorder recorder(worker);
    worker.start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 60000);
    QVERIFY(worker.wait(5000));
    QVERIFY2(recorder.kinds == QList<JobKind>{JobKind::converted}, qPrintable(recorder.events.join('\n')));
    QCOMPARE(describe(system_path(plan.jobs.at(0).output_file)), QStringList({"audio mp3 44100"}));
}

void TestRealFfmpeg::several_real_conversions_at_once()
{
    // Six songs of different lengths, three at once, to mp3 and flac: every output
    // whole, with its own input's length, whatever order they end in.
    const QString out = dir.filePath("at once");
    QVERIFY(QDir().mkpath(out));
    QList<EncodingJob> jobs;
    QList<qint64> lengths;
    for (int i = 0; i < 6; ++i) {
        const QString song = dir.filePath(QStringLiteral("song %1.wav").arg(i + 1));
        const double seconds = 1 + 2 * (i % 3);
        QVERIFY(support::make_tone(song, seconds, 300 + 50 * i));
        const QString format = i % 2 ? QStringLiteral("flac") : QStringLiteral("mp3");
        jobs << Job(format, song, output_path_for(song, out, format)).audio(format).audio_only();
        lengths << qint64(seconds * 1000);
    }
    EncodingThread worker(jobs);
    worker.set_files_at_once(3);
    BatchRecorder recorder(worker);
    recorder.several_at_once = true;
    worker.start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 120000);
    QVERIFY(worker.wait(5000));

    QCOMPARE(recorder.kinds, QList<JobKind>(6, JobKind::converted));
    QCOMPARE(recorder.events.filter("untyped").size(), 0);
    QList<int> positions = recorder.positions;
    std::sort(positions.begin(), positions.end());
    QCOMPARE(positions, (QList<int>{1, 2, 3, 4, 5, 6}));
    for (int i = 0; i < jobs.size(); ++i) {
        const QString output = jobs.at(i).output_file;
        QCOMPARE(describe(output), QStringList({i % 2 ? "audio flac 44100" : "audio mp3 44100"}));
        QVERIFY2(qAbs(duration_ms_of(output) - lengths.at(i)) <= 100, qPrintable(output));
    }
    // Nothing but the outputs in the folder: no unfinished file is left.
    QCOMPARE(files_in(out).size(), jobs.size());
}

void TestRealFfmpeg::progress_of_a_real_conversion()
{
    // Eight seconds of video, scaled up so that the conversion takes a while.
    const EncodingJob mp4 = Job("mp4", film, output_path_for(film, dir.filePath("progress"), "mp4")).size(960, 720);
    QVERIFY(QDir().mkpath(dir.filePath("progress")));
    const qint64 duration = duration_ms_of(film);
    QVERIFY(duration > 7000);

    EncodingThread worker({mp4});
    BatchRecorder recorder(worker, BatchRecorder::with_progress);
    worker.start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 120000);
    QVERIFY(worker.wait(5000));

    // Every report between the job's start and its end, with the input's duration.
    const QStringList events = recorder.events;
    QCOMPARE(events.size(), recorder.progress.size() + 4);
    QCOMPARE(events.first(), "started 1/1 film.mkv");
    QCOMPARE(events.mid(events.size() - 3),
             QStringList({"complete film_encoded.mp4 true 1 Success", "all_complete", "finished"}));
    QList<qint64> positions;
    for (const BatchRecorder::Report &report : recorder.progress) {
        QCOMPARE(report.current, 1);
        QCOMPARE(report.duration_ms, duration);
        positions << report.position_ms;
    }
    QVERIFY2(positions.size() >= 2, qPrintable(events.join('\n')));
    QVERIFY(std::is_sorted(positions.begin(), positions.end()));
    QVERIFY2(positions.first() < positions.last() && positions.last() >= duration * 9 / 10
                 && positions.last() <= duration,
             qPrintable(events.join('\n')));
}

void TestRealFfmpeg::cancelled_conversion_leaves_no_output_data()
{
    QTest::addColumn<bool>("had_output");
    QTest::newRow("no older output") << false;
    QTest::newRow("an older output is kept byte for byte") << true;
}

void TestRealFfmpeg::cancelled_conversion_leaves_no_output()
{
    QFETCH(bool, had_output);
    const QString out = dir.filePath(had_output ? "cancelled over older" : "cancelled");
    QVERIFY(QDir().mkpath(out));
    const EncodingJob mp3 = mp3_job(long_tone, out);
    const QByteArray older("an older good result\n");
    if (had_output) {
        QFile file(mp3.output_file);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(older) == older.size());
    }

    EncodingThread worker({mp3});
    BatchRecorder recorder(worker, BatchRecorder::with_progress);
    worker.start();
    // Once FFmpeg is well into writing its file.
    QTRY_VERIFY_WITH_TIMEOUT(well_into_first_job(recorder, mp3), 30000);
    QVERIFY2(!recorder.done, "the conversion ended before it could be cancelled");
    worker.cancel();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 30000);
    QVERIFY(worker.wait(5000));

    QCOMPARE(recorder.events.filter("complete "), QStringList({"complete long tone_encoded.mp3 false 1 Cancelled by user"}));
    if (had_output) {
        QFile file(mp3.output_file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), older);
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QFileInfo(mp3.output_file).fileName()});
    } else {
        QVERIFY(!QFile::exists(mp3.output_file));
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
}

void TestRealFfmpeg::pause_holds_the_child()
{
    if (!EncodingThread::can_pause())
        QSKIP("this system cannot hold a child");
    const QString out = dir.filePath("paused");
    QVERIFY(QDir().mkpath(out));
    const EncodingJob mp3 = mp3_job(long_tone, out);

    EncodingThread worker({mp3});
    BatchRecorder recorder(worker, BatchRecorder::with_progress);
    worker.start();
    QTRY_VERIFY_WITH_TIMEOUT(well_into_first_job(recorder, mp3), 30000);
    QVERIFY2(!recorder.done, "the conversion ended before it could be paused");
    QVERIFY(child_times::processor_ms() >= 0);
    worker.pause();

    // Once held, FFmpeg uses no processor time and writes nothing; a running one uses
    // most of a processor, so that its reading changes within a few tens of
    // milliseconds. The hold reaches the child through the worker's thread, some time
    // after pause() returns: held is a reading that has stayed the same for a while.
    qint64 held_ms = -2;
    QElapsedTimer unchanged;
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (const qint64 now = child_times::processor_ms(); now != held_ms) {
                held_ms = now;
                unchanged.start();
            }
            return unchanged.elapsed() >= 300;
        },
        20000));
    QVERIFY(held_ms >= 0);
    const qint64 written = QFileInfo(unfinished_path(mp3.output_file)).size();
    const int reports = recorder.progress.size();
    QTest::qWait(1500);
    QCOMPARE(child_times::processor_ms(), held_ms);
    QCOMPARE(QFileInfo(unfinished_path(mp3.output_file)).size(), written);
    QCOMPARE(recorder.progress.size(), reports);
    QVERIFY(!recorder.done);

    // Resumed, it goes on from where it was and uses the processor again.
    worker.resume();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done || child_times::processor_ms() > held_ms, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 120000);
    QVERIFY(worker.wait(5000));
    QCOMPARE(recorder.events.filter("complete "), QStringList({"complete long tone_encoded.mp3 true 1 Success"}));
    // The whole ten minutes, none lost or doubled (an MP3 frame of slack at either end).
    const qint64 duration = duration_ms_of(mp3.output_file);
    QVERIFY2(qAbs(duration - duration_ms_of(long_tone)) <= 60, qPrintable(QString::number(duration)));
}

void TestRealFfmpeg::names_beyond_ascii_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");

    QTest::newRow("accents and spaces") << QStringLiteral("Stücke für Öl") << QStringLiteral("Grüße aus Köln.wav") << true;
    QTest::newRow("other scripts") << QStringLiteral("日本 音声") << QStringLiteral("Звук ☃ ÿ.wav") << true;
    QTest::newRow("outside the basic plane") << QStringLiteral("🎵 folder") << QStringLiteral("tone 🎶.wav") << true;
    // FFmpeg's own message names the file it could not open, and reads back whole.
    QTest::newRow("missing file named in FFmpeg's message") << QStringLiteral("Pâté ñ") << QStringLiteral("fehlt ☃ é.wav")
                                                            << false;
}

void TestRealFfmpeg::names_beyond_ascii()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(bool, exists);
    const QString in = dir.filePath(folder);
    QVERIFY(QDir().mkpath(in));
    const QString input = QDir::toNativeSeparators(QDir(in).filePath(name));
    if (exists)
        QVERIFY(QFile::copy(tone, input));
    const QString out = QDir(in).filePath(QStringLiteral("out ") + folder);
    QVERIFY(QDir().mkpath(out));
    const EncodingJob mp3 = mp3_job(input, out);

    EncodingThread worker({mp3});
    BatchRecorder recorder(worker);
    QSignalSpy completed(&worker, &EncodingThread::job_complete);
    worker.start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 60000);
    QVERIFY(worker.wait(5000));
    QCOMPARE(recorder.events.first(), QStringLiteral("started 1/1 ") + name);
    QCOMPARE(completed.count(), 1);
    const QString message = completed.at(0).at(2).toString();
    QCOMPARE(completed.at(0).at(1).toBool(), exists);
    if (exists) {
        QCOMPARE(message, QStringLiteral("Success"));
        QCOMPARE(describe(mp3.output_file), QStringList({"audio mp3 44100"}));
    } else {
        QVERIFY2(message.startsWith(job_messages::ffmpeg_error_prefix()), qPrintable(message));
        QVERIFY2(message.contains(input + QStringLiteral(": No such file or directory")), qPrintable(message));
        QVERIFY(!QFile::exists(mp3.output_file));
    }
}

void TestRealFfmpeg::replaces_an_existing_output()
{
    const QString out = dir.filePath("replaced");
    QVERIFY(QDir().mkpath(out));
    const EncodingJob mp3 = mp3_job(long_tone, out);
    const QByteArray older("an older result that stays whole until the new one is complete");
    {
        QFile file(mp3.output_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(older), qint64(older.size()));
    }
    const QString output_name = QFileInfo(mp3.output_file).fileName();

    EncodingThread worker({mp3});
    BatchRecorder recorder(worker, BatchRecorder::with_progress);
    worker.start();
    // FFmpeg writes the unfinished file beside it; the older output is untouched until
    // the new one is complete.
    const QString unfinished = unfinished_path(mp3.output_file);
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done || (QFileInfo(unfinished).size() > 0 && !recorder.progress.isEmpty()),
                             30000);
    QVERIFY2(!recorder.done, "the conversion ended before it could be watched");
    QCOMPARE(files_in(out), QStringList({output_name, QFileInfo(unfinished).fileName()}));
    {
        QFile file(mp3.output_file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), older);
    }

    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 120000);
    QVERIFY(worker.wait(5000));
    QCOMPARE(recorder.events.filter("complete "), QStringList({"complete long tone_encoded.mp3 true 1 Success"}));
    // Moved over the older output: the whole conversion under the output's name, and
    // nothing else left in the folder.
    QCOMPARE(files_in(out), QStringList({output_name}));
    QCOMPARE(describe(mp3.output_file), QStringList({"audio mp3 44100"}));
    const qint64 duration = duration_ms_of(mp3.output_file);
    QVERIFY2(qAbs(duration - duration_ms_of(long_tone)) <= 60, qPrintable(QString::number(duration)));
}

// FFmpeg opens its output and then refuses the stream (Ogg cannot hold H.264): a good
// output of an earlier run stays as it was.
void TestRealFfmpeg::refused_rerun_keeps_the_older_output()
{
    const QString out = dir.filePath(QStringLiteral("refused rerun"));
    QVERIFY(QDir().mkpath(out));
    const EncodingJob first = Job("ogg", clip, output_path_for(clip, out, "ogg")).audio("libvorbis").audio_only();
    {
        EncodingThread worker({first});
        QSignalSpy completed(&worker, &EncodingThread::job_complete);
        worker.start();
        QVERIFY(worker.wait(120000));
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.at(0).at(2).toString(), QStringLiteral("Success"));
    }
    QCOMPARE(describe(first.output_file), QStringList({"audio vorbis 44100"}));
    QByteArray older;
    {
        QFile file(first.output_file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        older = file.readAll();
    }

    // The same output again, now with the video: refused.
    EncodingThread worker({Job("ogg", clip, first.output_file).audio("libvorbis")});
    QSignalSpy completed(&worker, &EncodingThread::job_complete);
    worker.start();
    QVERIFY(worker.wait(120000));
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.at(0).at(1).toBool(), false);
    const QString message = completed.at(0).at(2).toString();
    QVERIFY2(message.contains("Unsupported codec id in stream 0"), qPrintable(message));

    // The older output byte for byte, and nothing unfinished beside it.
    QFile file(first.output_file);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.readAll() == older, "the older output changed");
    QCOMPARE(files_in(out), QStringList({QFileInfo(first.output_file).fileName()}));
}

QTEST_GUILESS_MAIN(TestRealFfmpeg)
#include "test_real_ffmpeg.moc"
