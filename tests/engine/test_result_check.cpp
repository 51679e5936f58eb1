// SPDX-License-Identifier: GPL-3.0-or-later
// The check a finished output passes before it takes the output's name: the verdict on
// what ffprobe says of it, and the real ffprobe on real outputs of the real FFmpeg (a
// sound one, an mp4 without its index, one too short, text); no ffprobe, and one that
// hangs while the batch is cancelled.
#include "engine/probe/result_check.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_media.h"
#include "tests/support/processes.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

// Tests the verdict on a finished output in two layers. The judge tests pass hand-made probe
// results, so limits and wording are checked without a process; the check tests pass files on
// disk, and with them a running ffprobe or the lack of one. The disk tests share one temporary
// directory that is filled once, before the first test. Two tests point PATH elsewhere to change
// which ffprobe is found, and rely on the cleanup after each test to put it back.
Q_DECLARE_METATYPE(ResultVerdict::Kind)
Q_DECLARE_METATYPE(ProbeResult::Kind)

namespace {

ProbeResult probed(ProbeResult::Kind kind, qint64 duration_ms, const QString &reason = QString())
{
    ProbeResult result;
    result.kind = kind;
    result.duration_ms = duration_ms;
    result.reason = reason;
    // Only a media result gets a stream, a default one, so the other kinds stay as bare as a probe
    // that found nothing.
    if (kind == ProbeResult::Kind::media)
        result.streams.append(MediaStream{});
    return result;
}

// The offset where an mp4's last top-level box (its index, "moov", as FFmpeg writes
// it) begins, or -1.
qint64 last_box_start(const QByteArray &mp4)
{
    // Each box starts with a four-byte big-endian size, header included, then a four-byte type.
    // Boxes of 32, 8 and 1000 bytes begin at 0, 32 and 40, so the result is 40. Empty input never
    // enters the loop and gives -1.
    qint64 at = 0;
    qint64 last = -1;
    while (at + 8 <= mp4.size()) {
        const qint64 size = qFromBigEndian<quint32>(mp4.constData() + at);
        // Sizes 0 (up to the end of the file) and 1 (a 64-bit size follows) are legal in mp4 but
        // not followed here. Giving up also keeps a size of 0 from looping forever.
        if (size < 8)
            return -1;
        last = at;
        at += size;
    }
    return last;
}

} // namespace

class TestResultCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void verdict_data();
    void verdict();
    void real_outputs_data();
    void real_outputs();
    void without_ffprobe();
    void a_hanging_ffprobe_is_stopped();

private:
    QTemporaryDir dir;
    // Read when the test object is built, before a test can change PATH.
    QByteArray saved_path = qgetenv("PATH");
};

void TestResultCheck::initTestCase()
{
    QVERIFY(dir.isValid());
    // Two generated inputs, picture and tone. Options added behind this list apply to the output,
    // which is how each file below picks its codecs.
    const QStringList four_seconds = support::lavfi("testsrc=size=160x120:rate=25:duration=4")
                                     + support::lavfi("sine=duration=4") + QStringList{"-shortest"};
    QVERIFY(support::make_media(dir.filePath("sound.mp4"), four_seconds + QStringList{"-c:v", "libx264", "-c:a", "aac"}));
    // The added "-t 1" ends the output after one second, so against an input of 4000 ms it is a
    // quarter as long.
    QVERIFY(support::make_media(dir.filePath("short.mkv"), four_seconds + QStringList{"-t", "1", "-c:v", "mpeg4", "-c:a", "mp2"}));
    QVERIFY(support::make_media(dir.filePath("tone.mp3"),
                                support::lavfi("sine=duration=4") + QStringList{"-c:a", "libmp3lame"}));
    // An mp4 cut where its index begins, as a full disk leaves it.
    QFile sound(dir.filePath("sound.mp4"));
    QVERIFY(sound.open(QIODevice::ReadOnly));
    const QByteArray whole = sound.readAll();
    const qint64 index = last_box_start(whole);
    // Rules out both -1 and an index at the very start, which would leave the cut file empty. The
    // type in bytes 4 to 7 of the box then proves that what is cut off is the index.
    QVERIFY(index > 0);
    QCOMPARE(whole.mid(index + 4, 4), QByteArray("moov"));
    QFile cut(dir.filePath("no index.mp4"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    QCOMPARE(cut.write(whole.left(index)), index);
    // The name says mp3 and the content is plain text, so only a probe that reads the content can
    // tell. The files are flushed and closed as this function returns, before the first test reads
    // them.
    QFile text(dir.filePath("notes.mp3"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a song\n");
}

void TestResultCheck::cleanup()
{
    // Qt Test calls this after each test function and each data row, also after a failed one, so a
    // changed PATH cannot reach the next test.
    qputenv("PATH", saved_path);
}

void TestResultCheck::verdict_data()
{
    QTest::addColumn<ProbeResult>("output");
    QTest::addColumn<qint64>("input_ms");
    QTest::addColumn<ResultVerdict::Kind>("kind");
    QTest::addColumn<QString>("detail");

    using P = ProbeResult::Kind;
    using V = ResultVerdict::Kind;
    QTest::newRow("as long as its input") << probed(P::media, 10031) << qint64(10000) << V::sound << QString();
    // This row and the next close in on the limit for a ten-second input: 1080 ms short still
    // passes, 1110 ms short does not.
    QTest::newRow("just within the tolerance") << probed(P::media, 8920) << qint64(10000) << V::sound << QString();
    QTest::newRow("just beyond it") << probed(P::media, 8890) << qint64(10000) << V::incomplete
                                    << "8.9 s long, its input 10.0 s";
    // Too long counts as incomplete as well: 2000 ms over is beyond the tolerance, while the 31 ms
    // over in the first row is not.
    QTest::newRow("longer than its input") << probed(P::media, 12000) << qint64(10000) << V::incomplete
                                           << "12.0 s long, its input 10.0 s";
    QTest::newRow("a long film a few frames short") << probed(P::media, 7199000) << qint64(7200000) << V::sound
                                                    << QString();
    QTest::newRow("a long film cut off") << probed(P::media, 3600000) << qint64(7200000) << V::incomplete
                                         << "3600.0 s long, its input 7200.0 s";
    // A length of -1 means unknown. With either side unknown there is nothing to compare, and the
    // output passes.
    QTest::newRow("input length unknown") << probed(P::media, 1000) << qint64(-1) << V::sound << QString();
    QTest::newRow("output length unknown") << probed(P::media, -1) << qint64(10000) << V::sound << QString();
    QTest::newRow("unreadable") << probed(P::not_media, -1, "moov atom not found") << qint64(10000) << V::incomplete
                                << "moov atom not found";
    // A failed probe says nothing about the output, so the verdict is unchecked, not incomplete.
    // In both cases the probe's reason becomes the detail.
    QTest::newRow("ffprobe failed") << probed(P::unknown, -1, "ffprobe stopped unexpectedly") << qint64(10000)
                                    << V::unchecked << "ffprobe stopped unexpectedly";
}

void TestResultCheck::verdict()
{
    QFETCH(ProbeResult, output);
    QFETCH(qint64, input_ms);
    QFETCH(ResultVerdict::Kind, kind);
    QFETCH(QString, detail);
    const ResultVerdict verdict = ResultCheck::judge(output, input_ms);
    QCOMPARE(verdict.kind, kind);
    QCOMPARE(verdict.detail, detail);
}

void TestResultCheck::real_outputs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("input_ms");
    QTest::addColumn<ResultVerdict::Kind>("kind");
    QTest::addColumn<QString>("detail");

    using V = ResultVerdict::Kind;
    QTest::newRow("a sound mp4") << "sound.mp4" << qint64(4000) << V::sound << QString();
    QTest::newRow("a sound mp3") << "tone.mp3" << qint64(4000) << V::sound << QString();
#if defined(Q_OS_WIN)
    // ffprobe for Windows says only that the data is not valid.
    QTest::newRow("an mp4 without its index") << "no index.mp4" << qint64(4000) << V::incomplete << QString();
#else
    QTest::newRow("an mp4 without its index") << "no index.mp4" << qint64(4000) << V::incomplete
                                              << "moov atom not found";
#endif
    QTest::newRow("a quarter of its input") << "short.mkv" << qint64(4000) << V::incomplete
                                            << "1.0 s long, its input 4.0 s";
    // ffprobe's words, whichever they are.
    QTest::newRow("text") << "notes.mp3" << qint64(4000) << V::incomplete << QString();
    // No step creates this file. A missing output is a fault of the output, so it is incomplete,
    // not unchecked.
    QTest::newRow("gone") << "gone.mp3" << qint64(4000) << V::incomplete << "No such file or directory";
}

void TestResultCheck::real_outputs()
{
    QFETCH(QString, name);
    QFETCH(qint64, input_ms);
    QFETCH(ResultVerdict::Kind, kind);
    QFETCH(QString, detail);
    const ResultVerdict verdict = ResultCheck::check(QDir::toNativeSeparators(dir.filePath(name)), input_ms);
    QCOMPARE(verdict.kind, kind);
    // An empty expected detail leaves the wording open, but an incomplete verdict must still give
    // some reason.
    if (kind == ResultVerdict::Kind::incomplete)
        QVERIFY(!verdict.detail.isEmpty());
    if (!detail.isEmpty())
        QCOMPARE(verdict.detail, detail);
}

void TestResultCheck::without_ffprobe()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // With an empty directory as the whole PATH no ffprobe is found by name. The file is one the
    // real ffprobe finds incomplete, so unchecked here shows that no probe took place.
    qputenv("PATH", QFile::encodeName(empty.path()));
    QCOMPARE(ResultCheck::check(dir.filePath("no index.mp4"), 4000).kind, ResultVerdict::Kind::unchecked);
}

void TestResultCheck::a_hanging_ffprobe_is_stopped()
{
    // A cancel ends the check at once, with its ffprobe.
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    QString ffprobe = bin.filePath(QStringLiteral("ffprobe"));
#if defined(Q_OS_WIN)
    ffprobe += QStringLiteral(".exe");
#endif
    QVERIFY(QFile::copy(stand_in::built_program(), ffprobe));
    QVERIFY(stand_in::set_orders(bin.path(), QStringLiteral("pid {dir}/ffprobe.pid\nhang 120\n")));
    qputenv("PATH", QFile::encodeName(QDir::toNativeSeparators(bin.path())));
    std::atomic<bool> stop{false};
    QElapsedTimer since;
    since.start();
    // The callback asks for the stop only once the process id can be read, so the cancel meets a
    // running process and not one still to be started.
    const ResultVerdict verdict = ResultCheck::check(dir.filePath("sound.mp4"), 4000, [&] {
        // Stopped once ffprobe is running.
        if (stand_in::pid_in(bin.filePath("ffprobe.pid")) > 0)
            stop = true;
        return stop.load();
    });
    QCOMPARE(verdict.kind, ResultVerdict::Kind::unchecked);
    // Without this, an ffprobe that never started would also give unchecked and pass the line
    // above.
    QVERIFY(stop.load());
    // The process may take a moment to vanish after the check returns, so this polls for up to 30
    // seconds. It also has to be gone before the temporary directory is removed, as Windows does
    // not delete a running program.
    QTRY_VERIFY_WITH_TIMEOUT(support::process_gone(stand_in::pid_in(bin.filePath("ffprobe.pid"))), 30000);
}

QTEST_GUILESS_MAIN(TestResultCheck)
#include "test_result_check.moc"
