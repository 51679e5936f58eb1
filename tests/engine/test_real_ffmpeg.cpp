// SPDX-License-Identifier: GPL-3.0-or-later
// The worker with the real FFmpeg on small inputs made by its lavfi sources: outputs
// checked with ffprobe, progress read from FFmpeg's own statistics, and no output left
// behind by a conversion that failed or was cancelled.
#include "engine/encoding_thread.h"
#include "engine/output_files.h"
#include "batch_recorder.h"
#include "job_builder.h"

#include <QtTest>

namespace {

// Runs a tool to its end; its standard output goes to *output when given.
bool run_tool(const QString &program, const QStringList &args, QByteArray *output = nullptr)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << args.join(' ') << "failed:" << process.readAllStandardError();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// The streams of a media file as ffprobe reports them, one per line in ffprobe's
// order: "audio <codec> <sample rate>" or "video <codec> <width>x<height> <frame rate>".
QStringList describe(const QString &file)
{
    QByteArray json;
    run_tool(QStringLiteral("ffprobe"),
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
    run_tool(QStringLiteral("ffprobe"),
             {"-v", "error", "-show_entries", "format=duration", "-of", "default=noprint_wrappers=1:nokey=1", file},
             &text);
    return qRound64(text.trimmed().toDouble() * 100) * 10;
}

} // namespace

class TestRealFfmpeg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void batch_of_real_conversions();
    void progress_of_a_real_conversion();
    void cancelled_conversion_leaves_no_output_data();
    void cancelled_conversion_leaves_no_output();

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
    QVERIFY(run_tool("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=0.5", tone}));
    QVERIFY(QFile::exists(tone));
    QVERIFY(run_tool("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=1", "-f",
                                "lavfi", "-i", "sine=frequency=330:duration=1", "-c:v", "mpeg4", "-c:a", "mp2",
                                "-shortest", clip}));
    QVERIFY(QFile::exists(clip));
    film = dir.filePath("film.mkv");
    QVERIFY(run_tool("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=8", "-f",
                                "lavfi", "-i", "sine=frequency=330:duration=8", "-c:v", "mpeg4", "-c:a", "mp2",
                                "-shortest", film}));
    // Ten minutes of sound, small as FLAC: its conversion runs for seconds.
    long_tone = dir.filePath("long tone.flac");
    QVERIFY(run_tool("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=600", long_tone}));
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
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done
                                 || (QFileInfo(unfinished_path(mp3.output_file)).size() > 0
                                     && recorder.events.filter(QRegularExpression("^progress 1 [1-9]")).size() > 0),
                             30000);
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

QTEST_GUILESS_MAIN(TestRealFfmpeg)
#include "test_real_ffmpeg.moc"
