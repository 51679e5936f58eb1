// SPDX-License-Identifier: GPL-3.0-or-later
// What a file is, told by the real ffprobe on inputs made here with lavfi, in a few
// words; at most two ffprobe children at a time (the stand-in, hanging, as ffprobe);
// a cancel that stops them and drops their results; and no ffprobe at all.
#include "engine/probe/media_probe.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_media.h"
#include "tests/support/processes.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Runs MediaProbe against inputs of many kinds and checks what it reports through its signals:
// probed with a path and a result, then all_probed at the end of a batch. The inputs are made once
// in a shared temporary folder before the first test, and the tests refer to them by name. Tests
// that need another ffprobe, or none, change PATH, which is saved before and restored after each
// test. Results are compared mostly as text, either the short words of the result itself or a
// fuller line per stream built here.
Q_DECLARE_METATYPE(ProbeResult::Kind)

namespace {

// The rest of the stream keeps its defaults; a width and height of 0 stand for an unknown size.
MediaStream video(const QString &codec, int width, int height)
{
    MediaStream stream;
    stream.kind = MediaStream::Kind::video;
    stream.codec = codec;
    stream.width = width;
    stream.height = height;
    return stream;
}

// No kind is set here, so the stream keeps the one a new MediaStream starts with. The rows that
// expect "audio aac" depend on that being audio.
MediaStream audio(const QString &codec, int sample_rate)
{
    MediaStream stream;
    stream.codec = codec;
    stream.sample_rate = sample_rate;
    return stream;
}

} // namespace

class TestMediaProbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void words_data();
    void words();
    void real_ffprobe_data();
    void real_ffprobe();
    void streams_of_real_files_data();
    void streams_of_real_files();
    void two_at_a_time_and_cancel();
    void without_ffprobe();

private:
    // Holds the inputs for the whole run and removes them when the test object is destroyed.
    QTemporaryDir media;
    // PATH as it was before the current test, kept as bytes so that it goes back unchanged.
    QByteArray saved_path;
};

// Qt Test runs this once before the other tests; if a check in it fails, they are not run. FFmpeg
// must therefore be able to make each of these inputs, with libx264 and libmp3lame among its
// encoders.
void TestMediaProbe::initTestCase()
{
    QVERIFY(media.isValid());
    QVERIFY(support::make_media(media.filePath(QStringLiteral("clip.mkv")),
                                support::lavfi("testsrc=size=320x240:rate=10:duration=2")
                                    + support::lavfi("sine=duration=2")
                                    + QStringList{"-c:v", "libx264", "-c:a", "aac", "-shortest"}));
    QVERIFY(support::make_media(media.filePath(QStringLiteral("tone.flac")),
                                support::lavfi("sine=sample_rate=44100:duration=3") + QStringList{"-c:a", "flac"}));
    QVERIFY(support::make_media(media.filePath(QStringLiteral("song.mp3")),
                                support::lavfi("sine=sample_rate=48000:duration=1")
                                    + QStringList{"-c:a", "libmp3lame"}));
    // An mp4 cut in half, as a full disk or a broken copy leaves it: its index, written
    // last, is gone.
    QVERIFY(support::make_media(media.filePath(QStringLiteral("whole.mp4")),
                                support::lavfi("testsrc=size=160x120:rate=10:duration=2")
                                    + QStringList{"-c:v", "libx264"}));
    {
        // The inner block ends the life of both files, so the cut copy is flushed and closed
        // before anything reads it.
        QFile whole(media.filePath(QStringLiteral("whole.mp4")));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        QFile cut(media.filePath(QStringLiteral("cut.mp4")));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // Integer division rounds down on both sides, so an odd size still compares equal; a short
        // write fails here instead of giving a file cut somewhere else.
        QCOMPARE(cut.write(bytes.left(bytes.size() / 2)), bytes.size() / 2);
    }
    // A film of two audio tracks with languages and titles, a forced SubRip subtitle,
    // a font, chapters and tags; a song with a PNG cover.
    QFile srt(media.filePath(QStringLiteral("lines.srt")));
    QVERIFY(srt.open(QIODevice::WriteOnly));
    srt.write("1\n00:00:00,500 --> 00:00:01,000\nHello\n");
    // The text must be on disk before FFmpeg reads it as an input further down, so it is closed
    // here and not left to the end of the function.
    srt.close();
    QFile tags(media.filePath(QStringLiteral("tags.txt")));
    QVERIFY(tags.open(QIODevice::WriteOnly));
    tags.write(";FFMETADATA1\ntitle=The Film\ncreation_time=2020-05-17T10:20:30Z\n[CHAPTER]\nTIMEBASE=1/1000\n"
               "START=0\nEND=1000\ntitle=One\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=Two\n");
    tags.close();
    QFile font(media.filePath(QStringLiteral("font.ttf")));
    QVERIFY(font.open(QIODevice::WriteOnly));
    // These bytes are no real font. FFmpeg attaches a file as it is, so the content is not looked
    // at, but Matroska needs the mimetype given with the attachment.
    font.write(QByteArray(64, 'f'));
    font.close();
    // The inputs are numbered in the order given: 0 is the picture, 1 and 2 the tones, 3 the
    // subtitle and 4 the tags file. The maps put 0 to 3 in the output in that order, input 4 gives
    // only tags and chapters, and the attachment follows as stream 4. The stream numbers expected
    // in streams_of_real_files_data() rest on this order.
    QVERIFY(support::make_media(
        media.filePath(QStringLiteral("film.mkv")),
        support::lavfi("testsrc=size=160x120:rate=10:duration=2") + support::lavfi("sine=duration=2")
            + support::lavfi("sine=frequency=660:duration=2")
            + QStringList{"-i", media.filePath(QStringLiteral("lines.srt")), "-i",
                          media.filePath(QStringLiteral("tags.txt")), "-map", "0", "-map", "1", "-map", "2", "-map",
                          "3", "-map_metadata", "4", "-map_chapters", "4", "-attach",
                          media.filePath(QStringLiteral("font.ttf")), "-metadata:s:t", "mimetype=font/ttf", "-c:v",
                          "mpeg4", "-c:a", "aac", "-c:s", "srt", "-metadata:s:a:0", "language=eng", "-metadata:s:a:0",
                          "title=Main", "-metadata:s:a:1", "language=deu", "-metadata:s:a:1", "title=Kommentar",
                          "-disposition:a:0", "default", "-disposition:a:1", "0", "-disposition:s:0", "forced"}));
    QVERIFY(support::make_media(media.filePath(QStringLiteral("cover.png")),
                                support::lavfi("testsrc=size=32x32:duration=0.1") + QStringList{"-frames:v", "1"}));
    // The attached_pic disposition is what marks the picture as a cover; without it the song would
    // hold an ordinary video stream.
    QVERIFY(support::make_media(media.filePath(QStringLiteral("cover song.mp3")),
                                support::lavfi("sine=duration=1")
                                    + QStringList{"-i", media.filePath(QStringLiteral("cover.png")), "-map", "0",
                                                  "-map", "1", "-c:a", "libmp3lame", "-c:v", "copy", "-disposition:v",
                                                  "attached_pic", "-metadata", "artist=Someone"}));
    QFile text(media.filePath(QStringLiteral("notes.mp4")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("a shopping list, not a film\n");
    // Only the name of the FIFO is needed. Nothing here opens it, since an open for reading would
    // block without a writer.
    QCOMPARE(::mkfifo(QFile::encodeName(media.filePath(QStringLiteral("pipe.mp3"))).constData(), 0600), 0);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(listening >= 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray socket_path = QFile::encodeName(media.filePath(QStringLiteral("socket.wav")));
    // The address has a fixed, short room for the path, so a long temporary folder would not fit.
    // The comparison is strict to leave a byte for the closing zero that qstrcpy writes.
    QVERIFY(socket_path.size() < qsizetype(sizeof address.sun_path));
    qstrcpy(address.sun_path, socket_path.constData());
    // Binding creates the socket's entry in the folder, and the entry stays after the descriptor
    // is closed.
    QCOMPARE(::bind(listening, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ::close(listening);
    // The link has the name of a sound file but leads to a device, so the kind has to be judged by
    // the target and not by the link.
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), media.filePath(QStringLiteral("null.flac"))));
}

// Runs before each test function and before each row of the data-driven ones.
void TestMediaProbe::init()
{
    saved_path = qgetenv("PATH");
}

// Runs after a failed test too, so a PATH without the real ffprobe does not reach the next test.
void TestMediaProbe::cleanup()
{
    qputenv("PATH", saved_path);
}

void TestMediaProbe::words_data()
{
    QTest::addColumn<ProbeResult>("result");
    QTest::addColumn<QString>("expected");

    ProbeResult film;
    film.kind = ProbeResult::Kind::media;
    // 2 hours, 3 minutes and 10 seconds are 7390 seconds, or 7390000 ms, shown as 2:03:10.
    film.duration_ms = (2 * 3600 + 3 * 60 + 10) * 1000;
    // Only the first audio track is named in the expected words: ac3 is left out, and so is the
    // sample rate, as there is a video.
    film.streams = {video("h264", 1920, 1080), audio("aac", 48000), audio("ac3", 48000)};
    QTest::newRow("film") << film << QStringLiteral("video 1920×1080 h264, audio aac · 2:03:10");

    ProbeResult song;
    song.kind = ProbeResult::Kind::media;
    // 252.4 seconds: the part below a second is dropped, which leaves 4 minutes and 12 seconds.
    song.duration_ms = 252400;
    song.streams = {audio("flac", 44100)};
    QTest::newRow("sound alone") << song << QStringLiteral("audio flac 44.1 kHz · 4:12");

    ProbeResult silent = film;
    // A size of 0 by 0 and the length of -1 below are both left out of the words, with no
    // separator left behind.
    silent.streams = {video("mpeg4", 0, 0)};
    silent.duration_ms = -1;
    QTest::newRow("video of unknown size and length") << silent << QStringLiteral("video mpeg4");

    ProbeResult text;
    text.kind = ProbeResult::Kind::not_media;
    text.reason = QStringLiteral("Invalid data found when processing input");
    QTest::newRow("not media") << text
                               << QStringLiteral("not a media file: Invalid data found when processing input");

    // The kind is not set, so it is the one a new result starts with. The words stay empty
    // although there is a reason, because the reason says nothing about the file itself.
    ProbeResult unknown;
    unknown.reason = QStringLiteral("ffprobe took too long");
    QTest::newRow("unknown") << unknown << QString();
}

void TestMediaProbe::words()
{
    QFETCH(ProbeResult, result);
    QFETCH(QString, expected);
    QCOMPARE(result.words(), expected);
}

void TestMediaProbe::real_ffprobe_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ProbeResult::Kind>("kind");
    QTest::addColumn<QString>("words");

    QTest::newRow("video with sound") << "clip.mkv" << ProbeResult::Kind::media
                                      << "video 320×240 h264, audio aac · 0:02";
    QTest::newRow("flac") << "tone.flac" << ProbeResult::Kind::media << "audio flac 44.1 kHz · 0:03";
    QTest::newRow("mp3") << "song.mp3" << ProbeResult::Kind::media << "audio mp3 48 kHz · 0:01";
    // The name ends in mp4 but the content decides.
    QTest::newRow("text named mp4") << "notes.mp4" << ProbeResult::Kind::not_media
                                    << "not a media file: Invalid data found when processing input";
    // This name is never created, so the row covers a file that is gone by the time it is probed.
    QTest::newRow("missing") << "gone.wav" << ProbeResult::Kind::not_media
                             << "not a media file: No such file or directory";
    // ffprobe's "moov atom not found" says more than its last words.
    QTest::newRow("an mp4 cut before its index") << "cut.mp4" << ProbeResult::Kind::incomplete
                                                 << "the file is incomplete";
    // ffprobe would wait at the open of a FIFO until something writes to it.
    QTest::newRow("a FIFO") << "pipe.mp3" << ProbeResult::Kind::not_regular_file << "not a regular file";
    QTest::newRow("a socket") << "socket.wav" << ProbeResult::Kind::not_regular_file << "not a regular file";
    QTest::newRow("a link to a device") << "null.flac" << ProbeResult::Kind::not_regular_file
                                        << "not a regular file";
}

void TestMediaProbe::real_ffprobe()
{
    QFETCH(QString, name);
    QFETCH(ProbeResult::Kind, kind);
    QFETCH(QString, words);

    MediaProbe probe;
    QSignalSpy probed(&probe, &MediaProbe::probed);
    QSignalSpy done(&probe, &MediaProbe::all_probed);
    // The signal must give back the very string that was handed over, so the path is put in native
    // form once and compared with that below.
    const QString path = QDir::toNativeSeparators(media.filePath(name));
    probe.probe({path});
    // wait() sees only signals sent while it waits. all_probed must therefore come from the event
    // loop and not from inside probe(), also for the inputs that are not regular files.
    QVERIFY(done.wait(60000));
    QCOMPARE(probed.size(), 1);
    QCOMPARE(probed.at(0).at(0).toString(), path);
    const auto result = probed.at(0).at(1).value<ProbeResult>();
    QCOMPARE(result.kind, kind);
    QCOMPARE(result.words(), words);
    if (kind == ProbeResult::Kind::media)
        QVERIFY(result.duration_ms > 0);
}

// Every stream in a few words: its kind, codec, language, title and flags.
QString streams_in_words(const ProbeResult &result)
{
    // The index is the number of the stream's kind, so these names must stay in the order of
    // MediaStream::Kind; a new kind needs a name here, or the lookup reads past the end.
    static const char *const kinds[] = {"video", "audio", "subtitle", "attachment", "data"};
    QStringList words;
    for (const MediaStream &stream : result.streams) {
        QStringList parts{QString::number(stream.index), QLatin1String(kinds[int(stream.kind)])};
        if (!stream.codec.isEmpty())
            parts << stream.codec;
        if (!stream.language.isEmpty())
            parts << stream.language;
        if (!stream.title.isEmpty())
            parts << '"' + stream.title + '"';
        if (stream.is_default)
            parts << "default";
        if (stream.forced)
            parts << "forced";
        if (stream.cover)
            parts << "cover";
        if (stream.is_font())
            parts << "font";
        words << parts.join(' ');
    }
    QStringList tags = result.tags;
    // Sorting without regard to case puts ENCODER between creation_time and title; by plain
    // character order the capitals would come first.
    tags.sort(Qt::CaseInsensitive);
    words << QStringLiteral("%1 chapters").arg(result.chapters) << "tags " + tags.join(',');
    return words.join(" | ");
}

void TestMediaProbe::streams_of_real_files_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("streams");
    QTest::addColumn<QString>("words");

    QTest::newRow("film") << "film.mkv"
                          << "0 video mpeg4 | 1 audio aac eng \"Main\" default | 2 audio aac deu \"Kommentar\" | "
                             "3 subtitle subrip forced | 4 attachment font | 2 chapters | "
                             "tags creation_time,ENCODER,title"
                          << "video 160×120 mpeg4, audio aac · 0:02";
    // The cover is no video: the file is sound alone.
    QTest::newRow("song with a cover") << "cover song.mp3"
                                       << "0 audio mp3 | 1 video png cover | 0 chapters | tags artist,encoder"
                                       << "audio mp3 44.1 kHz · 0:01";
}

void TestMediaProbe::streams_of_real_files()
{
    QFETCH(QString, name);
    QFETCH(QString, streams);
    QFETCH(QString, words);
    // This call returns the result itself, so no signal spies are needed here.
    const ProbeResult result = probe_and_wait(media.filePath(name));
    QCOMPARE(result.kind, ProbeResult::Kind::media);
    QCOMPARE(streams_in_words(result), streams);
    QCOMPARE(result.words(), words);
}

// Five files whose ffprobe hangs: two run, the third starts only once one of them has
// ended (killed: the file is then unknown), and a cancel stops the rest with no result.
void TestMediaProbe::two_at_a_time_and_cancel()
{
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString ffprobe = bin.filePath(QStringLiteral("ffprobe"));
    QVERIFY(QFile::copy(stand_in::built_program(), ffprobe));
    // Each run leaves its process id next to its input and adds the input to runs.log, then hangs.
    // The test follows the runs through these files.
    QVERIFY(stand_in::set_orders(bin.path(), QStringLiteral("pid {input}.pid\ninputs {dir}/runs.log\nhang 120\n")));
    // PATH holds this folder alone, so the copy is the only ffprobe to be found.
    qputenv("PATH", QFile::encodeName(bin.path()));

    // No files are made under these names; the paths only tell the runs apart.
    QStringList paths;
    for (const char *name : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"})
        paths << bin.filePath(QLatin1String(name));
    // Gives an empty list while the log does not exist yet, so it can be polled from the start.
    auto runs = [&] {
        QFile log(bin.filePath(QStringLiteral("runs.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts)
                                             : QStringList();
    };

    MediaProbe probe;
    QSignalSpy probed(&probe, &MediaProbe::probed);
    QSignalSpy done(&probe, &MediaProbe::all_probed);
    probe.probe(paths);
    QTRY_COMPARE_WITH_TIMEOUT(runs().size(), 2, 30000);
    // The log counts the runs started so far, this the ones still alive; both must be two.
    QCOMPARE(support::running_children().size(), 2);
    QStringList started = runs();
    // The two start together, in either order.
    started.sort();
    QCOMPARE(started, paths.mid(0, 2));

    // The log entry may be there before the process id is. Waiting for a number above 0 also
    // matters because kill() with 0 would signal the test's own process group.
    QTRY_VERIFY_WITH_TIMEOUT(stand_in::pid_in(paths.at(0) + ".pid") > 0, 30000);
    const qint64 first = stand_in::pid_in(paths.at(0) + ".pid");
    ::kill(pid_t(first), SIGKILL);
    QVERIFY(probed.wait(30000));
    QCOMPARE(probed.at(0).at(0).toString(), paths.at(0));
    const auto crashed = probed.at(0).at(1).value<ProbeResult>();
    // A killed ffprobe has told nothing about the file, so the kind is unknown and not not_media.
    QCOMPARE(crashed.kind, ProbeResult::Kind::unknown);
    QCOMPARE(crashed.words(), QString());
    // The end of the first run frees one place, which goes to the third path; the last two still
    // wait.
    QTRY_COMPARE_WITH_TIMEOUT(runs().size(), 3, 30000);
    QCOMPARE(runs().at(2), paths.at(2));
    QCOMPARE(support::running_children().size(), 2);

    // Both ids are read before the cancel, as they are needed afterwards to see that these very
    // processes have ended.
    QTRY_VERIFY_WITH_TIMEOUT(stand_in::pid_in(paths.at(1) + ".pid") > 0, 30000);
    const qint64 second = stand_in::pid_in(paths.at(1) + ".pid");
    QTRY_VERIFY_WITH_TIMEOUT(stand_in::pid_in(paths.at(2) + ".pid") > 0, 30000);
    const qint64 third = stand_in::pid_in(paths.at(2) + ".pid");
    probe.cancel();
    QTRY_VERIFY_WITH_TIMEOUT(support::process_ended(second) && support::process_ended(third), 30000);
    // Anything the runner still sends arrives within a turn or two of the loop.
    QTRY_COMPARE_WITH_TIMEOUT(support::running_children().size(), 0, 30000);
    QCoreApplication::processEvents();
    // The one result is still that of the killed run. The cancel sends neither results for the
    // stopped files nor all_probed, and the log count below shows that the last two files were
    // never started.
    QCOMPARE(probed.size(), 1);
    QCOMPARE(done.size(), 0);
    QCOMPARE(runs().size(), 3);

    // Probing goes on after a cancel.
    QVERIFY(stand_in::set_orders(bin.path(), QStringLiteral("exit 1\nstderr {input}: Invalid data found\\n\n")));
    probe.probe({paths.at(4)});
    QVERIFY(done.wait(30000));
    // The spy has counted since the start: one result from before the cancel and one from this new
    // batch, made with the same object.
    QCOMPARE(probed.size(), 2);
    QCOMPARE(probed.at(1).at(1).value<ProbeResult>().words(), QStringLiteral("not a media file: Invalid data found"));
}

// Both inputs are good media files, so the lack of results comes from the missing program alone.
// all_probed still arrives, and whoever waits for the end of the batch is not left waiting.
void TestMediaProbe::without_ffprobe()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    qputenv("PATH", QFile::encodeName(empty.path()));
    MediaProbe probe;
    QSignalSpy probed(&probe, &MediaProbe::probed);
    QSignalSpy done(&probe, &MediaProbe::all_probed);
    probe.probe({media.filePath(QStringLiteral("clip.mkv")), media.filePath(QStringLiteral("tone.flac"))});
    QVERIFY(done.wait(30000));
    QCOMPARE(probed.size(), 0);
}

// The signals and child processes need an event loop, so an application object is required, but no
// display.
QTEST_GUILESS_MAIN(TestMediaProbe)
#include "test_media_probe.moc"
