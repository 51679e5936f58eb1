// SPDX-License-Identifier: GPL-3.0-or-later
// Picking the cause of a failure from FFmpeg's whole error output, checked against the
// outputs of real FFmpeg runs recorded by record_ffmpeg_failures.py (full disks, refused
// codec and container pairs, odd sizes, refused sample rates, inputs that are not
// media or gone, folders that cannot be written), fed in chunks cut anywhere.
#include "engine/results/batch_outcome.h"
#include "engine/ffmpeg/cause_picker.h"
#include "engine/ffmpeg/error_tail.h"
#include "engine/ffmpeg/ffmpeg_words.h"
#include "engine/results/job_messages.h"

#include <QtTest>

namespace {

QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The rows of a tab-separated file, each split into its fields.
QList<QStringList> rows_of(const QString &path)
{
    QList<QStringList> rows;
    for (const QByteArray &line : read_file(path).split('\n')) {
        if (!line.isEmpty())
            rows << QString::fromUtf8(line).split(QLatin1Char('\t'));
    }
    return rows;
}

// The folder the recorded runs are taken to have used, in the place of @DIR@: with a
// space and letters outside ASCII, as a user's folders have them.
QString scratch_folder(const QString &recording)
{
    return recording.startsWith(QLatin1String("windows-")) ? QStringLiteral("C:\\Users\\J\u00fcrgen\\My Videos")
                                                           : QStringLiteral("/home/j\u00fcrgen/My Videos");
}

CausePicker fed(const QByteArray &text, qsizetype chunk)
{
    CausePicker picker;
    for (qsizetype at = 0; at < text.size(); at += chunk)
        picker.feed(QByteArrayView(text).sliced(at, qMin(chunk, text.size() - at)));
    return picker;
}

} // namespace

class TestCausePicker : public QObject
{
    Q_OBJECT

private slots:
    void recorded_failure_data();
    void recorded_failure();
    void fallback_reason_of_recorded_failure_data() { recorded_failure_data(); }
    void fallback_reason_of_recorded_failure();
    void cause_of_text_data();
    void cause_of_text();
    void cause_after_a_flood_of_lines();
    void file_named_data();
    void file_named();
    void write_failure_data();
    void write_failure();
};

void TestCausePicker::recorded_failure_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("disk_full");

    const QDir fixtures(QStringLiteral(FAILURE_FIXTURES));
    const QStringList recordings = fixtures.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QVERIFY2(recordings.contains(QStringLiteral("linux-5.1")), qPrintable(fixtures.path()));
    int count = 0;
    for (const QString &recording : recordings) {
        const QDir folder(fixtures.filePath(recording));
        const QString scratch = scratch_folder(recording);
        QHash<QString, QStringList> paths;
        for (const QStringList &row : rows_of(folder.filePath(QStringLiteral("index.tsv"))))
            paths.insert(row.value(0), {row.value(1).replace(QLatin1String("@DIR@"), scratch),
                                        row.value(2).replace(QLatin1String("@DIR@"), scratch)});
        const QList<QStringList> causes = rows_of(folder.filePath(QStringLiteral("causes.tsv")));
        // Every recorded run has its cause written down.
        QCOMPARE(causes.size(), paths.size());
        for (const QStringList &row : causes) {
            const QString name = row.value(0);
            QVERIFY2(paths.contains(name), qPrintable(name));
            QByteArray output = read_file(folder.filePath(name + QStringLiteral(".txt")));
            QVERIFY2(!output.isEmpty(), qPrintable(name));
            output.replace("@DIR@", scratch.toUtf8());
            // Under Wine the Windows FFmpeg 4.1 words a full disk "Invalid argument" (its C
            // library's write fails with EINVAL): nothing there names the full disk.
            const bool disk_full = name.startsWith(QLatin1String("full-disk-"))
                                   && !recording.startsWith(QLatin1String("windows-"));
            QTest::addRow("%s %s", qPrintable(recording), qPrintable(name))
                << output << paths.value(name) << row.value(1) << disk_full;
            ++count;
        }
    }
    QVERIFY(count >= 100);
}

void TestCausePicker::recorded_failure()
{
    QFETCH(QByteArray, output);
    QFETCH(QStringList, paths);
    QFETCH(QString, cause);
    QFETCH(bool, disk_full);

    // Whole, in the pieces a pipe may hand over, and byte by byte: the same cause.
    for (const qsizetype chunk : {output.size(), qsizetype(4096), qsizetype(37), qsizetype(1)}) {
        const CausePicker picker = fed(output, qMax<qsizetype>(chunk, 1));
        QCOMPARE(picker.cause(paths), cause);
        QCOMPARE(picker.system_error() == CausePicker::SystemError::no_space, disk_full);
    }
    // What a user reads: never a path of the job, a component's prefix, FFmpeg's
    // closing words or an encoder's statistics.
    for (const QString &path : paths)
        QVERIFY2(!cause.contains(path), qPrintable(cause));
    QVERIFY2(!cause.contains(QLatin1String(" @ ")), qPrintable(cause));
    for (const char *word : {"Conversion failed!", "Qavg", "kb/s:", "frames left in the queue", "size=", "frame="})
        QVERIFY2(!cause.contains(QLatin1String(word)), qPrintable(cause));
}

// Where the cause picker names nothing, the end of a batch takes its reason from the
// job's message, the tail of FFmpeg's output: from the same list of FFmpeg's words, it
// is never its banner, a description, its statistics or an encoder's closing report,
// and where the tail still holds the line the picker chose, it is that line.
void TestCausePicker::fallback_reason_of_recorded_failure()
{
    QFETCH(QByteArray, output);
    QFETCH(QStringList, paths);
    QFETCH(QString, cause);
    QFETCH(bool, disk_full);
    Q_UNUSED(disk_full);

    ErrorTail tail;
    tail.append(output);
    EncodingJob job;
    job.input_file = paths.value(0);
    job.output_file = paths.value(1);
    const QString reason = BatchOutcome::reason(job, job_messages::ffmpeg_error(tail.text()));
    QVERIFY(!reason.isEmpty());
    QVERIFY2(!ffmpeg_words::is_noise(reason.toUtf8()), qPrintable(reason));
    // Only FFmpeg's general closing words when the tail holds nothing else.
    if (tail.text().contains(cause) && !ffmpeg_words::is_failure_line(reason.toUtf8()))
        QVERIFY2(reason.endsWith(cause) || cause.endsWith(reason), qPrintable(reason + " / " + cause));
}

void TestCausePicker::cause_of_text_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("cause");

    QTest::newRow("nothing") << QByteArray() << QString();
    QTest::newRow("only the banner and statistics")
        << QByteArray("ffmpeg version 5.1\nInput #0, wav, from 'a.wav':\n  Duration: 00:00:01.00\n"
                      "size=      1kB time=00:00:00.50 bitrate= 1.0kbits/s\r")
        << QString();
    QTest::newRow("closing words alone") << QByteArray("Conversion failed!\n") << QString();
    QTest::newRow("the last line without its line end")
        << QByteArray("Press [q] to stop\n/in/a.wav: Permission denied") << "Permission denied";
    QTest::newRow("CR LF line ends")
        << QByteArray("[libx264 @ 000001d2c3a4b5c0] width not divisible by 2 (641x360)\r\n"
                      "Error initializing output stream 0:0 -- Error while opening encoder\r\nConversion failed!\r\n")
        << "width not divisible by 2 (641x360)";
    QTest::newRow("the first failure decides")
        << QByteArray("a.wav: No such file or directory\nb.mp3: Permission denied\n") << "No such file or directory";
    QTest::newRow("an error after a statistics line ended by CR")
        << QByteArray("frame=  132 size=  3kB time=00:00:05.82\rav_interleaved_write_frame(): No space left on "
                      "device\r\nError writing trailer of /o.mp4: No space left on device\n[aac @ 0x5] Qavg: 6.1\n")
        << "No space left on device";
    QTest::newRow("a line too long to hold is passed over")
        << QByteArray("[x @ 0x1] ") + QByteArray(CausePicker::longest_line + 10, 'y') + "\n[mp4 @ 0x2] the cause\n"
               "Could not write header for output file #0 (incorrect codec parameters ?): Invalid argument\n"
        << "the cause";
    QTest::newRow("a generic error with nothing before it is the whole line")
        << QByteArray("Could not write header for output file #0 (incorrect codec parameters ?): Invalid argument\n")
        << "Could not write header for output file #0 (incorrect codec parameters ?): Invalid argument";
    QTest::newRow("an unknown encoder") << QByteArray("Unknown encoder 'libfoo'\n") << "Unknown encoder 'libfoo'";
}

void TestCausePicker::cause_of_text()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, cause);
    QCOMPARE(fed(output, qMax<qsizetype>(output.size(), 1)).cause({QStringLiteral("/in/a.wav")}), cause);
    QCOMPARE(fed(output, 3).cause({QStringLiteral("/in/a.wav")}), cause);
}

void TestCausePicker::cause_after_a_flood_of_lines()
{
    // A hundred thousand lines that name no failure, then one that does: the cause is
    // still found.
    CausePicker picker;
    for (int i = 0; i < 100000; ++i)
        picker.feed(QByteArray("[aac @ 0x55] note ") + QByteArray::number(i) + '\n');
    picker.feed("[mp4 @ 0x55] the real cause\nConversion failed!\n");
    QCOMPARE(picker.cause({}), QStringLiteral("the real cause"));
    // Whatever comes after the first failure changes nothing.
    for (int i = 0; i < 1000; ++i)
        picker.feed("x: No space left on device\n");
    QCOMPARE(picker.cause({}), QStringLiteral("the real cause"));
    QCOMPARE(picker.system_error(), CausePicker::SystemError::none);
}


void TestCausePicker::file_named_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("named");
    // Which of the job's files (input, output) FFmpeg said its cause of.
    QTest::newRow("the input is gone") << QByteArray("/in/a.wav: No such file or directory\n") << 0;
    QTest::newRow("the output cannot be written")
        << QByteArray("Error opening output /out/a.mp3: Permission denied\n"
                      "/out/a.mp3: Permission denied\n") << 1;
    QTest::newRow("a full disk, in FFmpeg's words about the output")
        << QByteArray("Error writing trailer of /out/a.mp3: No space left on device\n") << 1;
    QTest::newRow("no file named") << QByteArray("[mp4 @ 0x1] Could not find tag for codec mp3\n"
                                                 "Conversion failed!\n") << -1;
}

void TestCausePicker::file_named()
{
    QFETCH(QByteArray, output);
    QFETCH(int, named);
    int found = -2;
    fed(output, 7).cause({QStringLiteral("/in/a.wav"), QStringLiteral("/out/a.mp3")}, &found);
    QCOMPARE(found, named);
}

void TestCausePicker::write_failure_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("write_failed");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("disk_full");

    // Recorded: room for an mp4's media data but not for its index; FFmpeg exited with 0.
    QByteArray recorded =
        read_file(QStringLiteral(FAILURE_FIXTURES) + QStringLiteral("/linux-5.1/full-disk-index-mp4-libx264.txt"));
    QVERIFY(!recorded.isEmpty());
    recorded.replace("@DIR@", "/home/j\xc3\xbcrgen/My Videos");
    QTest::newRow("the index of an mp4 not written") << recorded << true << "No space left on device" << true;
    QTest::newRow("the file not closed")
        << QByteArray("size=  10kB time=00:00:01.00\rError closing file /o.mkv: Input/output error\n") << true
        << "Input/output error" << false;
    QTest::newRow("a warning while decoding, then the trailer not written")
        << QByteArray("[mp3float @ 0x5] Error while decoding stream #0:0: Invalid data found when processing input\n"
                      "size=  10kB time=00:00:01.00\rError writing trailer of /o.mp4: No space left on device\n"
                      "Error closing file /o.mp4: No space left on device\n")
        << true << "No space left on device" << true;
    QTest::newRow("a catch-all error at the trailer keeps the cause before it")
        << QByteArray("[mp4 @ 0x5] the disk went away\nConversion failed!\n"
                      "Error writing trailer of /o.mp4: Invalid argument\n")
        << true << "the disk went away" << false;
    QTest::newRow("a catch-all error at the trailer alone")
        << QByteArray("size=  10kB time=00:00:01.00\rError writing trailer of /o.mp4: Invalid argument\n") << true
        << "Error writing trailer of /o.mp4: Invalid argument" << false;
    QTest::newRow("a refusal writes nothing, so nothing failed to be written")
        << QByteArray("[3gp @ 0x5] Could not find tag for codec mp3 in stream #1\n"
                      "Could not write header for output file #0 (incorrect codec parameters ?): Invalid argument\n")
        << false << "Could not find tag for codec mp3 in stream #1" << false;
    QTest::newRow("a sound conversion") << QByteArray("size=  10kB time=00:00:01.00 speed=9x\n") << false << QString()
                                        << false;
}

void TestCausePicker::write_failure()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, write_failed);
    QFETCH(QString, cause);
    QFETCH(bool, disk_full);
    for (const qsizetype chunk : {output.size(), qsizetype(5)}) {
        const CausePicker picker = fed(output, qMax<qsizetype>(chunk, 1));
        QCOMPARE(picker.write_failed(), write_failed);
        QCOMPARE(picker.cause({QStringLiteral("/home/j\u00fcrgen/My Videos/full/clip_encoded.tarnwhistle-part.mp4")}),
                 cause);
        QCOMPARE(picker.system_error() == CausePicker::SystemError::no_space, disk_full);
    }
}

QTEST_GUILESS_MAIN(TestCausePicker)
#include "test_cause_picker.moc"
