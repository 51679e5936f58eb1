// SPDX-License-Identifier: GPL-3.0-or-later
// The worker with the real FFmpeg on tiny inputs made by its lavfi sources; the
// outputs are checked with ffprobe.
#include "engine/encoding_thread.h"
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

} // namespace

class TestRealFfmpeg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void batch_of_real_conversions();

private:
    QTemporaryDir dir;
    QString tone, clip;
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
}

QTEST_GUILESS_MAIN(TestRealFfmpeg)
#include "test_real_ffmpeg.moc"
