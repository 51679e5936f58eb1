// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a batch in words: the reason a failed job's message gives, and the
// counts and failure lines made from the worker's reports.
#include "engine/results/batch_outcome.h"
#include "job_builder.h"

#include <QtTest>

namespace {

// Feeds hand-made job reports to BatchOutcome and compares the text that comes back, so no encoder
// runs. One test passes raw messages straight to the static reason(), which cuts them down to the
// line naming the cause and tells whether that line was about the job's input. The others record
// reports in an outcome of their own and then read first_failure(), summary_line(), details() and
// the counters. The tables in the _data slots supply the messages and counts along with the exact
// text expected, so a change of wording or punctuation shows up here.
const QString input = QStringLiteral("/media/My Clips/take: one.wav");
// Both names hold a colon and a space, the same characters that part a path from its reason in
// FFmpeg's lines. Code that cut at the first ": " would split inside the name, so the rows using
// these paths pass only if the whole path is matched.
const QString output = QStringLiteral("/out dir/take: one_encoded.mp3");

// The job used wherever a row depends on these two paths: reason() can tell a path in front of an
// error from other text only by comparing it with the job it is given.
EncodingJob take_one()
{
    return Job(QStringLiteral("mp3"), input, output);
}

// An outcome with the given reports, each failure named after its position.
BatchOutcome outcome_of(int total, int converted, int failed, int skipped,
                        const QString &message = "Encoding timed out (over 1 hour)", int cancelled = 0)
{
    // The total is set apart from what gets recorded. Jobs of the total without a report are the
    // ones counted as not started, so a total of 4 with no reports gives 4 not started.
    BatchOutcome outcome(total);
    for (int i = 0; i < cancelled; ++i)
        outcome.record(Job(QStringLiteral("mp3"), input, QStringLiteral("/out/c%1_encoded.mp3").arg(i + 1)),
                       {JobKind::cancelled, QStringLiteral("Cancelled by user"), QString()});
    // Converted and skipped jobs reuse one job, since the expected texts give just their number;
    // failed ones need names of their own to check the order of the list.
    for (int i = 0; i < converted; ++i)
        outcome.record(take_one(), {JobKind::converted, QStringLiteral("Success"), QString()});
    // Positions start at 1, so three failures are listed as f1_encoded.mp3, f2_encoded.mp3 and
    // f3_encoded.mp3, in the order they were recorded.
    for (int i = 0; i < failed; ++i)
        outcome.record(Job(QStringLiteral("mp3"), input, QStringLiteral("/out/f%1_encoded.mp3").arg(i + 1)),
                       {JobKind::failed, message, QString()});
    for (int i = 0; i < skipped; ++i)
        outcome.record(take_one(), {JobKind::not_run, QStringLiteral("Skipped: whatever the worker said"), QString()});
    return outcome;
}

} // namespace

// Qt Test runs the private slots as tests and calls the slot with the same name plus _data first
// to fill its table, so the two names of a pair must stay in step.
class TestBatchOutcome : public QObject
{
    Q_OBJECT

private slots:
    void reason_data();
    void reason();
    void failure_named_by_the_file_at_fault_data();
    void failure_named_by_the_file_at_fault();
    void failure_names_on_one_line_data();
    void failure_names_on_one_line();
    void summary_data();
    void summary();
    void failures_listed_data();
    void failures_listed();
};

void TestBatchOutcome::reason_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reason");
    // Whether the reason was said of the job's input.
    QTest::addColumn<bool>("about_input");

    // The prefix in front of FFmpeg's output is dropped from the reason. Messages without it, such
    // as a cancellation or a timeout, come back whole.
    const QString e = QStringLiteral("FFmpeg error: ");
    QTest::newRow("cancelled") << "Cancelled by user" << "Cancelled by user" << false;
    QTest::newRow("FFmpeg missing") << "FFmpeg not found. Please install FFmpeg and add it to PATH."
                                    << "FFmpeg not found. Please install FFmpeg and add it to PATH." << false;
    QTest::newRow("timed out") << "Encoding timed out (over 1 hour)" << "Encoding timed out (over 1 hour)" << false;
    QTest::newRow("empty tail") << e + "Unknown error" << "Unknown error" << false;
    QTest::newRow("one line without a line end") << e + "b.wav: Invalid data found when processing input"
                                                 << "b.wav: Invalid data found when processing input" << false;
    // The output kept can begin in the middle of a banner line. No line here names a cause, so the
    // closing line is used as the next best.
    QTest::newRow("the banner's end, then the error")
        << e + "7.100 / libavfilter 8. 44.100\n  libswscale 6. 7.100\nConversion failed!\n"
        << "Conversion failed!" << false;
    // FFmpeg's own closing lines come after the line that names the cause (measured with
    // FFmpeg 5.1: a container that refuses the codec, and a full disk).
    QTest::newRow("a codec the container refuses")
        << e + "Stream mapping:\n  Stream #0:0 -> #0:0 (pcm_s16le (native) -> pcm_s16le (native))\n"
               "Press [q] to stop, [?] for help\n"
               "[mp4 @ 0x55bcba876280] Could not find tag for codec pcm_s16le in stream #0, codec not currently "
               "supported in container\n"
               "Could not write header for output file #0 (incorrect codec parameters ?): Invalid argument\n"
               "Error initializing output stream 0:0 -- \nConversion failed!\n"
        << "Could not find tag for codec pcm_s16le in stream #0, codec not currently supported in container" << false;
    // The path stands in the middle of the line here and carries the unfinished file's name, not
    // the job's output name. Everything up to and including it goes, which leaves the system's own
    // words.
    QTest::newRow("a full disk, under the unfinished name")
        << e + "Error writing trailer of /out dir/take: one_encoded.tarnwhistle-part.mp3: No space left on device\n"
               "size=      64kB time=00:00:02.97 bitrate= 176.4kbits/s speed=43.3x    \n"
               "video:0kB audio:256kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: unknown\n"
               "Error closing file /out dir/take: one_encoded.tarnwhistle-part.mp3: No space left on device\n"
               "Conversion failed!\n"
        << "No space left on device" << false;
    // Closing lines are passed over only while something better exists; with nothing else, the
    // last of them is the reason.
    QTest::newRow("nothing but closing lines") << e + "Error initializing output stream 0:0 -- \nConversion failed!\n"
                                               << "Conversion failed!" << false;
    // A child killed from outside leaves its banner and statistics: no cause.
    QTest::newRow("nothing but a description and statistics")
        << e + "  Duration: 00:00:10.00, start: 0.000000, bitrate: 1411 kb/s\n"
               "size=     256kB time=00:00:01.49 bitrate=1411.2kbits/s speed=7.45x    \r"
        << "Unknown error" << false;
    // Blank lines at the end are skipped and the spaces after the chosen line are trimmed.
    QTest::newRow("blank lines after the error") << e + "first\nthe error  \n\n \n" << "the error" << false;
    // An input's description is indented: it names no cause.
    QTest::newRow("a description after the error")
        << e + "the error\n  Duration: 00:00:10.00, start: 0.000000, bitrate: 1411 kb/s\n" << "the error" << false;
    QTest::newRow("a tail of blank lines") << e + "\n \n" << "Unknown error" << false;
    QTest::newRow("the output's path in front") << e + "Stream #0:0 -> #0:0\n" + output + ": Read-only file system\n"
                                                << "Read-only file system" << false;
    // The one row that expects true: the path removed is the job's input, so the failure can later
    // be named by that file.
    QTest::newRow("the input's path in front") << e + input + ": Invalid data found when processing input\n"
                                               << "Invalid data found when processing input" << true;
    // Same file name as the input but another folder, so it is not the job's file. The path stays,
    // as it tells the user which file is meant.
    QTest::newRow("another path in front stays") << e + "/other/take: one.wav: No such file or directory"
                                                 << "/other/take: one.wav: No such file or directory" << false;
    // Nothing follows the path, so removing it would leave no reason at all; the line is kept as
    // it is.
    QTest::newRow("only the path") << e + output + ":\n" << output + ":" << false;
    QTest::newRow("a description with CR line ends") << "first\r\nlast words\r" << "last words" << false;
}

void TestBatchOutcome::reason()
{
    QFETCH(QString, message);
    QFETCH(QString, reason);
    QFETCH(bool, about_input);
    // Starts as the opposite of what is expected, so the test fails if reason() leaves the flag
    // untouched, whichever value the row wants.
    bool said_of_input = !about_input;
    QCOMPARE(BatchOutcome::reason(take_one(), message, &said_of_input), reason);
    QCOMPARE(said_of_input, about_input);
}

void TestBatchOutcome::failure_named_by_the_file_at_fault_data()
{
    QTest::addColumn<bool>("about_input");
    QTest::addColumn<QString>("first_failure");
    // A missing input is named as the user picked it, not by the output it would have
    // had; a full disk by the output.
    QTest::newRow("the input") << true << "take: one.wav: No such file or directory";
    QTest::newRow("the output") << false << "take: one_encoded.mp3: No such file or directory";
}

void TestBatchOutcome::failure_named_by_the_file_at_fault()
{
    QFETCH(bool, about_input);
    QFETCH(QString, first_failure);
    BatchOutcome outcome(1);
    // The message and the cause differ on purpose: the expected line holds the cause, which shows
    // that a cause given by the worker is preferred to the message.
    JobResult result{JobKind::failed, QStringLiteral("FFmpeg error: whatever"), QStringLiteral("No such file or directory")};
    result.about_input = about_input;
    outcome.record(take_one(), result);
    QCOMPARE(outcome.first_failure(), first_failure);
}

void TestBatchOutcome::failure_names_on_one_line_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a short name as it is") << "take one.wav" << "take one.wav";
    QTest::newRow("a line break as its sign") << "new\nline.wav" << "new\u240aline.wav";
    QTest::newRow("a tab as its sign") << "a\tb.wav" << "a\u2409b.wav";
    // Its start and its extension kept, 64 characters in all.
    QTest::newRow("a long name shortened in the middle")
        << QString(100, QLatin1Char('a')) + "b.wav" << QString(32, QLatin1Char('a')) + "\u2026" + QString(26, QLatin1Char('a')) + "b.wav";
    // This character takes two UTF-16 units. The name has 20 + 60 + 4 = 84 units; the first 32 end
    // between two characters (20 + 12), but the last 31 would begin inside one, so 30 are kept (26
    // + 4). The result is 63 units long, one under the limit.
    const QString cat = QStringLiteral("\U0001F408");
    QTest::newRow("a letter beyond 16 bits is never cut in two")
        << QString(20, 'x') + cat.repeated(30) + ".wav"
        << QString(20, 'x') + cat.repeated(6) + QString(1, QChar(0x2026)) + cat.repeated(13) + ".wav";
}

void TestBatchOutcome::failure_names_on_one_line()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    BatchOutcome outcome(1);
    EncodingJob job = take_one();
    // The folder is left out of the expected text: a failure line shows the file name alone.
    job.input_file = QStringLiteral("/music/") + name;
    JobResult result{JobKind::failed, QStringLiteral("FFmpeg error: whatever"), QStringLiteral("No such file or directory")};
    result.about_input = true;
    outcome.record(job, result);
    QCOMPARE(outcome.first_failure(), shown + ": No such file or directory");
}

void TestBatchOutcome::summary_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("converted");
    QTest::addColumn<int>("failed");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<int>("cancelled");
    QTest::addColumn<QString>("line");

    QTest::newRow("all converted") << 3 << 3 << 0 << 0 << 0 << "Done: 3 converted.";
    QTest::newRow("one converted") << 1 << 1 << 0 << 0 << 0 << "Done: 1 converted.";
    QTest::newRow("converted and failed") << 5 << 3 << 2 << 0 << 0 << "Done: 3 converted, 2 failed.";
    QTest::newRow("all failed") << 2 << 0 << 2 << 0 << 0 << "Done: 2 failed.";
    QTest::newRow("one skipped") << 2 << 1 << 0 << 1 << 0 << "Done: 1 converted, 1 skipped.";
    // 3 + 2 + 1 + 1 = 7 of the 11 jobs have a report, so 4 were not started. Kinds with a count of
    // zero are left out of the line, as the other rows show.
    QTest::newRow("every kind") << 11 << 3 << 2 << 1 << 1
                                << "Done: 3 converted, 2 failed, 1 cancelled, 1 skipped, 4 not started (cancelled).";
    QTest::newRow("cancelled before the first") << 4 << 0 << 0 << 0 << 0 << "Done: 4 not started (cancelled).";
    QTest::newRow("cancelled during a file") << 5 << 2 << 0 << 0 << 1
                                             << "Done: 2 converted, 1 cancelled, 2 not started (cancelled).";
}

void TestBatchOutcome::summary()
{
    QFETCH(int, total);
    QFETCH(int, converted);
    QFETCH(int, failed);
    QFETCH(int, skipped);
    QFETCH(int, cancelled);
    QFETCH(QString, line);

    const BatchOutcome outcome =
        outcome_of(total, converted, failed, skipped, QStringLiteral("Encoding timed out (over 1 hour)"), cancelled);
    // The line is compared whole, so the order of the kinds and the final full stop count too.
    QCOMPARE(outcome.summary_line(), line);
    QCOMPARE(outcome.not_started(), total - converted - failed - skipped - cancelled);
    QCOMPARE(outcome.failed, failed);
    QCOMPARE(outcome.cancelled, cancelled);
    // A cancelled file is no failure: the box names only real failures.
    QCOMPARE(outcome.failures.size(), qMin(failed, BatchOutcome::listed_failures));
    // The box starts with the same counts.
    QCOMPARE(outcome.details().section(QLatin1Char('\n'), 0, 0), line.mid(6));
}

void TestBatchOutcome::failures_listed_data()
{
    QTest::addColumn<int>("failed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("details");

    QTest::newRow("none") << 0 << "" << "2 converted.";
    // The path in this message is not the job's output, /out/f1_encoded.mp3, so it stays in the
    // reason after the prefix and the line end are gone.
    QTest::newRow("one") << 1 << "FFmpeg error: /out/x: Unknown encoder 'mp3'\n"
                         << "2 converted, 1 failed.\n\nf1_encoded.mp3: /out/x: Unknown encoder 'mp3'";
    const QString t = QStringLiteral("Encoding timed out (over 1 hour)");
    QTest::newRow("five") << 5 << t
                          << "2 converted, 5 failed.\n\n"
                             "f1_encoded.mp3: " + t + "\nf2_encoded.mp3: " + t + "\n"
                             "f3_encoded.mp3: " + t + "\nf4_encoded.mp3: " + t + "\n"
                             "f5_encoded.mp3: " + t;
    // The list stops after five failures and the rest are given as a number, 7 - 5 = 2, while the
    // first line still counts all seven.
    QTest::newRow("seven") << 7 << t
                           << "2 converted, 7 failed.\n\n"
                              "f1_encoded.mp3: " + t + "\nf2_encoded.mp3: " + t + "\n"
                              "f3_encoded.mp3: " + t + "\nf4_encoded.mp3: " + t + "\n"
                              "f5_encoded.mp3: " + t + "\n\u2026 and 2 more";
    // FFmpeg's line for a long path: its start and its end are kept.
    const QString long_line = QStringLiteral("Error opening /") + QString(300, QLatin1Char('x'))
                              + QStringLiteral(": Permission denied");
    // The reason has 15 + 300 + 19 = 334 characters. Its first 80 and last 79 around the ellipsis
    // make 160, so both the opening words and the cause at the end survive.
    QTest::newRow("a long reason") << 1 << "FFmpeg error: " + long_line
                                   << "2 converted, 1 failed.\n\nf1_encoded.mp3: " + long_line.left(80) + "\u2026"
                                          + long_line.right(79);
}

void TestBatchOutcome::failures_listed()
{
    QFETCH(int, failed);
    QFETCH(QString, message);
    QFETCH(QString, details);

    // The total is the 2 converted jobs plus the failed ones, so no job is left over and the
    // expected text has no "not started" part.
    const BatchOutcome outcome = outcome_of(2 + failed, 2, failed, 0, message);
    QCOMPARE(outcome.details(), details);
    QCOMPARE(outcome.failed, failed);
    // The counter goes on past the limit while the stored list does not: with seven failures,
    // failed is 7 and the list holds 5.
    QCOMPARE(outcome.failures.size(), qMin(failed, BatchOutcome::listed_failures));
}

// Makes a main() with a QCoreApplication, so the test runs without a display. The .moc file has to
// be included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBatchOutcome)
#include "test_batch_outcome.moc"
