// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in ffmpeg does what its orders say, on Linux and on Windows: the orders
// that the worker's tests do not already rest on (text escapes, sections by input
// name, the Duration banner, FFmpeg's statistics lines, the output file, placeholders).
#include "tests/support/stand_in.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestStandInFfmpeg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void orders_data();
    void orders();

private:
    // Replaced by init() for each row; the assignment also deletes the previous row's folder.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestStandInFfmpeg::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // Also prepends this bin folder to the test process's own PATH, which therefore grows by one
    // entry per row.
    QVERIFY(stand_in::install(dir->filePath(QStringLiteral("bin"))));
}

void TestStandInFfmpeg::orders_data()
{
    QTest::addColumn<QString>("orders");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QByteArray>("error_text");
    QTest::addColumn<QByteArray>("output");

    QTest::newRow("no orders: success, silence, an empty output") << "" << "a.wav" << 0 << QByteArray() << QByteArray();
    QTest::newRow("escapes in a text") << "stderr tab\\there\\r\\nCR\\rbyte \\x41\\\\ end\\n" << "a.wav" << 0
                                       << QByteArray("tab\there\r\nCR\rbyte A\\ end\n") << QByteArray();
    QTest::newRow("a section for the input's name") << "exit 1\n[b.wav]\nexit 3\n" << "b.wav" << 3 << QByteArray()
                                                    << QByteArray();
    QTest::newRow("a section for another name") << "exit 1\n[b.wav]\nexit 3\n" << "a.wav" << 1 << QByteArray()
                                                << QByteArray();
    // The name matches only the first pattern, since ? takes exactly one character, so exit 5 is
    // skipped and 4 stands.
    QTest::newRow("patterns") << "[*slow*]\nexit 4\n[?.wav]\nexit 5\n" << "my slow clip.mp4" << 4 << QByteArray()
                              << QByteArray();
    QTest::newRow("a later line wins") << "exit 1\n# a comment\nexit 2\n" << "a.wav" << 2 << QByteArray()
                                       << QByteArray();
    // 83.5 seconds are 8350 hundredths: 1 minute, 23 seconds and 50 hundredths.
    QTest::newRow("Duration banner")
        << "duration 83.5\n" << "a.wav" << 0
        << QByteArray("Input #0, wav, from '{input}':\n  Duration: 00:01:23.50, bitrate: 1411 kb/s\n"
                      "  Stream #0:0: Audio: pcm_s16le ([1][0][0][0] / 0x0001), 44100 Hz, 2 channels, s16, 1411 kb/s\n")
        << QByteArray();
    QTest::newRow("Duration unknown") << "duration N/A\n" << "a.wav" << 0
                                      << QByteArray("Input #0, wav, from '{input}':\n  Duration: N/A, bitrate: 1411 kb/s\n"
                                                    "  Stream #0:0: Audio: pcm_s16le ([1][0][0][0] / 0x0001), 44100 Hz, "
                                                    "2 channels, s16, 1411 kb/s\n")
                                      << QByteArray();
    // Each of the 4 steps adds 3725 / 4 = 931.25 seconds, or 00:15:31.25. The speed is 3725
    // seconds over 40 ms, 93125, which three significant digits turn into 9.31e+04.
    QTest::newRow("statistics lines") << "progress 3725 40 4\n" << "a.wav" << 0
                                      << QByteArray("size=      16kB time=00:15:31.25 bitrate= 128.0kbits/s speed=9.31e+04x    \r"
                                                    "size=      32kB time=00:31:02.50 bitrate= 128.0kbits/s speed=9.31e+04x    \r"
                                                    "size=      48kB time=00:46:33.75 bitrate= 128.0kbits/s speed=9.31e+04x    \r"
                                                    "size=      64kB time=01:02:05.00 bitrate= 128.0kbits/s speed=9.31e+04x    \n")
                                      << QByteArray();
    // The escaped \n belongs to the text, while the real line end closes the order. The file is
    // written before the exit, so it remains despite the failure.
    QTest::newRow("output file, then failure") << "output encoded\\n\nexit 1\n" << "a.wav" << 1 << QByteArray()
                                               << QByteArray("encoded\n");
    QTest::newRow("placeholders") << "stderr {input} in {dir}\n" << "a.wav" << 0 << QByteArray("{input} in {dir}")
                                  << QByteArray();
}

void TestStandInFfmpeg::orders()
{
    QFETCH(QString, orders);
    QFETCH(QString, input);
    QFETCH(int, exit_code);
    QFETCH(QByteArray, error_text);
    QFETCH(QByteArray, output);

    const QString bin = dir->filePath(QStringLiteral("bin"));
    if (!orders.isEmpty())
        QVERIFY(stand_in::set_orders(bin, orders));
    const QString input_path = dir->filePath(input);
    const QString output_path = dir->filePath(QStringLiteral("out file.mp3"));

    QProcess ffmpeg;
    ffmpeg.start(QDir(bin).filePath(stand_in::program_name()),
                 {QStringLiteral("-i"), input_path, QStringLiteral("-y"), output_path});
    QVERIFY2(ffmpeg.waitForFinished(60000), qPrintable(ffmpeg.errorString()));
    QCOMPARE(ffmpeg.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ffmpeg.exitCode(), exit_code);
    QByteArray expected = error_text;
    expected.replace("{input}", input_path.toUtf8()).replace("{dir}", QDir(bin).absolutePath().toUtf8());
    QByteArray received = ffmpeg.readAllStandardError();
    // The stand-in names its own folder as the system spells it.
    received.replace(QDir::toNativeSeparators(QDir(bin).absolutePath()).toUtf8(), QDir(bin).absolutePath().toUtf8());
    QCOMPARE(received, expected);

    // A success leaves an output as FFmpeg does: empty unless ordered otherwise.
    QFile written(output_path);
    // A failing row without output text, such as exit 3, must leave no file at all.
    QCOMPARE(written.exists(), !output.isEmpty() || exit_code == 0);
    if (written.exists()) {
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), output);
    }
}

QTEST_GUILESS_MAIN(TestStandInFfmpeg)
#include "test_stand_in_ffmpeg.moc"
