// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in ffmpeg does what its orders say, on Linux and on Windows: the orders
// that the worker's tests do not already rest on (text escapes, sections by input
// name, sections that apply while a file is missing, the Duration banner, FFmpeg's
// statistics lines, the output file at once or at the end, placeholders, a script's
// waits for a file), and the orders of the batch tests (batch_stand_in.h), name by name.
#include "tests/support/batch_stand_in.h"
#include "tests/support/stand_in.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestStandInFfmpeg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // QtTest pairs these slots by name: orders_data() fills the table, then orders() runs once for
    // each row. Renaming one without the other breaks the link.
    void orders_data();
    void orders();
    void wait_ends_when_the_file_appears();
    void batch_orders_data();
    void batch_orders();

private:
    // Runs the stand-in in bin on `input` with an output beside it, to its end.
    bool run(const QString &input, QProcess &ffmpeg) const;
    QString bin() const { return dir->filePath(QStringLiteral("bin")); }
    // The space in the name makes each run carry a path with a space, both as one argument and in
    // the text put in for {output}.
    QString output_path() const { return dir->filePath(QStringLiteral("out file.mp3")); }

    // Null until the first init(). Each later init() replaces it, which deletes the previous
    // folder with all it holds, so a path from bin() or output_path() is good for the current row
    // only.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestStandInFfmpeg::init()
{
    dir = std::make_unique<QTemporaryDir>();
    // A check that fails in init() makes QtTest skip the test function for this row, so the tests
    // can count on the program being in bin.
    QVERIFY(dir->isValid());
    QVERIFY(stand_in::install(dir->filePath(QStringLiteral("bin"))));
}

bool TestStandInFfmpeg::run(const QString &input, QProcess &ffmpeg) const
{
    // The arguments go to the program as a list, without a shell, so paths with spaces need no
    // quoting.
    ffmpeg.start(QDir(bin()).filePath(stand_in::program_name()),
                 {QStringLiteral("-i"), input, QStringLiteral("-y"), output_path()});
    // This wait covers the start as well. It is false when the program could not be started or
    // still runs after a minute; a run that ends with a non-zero exit code still gives true, so
    // callers check the code themselves.
    return ffmpeg.waitForFinished(60000);
}

// QtTest stores a bare string literal as a QString, so values for the QByteArray columns are
// wrapped explicitly; a value of another type than its column's stops the test program.
void TestStandInFfmpeg::orders_data()
{
    QTest::addColumn<QString>("orders");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("exit_code");
    // May hold {input}, {output} and {dir}, which orders() replaces by the paths of the current
    // folder.
    QTest::addColumn<QByteArray>("error_text");
    // The bytes of the output file. Empty means an empty file after exit code 0, but no file at
    // all after a failure.
    QTest::addColumn<QByteArray>("output");
    // The steps of a "script" order (none when empty), and the files beside the input
    // before the run.
    QTest::addColumn<QByteArray>("script");
    // Names relative to the test's folder, not to bin; each is created empty.
    QTest::addColumn<QStringList>("present");

    QTest::newRow("no orders: success, silence, an empty output")
        << "" << "a.wav" << 0 << QByteArray() << QByteArray() << QByteArray() << QStringList();
    QTest::newRow("escapes in a text") << "stderr tab\\there\\r\\nCR\\rbyte \\x41\\\\ end\\n" << "a.wav" << 0
                                       << QByteArray("tab\there\r\nCR\rbyte A\\ end\n") << QByteArray() << QByteArray()
                                       << QStringList();
    // Same orders as the next row, with another input: "b.wav" matches the heading, so 3 overrides
    // the 1 given before it, while "a.wav" keeps 1.
    QTest::newRow("a section for the input's name") << "exit 1\n[b.wav]\nexit 3\n" << "b.wav" << 3 << QByteArray()
                                                    << QByteArray() << QByteArray() << QStringList();
    QTest::newRow("a section for another name") << "exit 1\n[b.wav]\nexit 3\n" << "a.wav" << 1 << QByteArray()
                                                << QByteArray() << QByteArray() << QStringList();
    // "my slow clip.mp4" fits *slow* but not ?.wav, which wants a single character before ".wav",
    // so the code is 4 and not 5.
    QTest::newRow("patterns") << "[*slow*]\nexit 4\n[?.wav]\nexit 5\n" << "my slow clip.mp4" << 4 << QByteArray()
                              << QByteArray() << QByteArray() << QStringList();
    QTest::newRow("a later line wins") << "exit 1\n# a comment\nexit 2\n" << "a.wav" << 2 << QByteArray()
                                       << QByteArray() << QByteArray() << QStringList();
    // 83.5 seconds are 1 minute and 23.5 seconds, written with two decimals as 00:01:23.50.
    QTest::newRow("Duration banner")
        << "duration 83.5\n" << "a.wav" << 0
        << QByteArray("Input #0, wav, from '{input}':\n  Duration: 00:01:23.50, bitrate: 1411 kb/s\n"
                      "  Stream #0:0: Audio: pcm_s16le ([1][0][0][0] / 0x0001), 44100 Hz, 2 channels, s16, 1411 kb/s\n")
        << QByteArray() << QByteArray() << QStringList();
    QTest::newRow("Duration unknown") << "duration N/A\n" << "a.wav" << 0
                                      << QByteArray("Input #0, wav, from '{input}':\n  Duration: N/A, bitrate: 1411 kb/s\n"
                                                    "  Stream #0:0: Audio: pcm_s16le ([1][0][0][0] / 0x0001), 44100 Hz, "
                                                    "2 channels, s16, 1411 kb/s\n")
                                      << QByteArray() << QByteArray() << QStringList();
    // Four lines share 3725 seconds in equal steps of 931.25, so the first stands at 00:15:31.25
    // and the last at 01:02:05.00. The speed fits 3725 seconds done in 40 ms, 93125 times, printed
    // as 9.31e+04x. Carriage returns end all lines but the last.
    QTest::newRow("statistics lines") << "progress 3725 40 4\n" << "a.wav" << 0
                                      << QByteArray("size=      16kB time=00:15:31.25 bitrate= 128.0kbits/s speed=9.31e+04x    \r"
                                                    "size=      32kB time=00:31:02.50 bitrate= 128.0kbits/s speed=9.31e+04x    \r"
                                                    "size=      48kB time=00:46:33.75 bitrate= 128.0kbits/s speed=9.31e+04x    \r"
                                                    "size=      64kB time=01:02:05.00 bitrate= 128.0kbits/s speed=9.31e+04x    \n")
                                      << QByteArray() << QByteArray() << QStringList();
    // "output" writes at once, so its file outlives the failure; with "output_at_end" a failing
    // run leaves none. In the order, the escaped \n belongs to the text and the real line end
    // closes the order.
    QTest::newRow("output file, then failure") << "output encoded\\n\nexit 1\n" << "a.wav" << 1 << QByteArray()
                                               << QByteArray("encoded\n") << QByteArray() << QStringList();
    QTest::newRow("placeholders") << "stderr {input} in {dir}\n" << "a.wav" << 0 << QByteArray("{input} in {dir}")
                                  << QByteArray() << QByteArray() << QStringList();
    QTest::newRow("a section while a file is missing") << "[a.wav]\nunless {input}.there\nexit 6\n" << "a.wav" << 6
                                                        << QByteArray() << QByteArray() << QByteArray()
                                                        << QStringList();
    // Only what follows "unless" in its section is dropped once the file exists: "seen" is still
    // written, exit 6 is not applied, and the next heading starts afresh, so [*.wav] adds its
    // output.
    QTest::newRow("the section once the file is there")
        << "[a.wav]\nstderr seen\nunless {input}.there\nexit 6\n[*.wav]\noutput_at_end next\\n\n" << "a.wav" << 0
        << QByteArray("seen") << QByteArray("next\n") << QByteArray() << QStringList{"a.wav.there"};
    QTest::newRow("before the first heading, once the file is there")
        << "unless {input}.there\nexit 6\n[a.wav]\nstderr in a section\n" << "a.wav" << 0
        << QByteArray("in a section") << QByteArray() << QByteArray() << QStringList{"a.wav.there"};
    QTest::newRow("output placeholder") << "stderr to {output}\n" << "a.wav" << 0 << QByteArray("to {output}")
                                        << QByteArray() << QByteArray() << QStringList();
    QTest::newRow("output at the end of a success") << "output_at_end encoded\\n\n" << "a.wav" << 0 << QByteArray()
                                                    << QByteArray("encoded\n") << QByteArray() << QStringList();
    QTest::newRow("no output at the end of a failure") << "output_at_end encoded\\n\nexit 2\n" << "a.wav" << 2
                                                       << QByteArray() << QByteArray() << QByteArray()
                                                       << QStringList();
    QTest::newRow("script with placeholders") << "script steps.txt\n" << "a.wav" << 0
                                              << QByteArray("from {input}\nto {output}\n") << QByteArray()
                                              << QByteArray("after 0 from {input}\\n\nafter 0.05 to {output}\\n\n")
                                              << QStringList();
    // The bound of 600 seconds is far beyond the minute that run() waits, so the row passes only
    // if the file already there ends the wait.
    QTest::newRow("a wait for a file that is there") << "script steps.txt\n" << "a.wav" << 0
                                                     << QByteArray("before\nafter\n") << QByteArray()
                                                     << QByteArray("after 0 before\\n\nwait 600 {input}.go\n"
                                                                   "after 0 after\\n\n")
                                                     << QStringList{"a.wav.go"};
    // Running out of time is no failure: after 0.2 seconds the script carries on with its next
    // step and the run ends with 0.
    QTest::newRow("a wait that runs out") << "script steps.txt\n" << "a.wav" << 0 << QByteArray("before\nafter\n")
                                          << QByteArray()
                                          << QByteArray("after 0 before\\n\nwait 0.2 {input}.go\nafter 0 after\\n\n")
                                          << QStringList();
}

void TestStandInFfmpeg::orders()
{
    QFETCH(QString, orders);
    QFETCH(QString, input);
    QFETCH(int, exit_code);
    QFETCH(QByteArray, error_text);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, script);
    QFETCH(QStringList, present);

    if (!orders.isEmpty())
        QVERIFY(stand_in::set_orders(bin(), orders));
    if (!script.isEmpty()) {
        // Lies in bin because the order names it without a folder. The block's end closes the
        // file, which flushes the steps to disk before the process starts.
        QFile steps(QDir(bin()).filePath(QStringLiteral("steps.txt")));
        QVERIFY(steps.open(QIODevice::WriteOnly));
        QCOMPARE(steps.write(script), script.size());
    }
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    for (const QString &name : present)
        QVERIFY(QFile(dir->filePath(name)).open(QIODevice::WriteOnly));
    const QString input_path = dir->filePath(input);

    QProcess ffmpeg;
    QVERIFY2(run(input_path, ffmpeg), qPrintable(ffmpeg.errorString()));
    // Comes before the exit code, which means nothing after a crash.
    QCOMPARE(ffmpeg.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ffmpeg.exitCode(), exit_code);
    QByteArray expected = error_text;
    expected.replace("{input}", input_path.toUtf8())
        .replace("{output}", output_path().toUtf8())
        .replace("{dir}", QDir(bin()).absolutePath().toUtf8());
    QByteArray received = ffmpeg.readAllStandardError();
    // The stand-in names its own folder as the system spells it.
    received.replace(QDir::toNativeSeparators(QDir(bin()).absolutePath()).toUtf8(),
                     QDir(bin()).absolutePath().toUtf8());
    QCOMPARE(received, expected);

    // A success leaves an output as FFmpeg does: empty unless ordered otherwise.
    QFile written(output_path());
    // For a failing row the text decides: "encoded\n" with exit code 1 demands a file, an empty
    // column with exit code 2 demands that there is none.
    QCOMPARE(written.exists(), !output.isEmpty() || exit_code == 0);
    if (written.exists()) {
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), output);
    }
}

// A script's wait goes on as soon as its file appears, long before its bound.
void TestStandInFfmpeg::wait_ends_when_the_file_appears()
{
    // "output_at_end" keeps the output file away until the script is through, which lets the test
    // see that the run is still waiting.
    QVERIFY(stand_in::set_orders(bin(), QStringLiteral("script steps.txt\noutput_at_end done\n")));
    QFile steps(QDir(bin()).filePath(QStringLiteral("steps.txt")));
    QVERIFY(steps.open(QIODevice::WriteOnly));
    steps.write("after 0 waiting\\n\nwait 600 {input}.go\nafter 0 going on\\n\n");
    // Closed by hand, since the object lives on while the child runs and buffered steps might not
    // be on disk when it reads them.
    steps.close();
    const QString input = dir->filePath(QStringLiteral("a.wav"));

    QProcess ffmpeg;
    // Started here and not through run(), which would block until the end, while this test has to
    // act in the middle of the run.
    ffmpeg.start(QDir(bin()).filePath(stand_in::program_name()),
                 {QStringLiteral("-i"), input, QStringLiteral("-y"), output_path()});
    QVERIFY(ffmpeg.waitForStarted(60000));
    QByteArray received;
    // Waiting this way keeps the event loop turning, so output and state changes arrive. The text
    // may come in pieces and is gathered; a child that ends early stops the wait at once.
    QVERIFY(QTest::qWaitFor(
        [&] {
            received += ffmpeg.readAllStandardError();
            return received == "waiting\n" || ffmpeg.state() == QProcess::NotRunning;
        },
        60000));
    // The wait also succeeds when the child has ended, so the text and the state are both checked
    // again to tell the two cases apart.
    QCOMPARE(received, QByteArray("waiting\n"));
    QCOMPARE(ffmpeg.state(), QProcess::Running);
    QVERIFY(!QFile::exists(output_path()));

    // Ends the script's wait. The minute allowed for finishing is shorter than the 600 seconds of
    // the script, so a wait that ignored the file would fail here.
    QVERIFY(QFile(input + QStringLiteral(".go")).open(QIODevice::WriteOnly));
    QVERIFY(ffmpeg.waitForFinished(60000));
    QCOMPARE(ffmpeg.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ffmpeg.exitCode(), 0);
    QCOMPARE(received + ffmpeg.readAllStandardError(), QByteArray("waiting\ngoing on\n"));
    QFile written(output_path());
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("done"));
}

void TestStandInFfmpeg::batch_orders_data()
{
    QTest::addColumn<QString>("input");
    // Files beside the input before the run: releases and room on the disk.
    QTest::addColumn<QStringList>("present");
    // A negative code marks a run that does not end by itself: batch_orders() kills it and
    // compares no exit code.
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QByteArray>("error_text");
    QTest::addColumn<QByteArray>("output");

    // In this table an empty output always means that no file may exist, since each successful row
    // expects "encoded\n".
    const QByteArray failed = QByteArray();
    const QByteArray stats = "size=     256kB time=00:00:0%1.00 bitrate=2097.2kbits/s speed=1.99x    \r";
    const auto progress = [&](const char *duration) {
        QByteArray text = "Input #0, wav, from '{input}':\n  Duration: " + QByteArray(duration)
                          + ", start: 0.000000, bitrate: 1411 kb/s\n";
        // Puts the digits 1 to 4 in place of %1, so '2' gives time=00:00:02.00. Each pass works on
        // a copy because replace() changes the array itself.
        for (char second = '1'; second <= '4'; ++second)
            text += QByteArray(stats).replace("%1", QByteArray(1, second));
        return text + '\n';
    };
    QTest::newRow("anything else") << "a.wav" << QStringList() << 0 << QByteArray() << QByteArray("encoded\n");
    QTest::newRow("b.wav") << "b.wav" << QStringList() << 1 << QByteArray(stand_in::error_text) << failed;
    QTest::newRow("silent") << "silent.wav" << QStringList() << 1 << QByteArray() << failed;
    QTest::newRow("bad") << "bad7.wav" << QStringList() << 1
                         << QByteArray("{input}: Invalid data found when processing input\n") << failed;
    QTest::newRow("multi") << "multi.wav" << QStringList() << 1
                           << QByteArray("Input #0, wav, from {input}:\n  Duration: 00:00:01.00\n"
                                         "{output}: Permission denied\n\n")
                           << failed;
    QTest::newRow("full") << "full.wav" << QStringList() << 1
                          << QByteArray("av_interleaved_write_frame(): No space left on device\n"
                                        "Error writing trailer of {output}: No space left on device\n"
                                        "Conversion failed!\n")
                          << failed;
    // Same input name as the row above; the .space file alone turns the failure into a success.
    QTest::newRow("full, with room") << "full.wav" << QStringList{"full.wav.space"} << 0 << QByteArray()
                                     << QByteArray("encoded\n");
    // Both .go files exist beforehand because run() blocks to the end and leaves the test no
    // moment to create them between the reports.
    QTest::newRow("progress") << "a-progress.wav" << QStringList{"a-progress.wav.go1", "a-progress.wav.go2"} << 0
                              << progress("00:00:04.00") << QByteArray("encoded\n");
    QTest::newRow("unknown") << "unknown.wav" << QStringList{"unknown.wav.go1", "unknown.wav.go2"} << 0
                             << progress("N/A") << QByteArray("encoded\n");
    // The name holds both "progress" and "full", so the reports come first and the disk error
    // follows them; without a .space file the run fails.
    QTest::newRow("progress, then a full disk")
        << "progress-full.wav" << QStringList{"progress-full.wav.go1", "progress-full.wav.go2"} << 1
        << progress("00:00:04.00")
               + "av_interleaved_write_frame(): No space left on device\n"
                 "Error writing trailer of {output}: No space left on device\nConversion failed!\n"
        << failed;
    QTest::newRow("slow") << "slow.wav" << QStringList() << -1 << QByteArray() << failed;
}

void TestStandInFfmpeg::batch_orders()
{
    QFETCH(QString, input);
    QFETCH(QStringList, present);
    QFETCH(int, exit_code);
    QFETCH(QByteArray, error_text);
    QFETCH(QByteArray, output);

    QVERIFY(stand_in::install_batch(bin()));
    for (const QString &name : present)
        QVERIFY(QFile(dir->filePath(name)).open(QIODevice::WriteOnly));
    const QString input_path = dir->filePath(input);

    QProcess ffmpeg;
    if (exit_code < 0) {
        // The slow run says who it is and waits, until it is ended.
        ffmpeg.start(QDir(bin()).filePath(stand_in::program_name()),
                     {QStringLiteral("-i"), input_path, QStringLiteral("-y"), output_path()});
        // Running once its start has been seen: the child may write its pid before that.
        QVERIFY(ffmpeg.waitForStarted(60000));
        QVERIFY(QTest::qWaitFor([&] { return stand_in::slow_pid(bin()) > 0; }, 60000));
        // The pid on file has to be that of the process started here, not of some helper in
        // between, or ending and watching the run by that number would miss it.
        QCOMPARE(stand_in::slow_pid(bin()), ffmpeg.processId());
        QCOMPARE(ffmpeg.state(), QProcess::Running);
        ffmpeg.kill();
        QVERIFY(ffmpeg.waitForFinished(60000));
        QVERIFY(!QFile::exists(output_path()));
    } else {
        QVERIFY2(run(input_path, ffmpeg), qPrintable(ffmpeg.errorString()));
        QCOMPARE(ffmpeg.exitStatus(), QProcess::NormalExit);
        QCOMPARE(ffmpeg.exitCode(), exit_code);
        QCOMPARE(ffmpeg.readAllStandardError(), QByteArray(error_text)
                                                    .replace("{input}", input_path.toUtf8())
                                                    .replace("{output}", output_path().toUtf8()));
        QFile written(output_path());
        QCOMPARE(written.exists(), !output.isEmpty());
        if (written.exists()) {
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(written.readAll(), output);
        }
    }
    // Holds for the killed run too, so the arguments must be on record before the run ends. The
    // fresh folder from init() is why exactly one run is expected.
    const QList<QStringList> runs = stand_in::runs(bin());
    QCOMPARE(runs.size(), 1);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(runs.first(), (QStringList{"-i", input_path, "-y", output_path()}));
}

// A core application is enough: the tests need an event loop for QProcess and qWaitFor(), but no
// display.
QTEST_GUILESS_MAIN(TestStandInFfmpeg)
#include "test_stand_in_ffmpeg.moc"
