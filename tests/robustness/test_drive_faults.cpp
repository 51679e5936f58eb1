// SPDX-License-Identifier: GPL-3.0-or-later
// A batch whose output drive fills up or goes away, with the real FFmpeg and real small
// file systems (tmpfs, mounted as root): the batch waits, paused, at the file that
// cannot be written, writes nothing where the drive was, and finishes every file once
// space is freed or the drive is back. A file that is missing on a drive still there
// fails on its own, as before.
#include "engine/encoding_thread.h"
#include "fault_support.h"
#include "tests/engine/batch_recorder.h"
#include "tests/engine/job_builder.h"

#include <QtTest>

#include <memory>

class TestDriveFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void full_disk_waits_for_space();
    void full_disk_at_the_index_data();
    void full_disk_at_the_index();
    void drive_that_goes_away_data();
    void drive_that_goes_away();
    void missing_file_on_a_drive_still_there_fails_alone();

private:
    QString path(const QString &name) const { return dir->filePath(name); }
    // A tmpfs of `size` on `where`, or a skip with the reason.
    std::unique_ptr<fault::SmallFileSystem> mount(const QString &where, const QByteArray &size);

    std::unique_ptr<QTemporaryDir> dir;
};

void TestDriveFaults::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("ffmpeg").isEmpty(), "ffmpeg is not installed");
    QVERIFY2(!QStandardPaths::findExecutable("ffprobe").isEmpty(), "ffprobe is not installed");
}

void TestDriveFaults::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(QDir().mkpath(path("in")));
}

std::unique_ptr<fault::SmallFileSystem> TestDriveFaults::mount(const QString &where, const QByteArray &size)
{
    auto fs = std::make_unique<fault::SmallFileSystem>(where, "size=" + size);
    if (!fs->mounted())
        qWarning("cannot mount a tmpfs here (%s): this test needs root", qPrintable(fs->why_not()));
    return fs;
}

void TestDriveFaults::full_disk_waits_for_space()
{
    // Three files to mp3 at 192 kb/s, the second twelve seconds long: about 290 kB that
    // do not fit into the 400 kB drive while 200 kB of it are taken.
    QStringList inputs;
    for (const auto &[name, seconds] : {std::pair{"a.wav", 1.0}, {"b.wav", 12.0}, {"c.wav", 1.0}}) {
        inputs << path(QStringLiteral("in/") + name);
        QVERIFY(fault::make_tone(inputs.last(), seconds));
    }
    const QString out = path("out");
    const auto fs = mount(out, "400k");
    if (!fs->mounted())
        QSKIP("cannot mount a tmpfs here: a real full disk needs root");
    const QString filler = QDir(out).filePath("other files.bin");
    QVERIFY(fault::write_file(filler, QByteArray(200 * 1024, 'x')));

    QList<EncodingJob> batch;
    for (const QString &input : std::as_const(inputs))
        batch << mp3_job(input, out);
    EncodingThread worker(batch);
    BatchRecorder recorder(worker);
    worker.start();

    const QString held = "held 2 disk_full " + QDir::toNativeSeparators(out);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.events.count(held), 1, 60000);
    QVERIFY(worker.paused());
    QCOMPARE(recorder.events, (QStringList{"started 1/3 a.wav", "complete a_encoded.mp3 true 1 Success",
                                           "started 2/3 b.wav", held}));
    QCOMPARE(BatchHold::status_text(recorder.holds.value(0)),
             "Paused: the disk of " + QDir::toNativeSeparators(out) + " is full. Free some space, then press Resume.");
    // The unfinished file is gone, so its space is free again.
    QCOMPARE(fault::entries(out), (QStringList{"a_encoded.mp3", "other files.bin"}));

    // Resumed with the disk still full: the same wait, with the same words.
    worker.resume();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.events.count(held), 2, 60000);
    QCOMPARE(fault::entries(out), (QStringList{"a_encoded.mp3", "other files.bin"}));

    QVERIFY(QFile::remove(filler));
    worker.resume();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 60000);
    QVERIFY(worker.wait(5000));
    QCOMPARE(recorder.events.mid(recorder.events.size() - 6),
             (QStringList{"started 2/3 b.wav", "complete b_encoded.mp3 true 2 Success", "started 3/3 c.wav",
                          "complete c_encoded.mp3 true 3 Success", "all_complete", "finished"}));
    QCOMPARE(fault::entries(out), (QStringList{"a_encoded.mp3", "b_encoded.mp3", "c_encoded.mp3"}));
    for (const EncodingJob &job : std::as_const(batch))
        QCOMPARE(fault::audio_codec_of(job.output_file), QStringLiteral("mp3"));
}

void TestDriveFaults::full_disk_at_the_index_data()
{
    QTest::addColumn<bool>("with_ffprobe");
    // With ffprobe the finished file is checked too; without it FFmpeg's words about
    // the write alone tell.
    QTest::newRow("with ffprobe") << true;
    QTest::newRow("without ffprobe") << false;
}

void TestDriveFaults::full_disk_at_the_index()
{
    // Room for an mp4's media data but not for the index FFmpeg writes last: FFmpeg
    // exits with 0 and leaves a file no player opens. That is no success: the batch
    // waits at the full disk, the older output stays byte for byte, and once there is
    // room the file is converted.
    QFETCH(bool, with_ffprobe);
    const QString input = path("in/clip.mkv");
    QVERIFY(fault::run_tool("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=4",
                                       "-f", "lavfi", "-i", "sine=duration=4", "-c:v", "mpeg4", "-c:a", "mp2",
                                       "-shortest", input}));
    const QByteArray saved_path = qgetenv("PATH");
    const auto restore_path = qScopeGuard([&] { qputenv("PATH", saved_path); });
    if (!with_ffprobe) {
        QVERIFY(QDir().mkpath(path("bin")));
        QVERIFY(QFile::link(QStandardPaths::findExecutable("ffmpeg"), path("bin/ffmpeg")));
        qputenv("PATH", QFile::encodeName(path("bin")));
    }

    // Converted once with room, to learn the file's size and where its index begins.
    const EncodingJob room_job = Job("mp4", input, path("room/clip_encoded.mp4"));
    {
        EncodingThread worker({room_job});
        BatchRecorder recorder(worker);
        worker.start();
        QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 60000);
        QCOMPARE(recorder.kinds, QList<JobKind>{JobKind::converted});
    }
    const QByteArray converted = fault::read_file(room_job.output_file);
    qint64 index = -1;
    for (qint64 at = 0; at + 8 <= converted.size();) {
        const qint64 size = qFromBigEndian<quint32>(converted.constData() + at);
        QVERIFY(size >= 8);
        index = at;
        at += size;
    }
    QCOMPARE(converted.mid(index + 4, 4), QByteArray("moov"));
    constexpr qint64 page = 4096;
    const qint64 room = (index + page - 1) / page * page;
    QVERIFY2(room < converted.size(), "the index would fit into the last page of the media data");

    // The output folder on a disk with an older output and room for the media data.
    const QString out = path("out");
    const QByteArray older(100 * 1024, 'o');
    const auto fs = mount(out, QByteArray::number((converted.size() + older.size()) / 1024 + 256) + "k");
    if (!fs->mounted())
        QSKIP("cannot mount a tmpfs here: a real full disk needs root");
    const QString older_output = QDir(out).filePath("clip_encoded.mp4");
    QVERIFY(fault::write_file(older_output, older));
    const QString filler = QDir(out).filePath("other files.bin");
    const QStorageInfo disk(out);
    QVERIFY(disk.bytesAvailable() > room);
    QVERIFY(fault::write_file(filler, QByteArray(disk.bytesAvailable() - room, 'x')));
    QStorageInfo after(out);
    QCOMPARE(after.bytesAvailable(), room);

    const EncodingJob job = Job("mp4", input, older_output);
    EncodingThread worker({job});
    BatchRecorder recorder(worker);
    worker.start();
    const QString held = "held 1 disk_full " + QDir::toNativeSeparators(out);
    // Ends at once if the batch ends instead.
    QVERIFY(QTest::qWaitFor([&] { return recorder.events.contains(held) || recorder.done; }, 60000));
    QCOMPARE(recorder.events, (QStringList{"started 1/1 clip.mkv", held}));
    QVERIFY(worker.paused());
    QCOMPARE(fault::read_file(older_output), older);
    QCOMPARE(fault::entries(out), (QStringList{"clip_encoded.mp4", "other files.bin"}));

    QVERIFY(QFile::remove(filler));
    worker.resume();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 60000);
    QCOMPARE(recorder.events.mid(2), (QStringList{"started 1/1 clip.mkv", "complete clip_encoded.mp4 true 1 Success",
                                                  "all_complete", "finished"}));
    QCOMPARE(fault::entries(out), QStringList{"clip_encoded.mp4"});
    qputenv("PATH", saved_path);
    QCOMPARE(fault::audio_codec_of(older_output), QStringLiteral("aac"));
    QByteArray seconds;
    QVERIFY(fault::run_tool("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of",
                                        "default=nw=1:nk=1", older_output},
                            &seconds));
    QVERIFY2(qAbs(seconds.trimmed().toDouble() - 4.0) < 0.2, seconds.constData());
}

void TestDriveFaults::drive_that_goes_away_data()
{
    // The output folder as the drive's mount point itself, or a folder inside it.
    QTest::addColumn<QString>("inside");
    QTest::newRow("the mount point itself") << QString();
    QTest::newRow("a folder inside it") << "films";
}

void TestDriveFaults::drive_that_goes_away()
{
    QFETCH(QString, inside);
    for (const char *name : {"a.wav", "b.wav"})
        QVERIFY(fault::make_tone(path(QStringLiteral("in/") + name)));
    const QString drive = path("drive");
    auto fs = mount(drive, "1m");
    if (!fs->mounted())
        QSKIP("cannot mount a tmpfs here: a drive that goes away needs root");
    const QString out = inside.isEmpty() ? drive : QDir(drive).filePath(inside);
    QVERIFY(QDir().mkpath(out));

    const QList<EncodingJob> batch{mp3_job(path("in/a.wav"), out), mp3_job(path("in/b.wav"), out)};
    EncodingThread worker(batch);
    BatchRecorder recorder(worker);
    // Held between the two files.
    QVERIFY(start_held_after_job(worker, recorder, 1, 60000));

    // Unmounted: the mount point stays as an empty folder of the disk above.
    fs.reset();
    QCOMPARE(fault::entries(drive), QStringList());
    worker.resume();
    const QString held = "held 2 folder_unreachable " + QDir::toNativeSeparators(out);
    QTRY_VERIFY_WITH_TIMEOUT(recorder.events.contains(held), 60000);
    QVERIFY(worker.paused());
    // Nothing was written where the drive was.
    QCOMPARE(fault::entries(drive), QStringList());

    // Mounted again (a fresh file system, with the folder the batch writes to).
    fs = mount(drive, "1m");
    QVERIFY(fs->mounted());
    QVERIFY(QDir().mkpath(out));
    worker.resume();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 60000);
    QVERIFY(worker.wait(5000));
    QCOMPARE(recorder.events, (QStringList{"started 1/2 a.wav", "complete a_encoded.mp3 true 1 Success",
                                           "started 2/2 b.wav", held, "started 2/2 b.wav",
                                           "complete b_encoded.mp3 true 2 Success", "all_complete", "finished"}));
    QCOMPARE(fault::entries(out), QStringList{"b_encoded.mp3"});
    QCOMPARE(fault::audio_codec_of(batch.at(1).output_file), QStringLiteral("mp3"));
}

void TestDriveFaults::missing_file_on_a_drive_still_there_fails_alone()
{
    QVERIFY(fault::make_tone(path("in/b.wav")));
    QVERIFY(QDir().mkpath(path("out")));
    const QList<EncodingJob> batch{mp3_job(path("in/gone.wav"), path("out")), mp3_job(path("in/b.wav"), path("out"))};
    EncodingThread worker(batch);
    BatchRecorder recorder(worker);
    worker.start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 60000);
    QVERIFY(worker.wait(5000));
    QVERIFY(recorder.holds.isEmpty());
    QCOMPARE(recorder.kinds, (QList<JobKind>{JobKind::failed, JobKind::converted}));
    QCOMPARE(recorder.causes.value(0), QStringLiteral("No such file or directory"));
    QCOMPARE(fault::entries(path("out")), QStringList{"b_encoded.mp3"});
}

QTEST_GUILESS_MAIN(TestDriveFaults)
#include "test_drive_faults.moc"
