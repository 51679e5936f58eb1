// SPDX-License-Identifier: GPL-3.0-or-later
// Every output format once through the window with its default settings, against the
// real ffmpeg, on a tiny generated clip with video and sound. Built twice: audio-only
// output, and output with video (every format but "mp3", whose rule keeps audio-only).
// Each job must end as a success whose output ffprobe reads with the expected
// streams, or as a failure that carries FFmpeg's own reason.

#include "window_test_support.h"

#include "ui/window/encoder_window.h"
#include "tests/support/test_media.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#ifndef FORMATS_WITH_VIDEO
#error "FORMATS_WITH_VIDEO must be 0 or 1"
#endif

namespace {

constexpr bool with_video = FORMATS_WITH_VIDEO != 0;

} // namespace

class TestWindowFormats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void format_through_window_data();
    void format_through_window();
    void cleanupTestCase();

private:
    QTemporaryDir dir;
    QString input;
    QStringList rejected;
};

void TestWindowFormats::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
        QSKIP("ffmpeg and ffprobe are needed");
    QVERIFY(dir.isValid());

    // Half a second of 160x120 picture at 10 frames per second, with a tone.
    input = QDir(dir.path()).filePath(QStringLiteral("clip.mkv"));
    QVERIFY(support::make_media(input, support::lavfi("testsrc=size=160x120:rate=10:duration=0.5")
                                           + support::lavfi("sine=frequency=440:sample_rate=44100:duration=0.5")
                                           + QStringList{"-c:v", "mpeg4", "-c:a", "pcm_s16le", "-shortest"}));
}

void TestWindowFormats::format_through_window_data()
{
    QTest::addColumn<QString>("format");
    // With video, a video container must keep the picture. An audio container may drop
    // it: FFmpeg selects no video stream for a muxer that has no video codec of its own.
    QTest::addColumn<bool>("video_container");
    for (const char *format : {"mp3", "wav", "flac", "aiff", "aac", "m4a", "ogg"}) {
        if (with_video && qstrcmp(format, "mp3") == 0)
            continue;
        QTest::newRow(format) << QString::fromLatin1(format) << false;
    }
    for (const char *format : {"mp4", "mkv", "avi", "mov", "webm", "flv", "wmv", "mpeg", "mpg", "m4v", "3gp"})
        QTest::newRow(format) << QString::fromLatin1(format) << true;
}

void TestWindowFormats::format_through_window()
{
    QFETCH(QString, format);
    QFETCH(bool, video_container);

    ModalWatcher watcher;
    EncoderWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.file_list->addItem(input);
    apply_settings(window, {QStringLiteral("format=") + format, with_video ? "audio_only=off" : "audio_only=on"});
    QCOMPARE(window.audio_only_check->isChecked(), !with_video);
    const QString out_dir = QDir(dir.path()).filePath(format);
    QVERIFY(QDir().mkpath(out_dir));
    window.output_dir = out_dir;

    QVERIFY(run_batch(window, watcher, 120000));

    // The result is everything between the file's start line and its count line,
    // which the batch's summary follows.
    const QStringList lines = log_lines(window);
    QVERIFY(lines.size() >= 6);
    QCOMPARE(lines.at(2), QStringLiteral("--- Starting file 1/1: clip.mkv ---"));
    QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("Completed 1/1 files"));
    const QString result = lines.mid(3, lines.size() - 5).join(QLatin1Char('\n'));
    const QString name = QStringLiteral("clip_encoded.") + format;
    const QString output = QDir(out_dir).filePath(name);
    const QString success_line = QStringLiteral("\u2713 ") + name + QStringLiteral(": Success");
    const QString failure_start = QStringLiteral("\u2717 ") + name + QStringLiteral(": FFmpeg error: ");

    QCOMPARE(lines.last(), result == success_line ? QStringLiteral("Done: 1 converted.") : QStringLiteral("Done: 1 failed."));
    if (result == success_line) {
        QByteArray streams;
        QVERIFY(support::run_tool(QStringLiteral("ffprobe"),
                                  {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", output},
                                  &streams));
        QList<QByteArray> types;
        for (const QByteArray &line : streams.split('\n')) {
            if (!line.trimmed().isEmpty())
                types << line.split(',').first().trimmed();
        }
        QVERIFY2(types.contains("audio"), streams.constData());
        const bool has_video = types.contains("video");
        if (!with_video || video_container)
            QCOMPARE(has_video, with_video);
        qInfo("%s %s: accepted (%s)", qPrintable(format), with_video ? "with video" : "audio-only",
              has_video ? "audio and video" : "audio");
    } else {
        QVERIFY2(result.startsWith(failure_start), qPrintable(result));
        const QString reason = result.mid(failure_start.size()).trimmed();
        QVERIFY2(!reason.isEmpty() && reason != QLatin1String("Unknown error"), qPrintable(result));
        rejected << format;
        // The muxer's own complaint, without the object address, makes the record.
        QStringList said;
        static const QRegularExpression muxer_line(QStringLiteral("^\\[(\\w+) @ 0x[0-9a-f]+\\] (.*)$"));
        for (const QString &line : reason.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = muxer_line.match(line);
            if (match.hasMatch() && !match.captured(1).startsWith(QLatin1String("lib")))
                said << match.captured(1) + QStringLiteral(": ") + match.captured(2);
        }
        qInfo("%s %s: rejected by FFmpeg: %s", qPrintable(format), with_video ? "with video" : "audio-only",
              qPrintable(said.isEmpty() ? reason.section(QLatin1Char('\n'), -1) : said.join(QStringLiteral("; "))));
    }
}

void TestWindowFormats::cleanupTestCase()
{
    qInfo("rejected %s: %s", with_video ? "with video" : "audio-only",
          rejected.isEmpty() ? "none" : qPrintable(rejected.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestWindowFormats)
#include "test_window_formats.moc"
