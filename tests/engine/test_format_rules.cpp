// SPDX-License-Identifier: GPL-3.0-or-later
// The rules that tie the settings together, without widgets: what each output format
// selects, when the bit depth applies, and the jobs a list of inputs gives.
#include "engine/job/format_rules.h"

#include <QtTest>

// Checks the functions of format_rules as plain calls with values in and values out, with no event
// loop and no files touched. The two data-driven tests take their rows from the matching _data
// slot, which Qt Test runs first, and compare one call per row. The last test builds a list of
// jobs in one go and walks through it by index. The tests share no state, so they can run in any
// order.
class TestFormatRules : public QObject
{
    Q_OBJECT

private slots:
    void defaults_data();
    void defaults();
    void bit_depth_data();
    void bit_depth();
    void jobs_carry_one_set_of_settings();
};

void TestFormatRules::defaults_data()
{
    QTest::addColumn<QString>("format");
    // Empty: the choice stays as it was.
    QTest::addColumn<QString>("audio");
    QTest::addColumn<QString>("video");
    QTest::addColumn<bool>("audio_only");

    // A null string stands for an unset codec, and defaults() turns an unset optional into the
    // same value before it compares.
    const QString keep;
    for (const char *format : {"wav", "aiff"})
        QTest::newRow(format) << format << "pcm_s16le" << keep << false;
    QTest::newRow("flac") << "flac" << "flac" << keep << false;
    // Of these rows, mp3 alone expects the audio-only choice to be forced; wav, flac and ogg also
    // select just an audio codec but leave that choice free.
    QTest::newRow("mp3") << "mp3" << "mp3" << keep << true;
    for (const char *format : {"aac", "m4a"})
        QTest::newRow(format) << format << "aac" << keep << false;
    QTest::newRow("ogg") << "ogg" << "libvorbis" << keep << false;
    QTest::newRow("webm") << "webm" << "libvorbis" << "libvpx-vp9" << false;
    for (const char *format : {"mpeg", "mpg"})
        QTest::newRow(format) << format << "mp2" << "mpeg2video" << false;
    for (const char *format : {"mov", "mp4", "m4v"})
        QTest::newRow(format) << format << "aac" << "libx264" << false;
    // These containers select nothing, so both codecs must come back unset.
    for (const char *format : {"mkv", "avi", "flv", "wmv", "3gp"})
        QTest::newRow(format) << format << keep << keep << false;
}

void TestFormatRules::defaults()
{
    QFETCH(QString, format);
    QFETCH(QString, audio);
    QFETCH(QString, video);
    QFETCH(bool, audio_only);

    // A format with defaults must also be one the user can pick, so a row for a format that is not
    // offered fails here.
    QVERIFY(format_rules::output_formats().contains(format));
    const format_rules::FormatDefaults defaults = format_rules::defaults_for(format);
    // value_or makes "no codec selected" an empty string: for mkv both optionals are unset and
    // equal the empty columns.
    QCOMPARE(defaults.audio_codec.value_or(QString()), audio);
    QCOMPARE(defaults.video_codec.value_or(QString()), video);
    QCOMPARE(defaults.forces_audio_only, audio_only);
    // Whatever it selects is on offer.
    if (!audio.isEmpty())
        QVERIFY(format_rules::audio_codecs().contains(audio));
    if (!video.isEmpty())
        QVERIFY(format_rules::video_codecs().contains(video));
}

void TestFormatRules::bit_depth_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<bool>("takes");
    // The rows come from the offered list itself, so a codec added there is tested without a
    // change here. The expected value is worked out from the name: pcm_s16le and flac give true,
    // aac gives false.
    for (const QString &codec : format_rules::audio_codecs())
        QTest::newRow(qPrintable(codec)) << codec << (codec.startsWith("pcm_") || codec == "flac");
    QTest::newRow("pcm_ in the middle is no PCM encoder") << "xpcm_s16le" << false;
    QTest::newRow("empty") << "" << false;
}

void TestFormatRules::bit_depth()
{
    QFETCH(QString, codec);
    QFETCH(bool, takes);
    QCOMPARE(format_rules::takes_bit_depth(codec), takes);
}

void TestFormatRules::jobs_carry_one_set_of_settings()
{
    EncodingJob settings;
    settings.format = QStringLiteral("mkv");
    settings.audio_codec = QStringLiteral("aac");
    settings.video_codec = QStringLiteral("copy");
    // Each job must replace this with its own input; a job that kept it would fail the input
    // comparison below.
    settings.input_file = QStringLiteral("ignored");
    // The same path is given twice on purpose: duplicates are not merged, and both jobs get the
    // same output name, /out/a_encoded.mkv.
    const QList<EncodingJob> jobs = format_rules::jobs_for(
        {QStringLiteral("/media/a.mp4"), QStringLiteral("/media/a.mp4"), QStringLiteral("/other/b.avi")}, settings,
        QStringLiteral("/out"));
    QCOMPARE(jobs.size(), 3);
    const QStringList inputs{"/media/a.mp4", "/media/a.mp4", "/other/b.avi"};
    const QStringList outputs{"/out/a_encoded.mkv", "/out/a_encoded.mkv", "/out/b_encoded.mkv"};
    for (int i = 0; i < jobs.size(); ++i) {
        QCOMPARE(jobs.at(i).input_file, inputs.at(i));
        // The output path may use the platform's separators, so it is brought back to forward
        // slashes before the comparison.
        QCOMPARE(QDir::fromNativeSeparators(jobs.at(i).output_file), outputs.at(i));
        QCOMPARE(jobs.at(i).video_codec, settings.video_codec);
        QCOMPARE(jobs.at(i).audio_codec, settings.audio_codec);
    }
    // No inputs give no jobs, also when no output folder is set.
    QVERIFY(format_rules::jobs_for({}, settings, std::nullopt).isEmpty());
}

QTEST_APPLESS_MAIN(TestFormatRules)
#include "test_format_rules.moc"
