// SPDX-License-Identifier: GPL-3.0-or-later
// Reading FFmpeg's progress from its error output: the input's duration from the
// banner, the position from the statistics lines, in chunks cut anywhere.
#include "engine/ffmpeg/progress_parser.h"

#include <QtTest>

#if defined(Q_OS_LINUX)
#include <sys/resource.h>
#endif

using Chunks = QList<QByteArray>;

namespace {

// What FFmpeg 5.1 writes converting a 3-second wav to mp3, cut down.
const QByteArray banner = "ffmpeg version 5.1.9-0+deb12u1 Copyright (c) 2000-2026 the FFmpeg developers\n"
                          "  built with gcc 12 (Debian 12.2.0-14+deb12u1)\n"
                          "Guessed Channel Layout for Input Stream #0.0 : mono\n"
                          "Input #0, wav, from 'in.wav':\n"
                          "  Metadata:\n"
                          "    encoder         : Lavf59.27.100\n"
                          "  Duration: 00:00:03.00, bitrate: 705 kb/s\n"
                          "  Stream #0:0: Audio: pcm_s16le ([1][0][0][0] / 0x0001), 44100 Hz, mono, s16, 705 kb/s\n"
                          "Stream mapping:\n"
                          "  Stream #0:0 -> #0:0 (pcm_s16le (native) -> mp3 (libmp3lame))\n"
                          "Press [q] to stop, [?] for help\n"
                          "Output #0, mp3, to 'out.mp3':\n"
                          "  Metadata:\n"
                          "    TSSE            : Lavf59.27.100\n"
                          "  Stream #0:0: Audio: mp3, 44100 Hz, mono, s16p\n";

// The line ends in CR, as FFmpeg rewrites its statistics in place, so it counts as complete. The
// time goes in as plain text, which lets rows pass N/A or a negative time.
QByteArray stats(const char *time)
{
    return QByteArray("size=      24kB time=") + time + " bitrate=  65.1kbits/s speed= 116x    \r";
}

// Here frame, fps and q come before the size, so the time sits further into the line than in
// stats().
QByteArray video_stats(const char *time)
{
    return QByteArray("frame=   24 fps= 21 q=28.0 size=       0kB time=") + time
           + " bitrate=   0.4kbits/s speed= 1.5x    \r";
}

// The same bytes cut into pieces of n bytes.
Chunks pieces(const QByteArray &bytes, int n)
{
    // n must be above zero, or the loop below would never advance. mid() stops at the end of the
    // bytes, so the last piece may be shorter; empty input gives no chunks.
    Chunks chunks;
    for (qsizetype at = 0; at < bytes.size(); at += n)
        chunks << bytes.mid(at, n);
    return chunks;
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which fill the table for
// the slot of the same name: reading() runs once for each row of reading_data().
class TestProgressParser : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void clock_data();
    void clock();
    void overlong_line_is_not_held();
};

void TestProgressParser::reading_data()
{
    QTest::addColumn<Chunks>("chunks");
    // The position is what a user may be shown: it starts at 0 and stops at the duration when that
    // is known.
    QTest::addColumn<qint64>("position");
    // -1 means that no usable duration was read.
    QTest::addColumn<qint64>("duration");
    // The highest time read, without the clamp. It is -1 until a statistics line gives a time,
    // which tells "nothing yet" from a real 0.
    QTest::addColumn<qint64>("reported");

    const QByteArray run = banner + stats("00:00:00.00") + stats("00:00:01.52") + stats("00:00:02.61");
    QTest::newRow("nothing yet") << Chunks() << qint64(0) << qint64(-1) << qint64(-1);
    QTest::newRow("banner only") << Chunks{banner} << qint64(0) << qint64(3000) << qint64(-1);
    QTest::newRow("a conversion in one chunk") << Chunks{run} << qint64(2610) << qint64(3000) << qint64(2610);
    // Puts a cut at every possible place, inside "Duration:", "time=" and each clock, and must
    // give the same result as the single chunk above.
    QTest::newRow("a byte at a time") << pieces(run, 1) << qint64(2610) << qint64(3000) << qint64(2610);
    QTest::newRow("seven bytes at a time") << pieces(run, 7) << qint64(2610) << qint64(3000) << qint64(2610);
    QTest::newRow("empty chunks") << Chunks{QByteArray(), banner, QByteArray(), stats("00:00:01.00"), QByteArray()}
                                  << qint64(1000) << qint64(3000) << qint64(1000);
    // The two halves join to 00:00:01.25, so 1250. Neither chunk holds a readable time by itself.
    QTest::newRow("split inside the time") << Chunks{banner + "size=  24kB time=00:00:0", "1.25 bitrate=N/A\r"}
                                           << qint64(1250) << qint64(3000) << qint64(1250);
    // The LF that opens the second chunk belongs to the CR before it, and must not disturb the
    // line that follows.
    QTest::newRow("split between CR and LF")
        << Chunks{banner + "size= 1kB time=00:00:01.00 x\r", "\nsize= 1kB time=00:00:02.00 x\r\n"} << qint64(2000)
        << qint64(3000) << qint64(2000);
    // The time is already whole, but without a CR or LF more of the line may still come, so both
    // values keep their starting state.
    QTest::newRow("a line without its end is not read yet")
        << Chunks{banner + "size= 1kB time=00:00:02.00 bitrate="} << qint64(0) << qint64(3000) << qint64(-1);
    QTest::newRow("the last statistics line ends in LF")
        << Chunks{banner + stats("00:00:01.00") + "size= 24kB time=00:00:03.00 bitrate= 65.1kbits/s\n"}
        << qint64(3000) << qint64(3000) << qint64(3000);
    QTest::newRow("video statistics") << Chunks{banner + video_stats("00:00:00.88") + video_stats("00:00:01.04")}
                                      << qint64(1040) << qint64(3000) << qint64(1040);
    QTest::newRow("never backwards") << Chunks{banner + stats("00:00:02.00") + stats("00:00:01.00")} << qint64(2000)
                                     << qint64(3000) << qint64(2000);
    // Against a duration of 3000, the times 2000, 3500 and 4200 leave the position at 3000 while
    // the reported time goes on to 4200.
    QTest::newRow("clamped to the duration, still rising underneath")
        << Chunks{banner + stats("00:00:02.00") + stats("00:00:03.50") + stats("00:00:04.20")} << qint64(3000)
        << qint64(3000) << qint64(4200);
    QTest::newRow("time=N/A is ignored") << Chunks{banner + stats("00:00:01.00") + stats("N/A")} << qint64(1000)
                                         << qint64(3000) << qint64(1000);
    // Neither time may count as 0: the reported value stays -1, as if no statistics had come.
    QTest::newRow("negative time is ignored") << Chunks{banner + stats("-00:00:00.02") + stats("-577014:32:22.77")}
                                              << qint64(0) << qint64(3000) << qint64(-1);
    QTest::newRow("Duration: N/A is unknown")
        << Chunks{QByteArray(banner).replace("00:00:03.00, bitrate: 705 kb/s", "N/A, start: 0.000000, bitrate: N/A")
                  + stats("00:00:07.00")}
        << qint64(7000) << qint64(-1) << qint64(7000);
    // Taken as a real length, 0 would clamp the position to 0; as unknown, it lets the 40 ms
    // through.
    QTest::newRow("a zero duration is unknown")
        << Chunks{QByteArray(banner).replace("00:00:03.00", "00:00:00.00") + stats("00:00:00.04")} << qint64(40)
        << qint64(-1) << qint64(40);
    QTest::newRow("no banner: statistics alone") << Chunks{stats("00:01:00.00")} << qint64(60000) << qint64(-1)
                                                 << qint64(60000);
    // 123 h is 442800000 ms, 4 min 240000 and 5.60 s 5600, together 443045600.
    QTest::newRow("hours past 99") << Chunks{"  Duration: 123:04:05.60, start: 0\n" + stats("100:00:00.00")}
                                   << qint64(360000000) << qint64(443045600) << qint64(360000000);
    QTest::newRow("CR LF line ends") << Chunks{QByteArray(banner).replace("\n", "\r\n") + stats("00:00:01.00")}
                                     << qint64(1000) << qint64(3000) << qint64(1000);
    QTest::newRow("only the first input's duration counts")
        << Chunks{"Input #0, wav, from 'a.wav':\n  Duration: 00:00:03.00, bitrate: 705 kb/s\n"
                  "Input #1, wav, from 'b.wav':\n  Duration: 00:10:00.00, bitrate: 705 kb/s\n"}
        << qint64(0) << qint64(3000) << qint64(-1);
    // The N/A settles the question for the first input, so the ten minutes of the second are not
    // taken in its place.
    QTest::newRow("a first input of unknown duration stays unknown")
        << Chunks{"Input #0, hls, from 'live.m3u8':\n  Duration: N/A, start: 1.4\n"
                  "Input #1, wav, from 'b.wav':\n  Duration: 00:10:00.00, bitrate: 705 kb/s\n"}
        << qint64(0) << qint64(-1) << qint64(-1);
    QTest::newRow("a Duration line of the output section does not count")
        << Chunks{"Input #0, lavfi, from 'x':\nStream mapping:\nOutput #0, mp3, to 'o.mp3':\n  Duration: 00:00:09.00\n"}
        << qint64(0) << qint64(-1) << qint64(-1);
    // Had the late Duration been taken, the position would be clamped to 3000 instead of staying
    // at 5000.
    QTest::newRow("a Duration line after the statistics does not count")
        << Chunks{stats("00:00:05.00") + "  Duration: 00:00:03.00, start: 0.000000\n"} << qint64(5000) << qint64(-1)
        << qint64(5000);
    // The tag and the real line differ, 4011 against 4020, so the result shows which one was read.
    QTest::newRow("stream DURATION tags are not the Duration")
        << Chunks{"Input #0, matroska,webm, from 'c.mkv':\n      DURATION        : 00:00:04.011000000\n"
                  "  Duration: 00:00:04.02, start: 0.000000, bitrate: 726 kb/s\n"}
        << qint64(0) << qint64(4020) << qint64(-1);
    // Both clocks are well formed; only the letters before "time=" rule them out.
    QTest::newRow("time= inside another word is not the time")
        << Chunks{banner + "[x @ 0x1] runtime=00:00:02.50 and mytime=00:00:02.60\n"} << qint64(0) << qint64(3000)
        << qint64(-1);
    // The NUL is added as a QByteArray because a C string would end there. The bad clocks have too
    // few parts, 61 minutes and a letter in the seconds; the run of CRs makes empty lines. None
    // may stop the last line from being read.
    QTest::newRow("garbage between statistics")
        << Chunks{banner + stats("00:00:01.00") + "\xff\xfe" + QByteArray(1, '\0') + " time= time=1:2 time=00:61:00.00 \x01\n"
                  + QByteArray(300, '\r') + "time=00:00:0x.00\r" + stats("00:00:02.00")}
        << qint64(2000) << qint64(3000) << qint64(2000);
    // The skipped text holds a later time than the line after it. Since the position never goes
    // back, reading 2900 by mistake would show in the result.
    QTest::newRow("an overlong line is skipped, the next one read")
        << Chunks{banner, QByteArray(3000, 'x'), QByteArray(3000, 'y') + " time=00:00:02.90 ",
                  QByteArray(3000, 'z') + "\r" + stats("00:00:01.10")}
        << qint64(1100) << qint64(3000) << qint64(1100);
    QTest::newRow("an overlong line in one chunk is skipped")
        << Chunks{banner + QByteArray(5000, 'x') + " time=00:00:02.90\r" + stats("00:00:01.10")} << qint64(1100)
        << qint64(3000) << qint64(1100);
    // "time=00:00:02.90" is 16 bytes, so with the spaces the line is exactly longest_line bytes
    // before its CR. Spaces rather than letters keep "time=" a word of its own.
    QTest::newRow("a line just within the limit is read")
        << Chunks{banner + QByteArray(ProgressParser::longest_line - 16, ' ') + "time=00:00:02.90\r"} << qint64(2900)
        << qint64(3000) << qint64(2900);
}

void TestProgressParser::reading()
{
    QFETCH(Chunks, chunks);
    QFETCH(qint64, position);
    QFETCH(qint64, duration);
    QFETCH(qint64, reported);

    // A new parser for each row, since the duration, the highest time and any unfinished line
    // carry over between calls to feed().
    ProgressParser parser;
    for (const QByteArray &chunk : chunks)
        parser.feed(chunk);
    QCOMPARE(parser.position_ms(), position);
    QCOMPARE(parser.duration_ms(), duration);
    QCOMPARE(parser.reported_ms(), reported);
}

void TestProgressParser::clock_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("ms");

    QTest::newRow("centiseconds") << QByteArray("00:00:03.25") << qint64(3250);
    // 3600000 + 120000 + 3040 = 3723040; reading stops at the comma.
    QTest::newRow("followed by a comma") << QByteArray("01:02:03.04, start: 0") << qint64(3723040);
    QTest::newRow("no fraction") << QByteArray("00:01:00 ") << qint64(60000);
    // Rounding would give 2000.
    QTest::newRow("microseconds are cut to milliseconds") << QByteArray("00:00:01.999999") << qint64(1999);
    QTest::newRow("one digit of hours") << QByteArray("2:00:00.0") << qint64(7200000);
    QTest::newRow("N/A") << QByteArray("N/A") << qint64(-1);
    QTest::newRow("negative") << QByteArray("-00:00:00.02") << qint64(-1);
    QTest::newRow("minutes past 59") << QByteArray("00:60:00.00") << qint64(-1);
    // Hours may have one digit, as in the row above with 2:00:00.0, but seconds need two.
    QTest::newRow("one digit of seconds") << QByteArray("00:00:5.00") << qint64(-1);
    QTest::newRow("cut short") << QByteArray("00:00") << qint64(-1);
    QTest::newRow("a dot without digits") << QByteArray("00:00:01.") << qint64(-1);
    // A third digit makes the whole text invalid, rather than reading as 1 second with a rest.
    QTest::newRow("more digits than a clock") << QByteArray("00:00:011") << qint64(-1);
    QTest::newRow("hours too long to be real") << QByteArray("1234567890:00:00.00") << qint64(-1);
    // Failure is -1 and not 0, because 00:00:00.00 is a valid time.
    QTest::newRow("empty") << QByteArray() << qint64(-1);
}

void TestProgressParser::clock()
{
    QFETCH(QByteArray, text);
    QFETCH(qint64, ms);
    QCOMPARE(ProgressParser::parse_clock(text), ms);
}

void TestProgressParser::overlong_line_is_not_held()
{
    // 256 MiB without a line end, in 64 KiB chunks, then a statistics line: the text
    // is dropped as it comes, and the line after it is read.
    ProgressParser parser;
    const QByteArray chunk(64 * 1024, 'x');
#if defined(Q_OS_LINUX)
    // Linux gives ru_maxrss in KiB. It is the peak of the whole process and never falls, so memory
    // that was held and then freed still shows.
    const auto peak_kib = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    // Taken after the chunk is made, so that the growth measured comes from feeding it.
    const long before = peak_kib();
#endif
    for (int i = 0; i < 4096; ++i)
        parser.feed(chunk);
    // The leading CR ends the overlong line. Without it the statistics would be part of that line
    // and be dropped with it.
    parser.feed("\r" + stats("00:00:01.00"));
    QCOMPARE(parser.reported_ms(), qint64(1000));
#if defined(Q_OS_LINUX)
    // Keeping the text would add about 256 MiB, far over the 16 MiB allowed, which leaves room for
    // ordinary allocations.
    const long grown_kib = peak_kib() - before;
    QVERIFY2(grown_kib < 16 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(grown_kib)));
#endif
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in a source file, not a header.
QTEST_GUILESS_MAIN(TestProgressParser)
#include "test_progress_parser.moc"
