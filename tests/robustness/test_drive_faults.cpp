// SPDX-License-Identifier: GPL-3.0-or-later
// A batch whose output drive fills up or goes away, with the real FFmpeg and real small
// file systems (tmpfs, mounted as root): the batch waits, paused, at the file that
// cannot be written, writes nothing where the drive was, and finishes every file once
// space is freed or the drive is back. A folder made again on the disk under the
// drive's empty mount point is not the drive back; a folder that answers with an
// input/output error (a file system of the test's own) is unreachable too; a drive that
// goes while FFmpeg writes holds the batch at that file. A file that is missing on a
// drive still there fails on its own, as before.
#include "engine/worker/encoding_thread.h"
#include "engine/files/output_files.h"
#include "fault_support.h"
#include "tests/support/bounded_wait.h"
#include "tests/engine/batch_recorder.h"
#include "tests/engine/job_builder.h"
#include "tests/support/processes.h"
#include "tests/support/test_media.h"

#include <QRegularExpression>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/fuse.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a wait for an event of a batch lasts before the test names the line it
// waited on: generous for real FFmpeg on a loaded machine, and short enough that
// several failing waits still end well inside the test's time limit.
constexpr int wait_ms = 20000;
// The same for a whole conversion of ten minutes of sound.
constexpr int conversion_ms = 60000;

} // namespace

// A folder on a file system of this test's own (FUSE, served from a thread here) that
// answers as an empty folder, or with an input/output error once `fail` is set, as a
// failing disk or a dropped network share does. Mounting needs root (or the capability).
class FailingFolder
{
public:
    explicit FailingFolder(const QString &where) : path(QFile::encodeName(where))
    {
        QDir().mkpath(where);
        device = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (device < 0) {
            reason = QString::fromLocal8Bit(strerror(errno));
            return;
        }
        const QByteArray options = "fd=" + QByteArray::number(device) + ",rootmode=40000,user_id=0,group_id=0";
        if (::mount("tarnwhistle-test", path.constData(), "fuse", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
            reason = QString::fromLocal8Bit(strerror(errno));
            ::close(device);
            device = -1;
            return;
        }
        server = std::thread([this] { serve(); });
    }
    ~FailingFolder()
    {
        if (device < 0)
            return;
        ::umount2(path.constData(), MNT_DETACH);
        // The unmount ends the server's read with ENODEV.
        server.join();
        ::close(device);
    }
    FailingFolder(const FailingFolder &) = delete;
    FailingFolder &operator=(const FailingFolder &) = delete;

    bool mounted() const { return device >= 0; }
    QString why_not() const { return reason; }

    std::atomic<bool> fail{false};

private:
    void reply(const fuse_in_header &in, int error, const void *body = nullptr, size_t size = 0)
    {
        fuse_out_header out{};
        out.len = uint32_t(sizeof out + (error ? 0 : size));
        out.error = -error;
        out.unique = in.unique;
        std::vector<char> message(reinterpret_cast<const char *>(&out), reinterpret_cast<const char *>(&out) + sizeof out);
        if (!error && size)
            message.insert(message.end(), static_cast<const char *>(body), static_cast<const char *>(body) + size);
        [[maybe_unused]] const ssize_t written = ::write(device, message.data(), message.size());
    }
    void serve()
    {
        std::vector<char> buffer(1 << 20);
        for (;;) {
            const ssize_t got = ::read(device, buffer.data(), buffer.size());
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (got < ssize_t(sizeof(fuse_in_header)))
                return;
            fuse_in_header in;
            memcpy(&in, buffer.data(), sizeof in);
            switch (in.opcode) {
            case FUSE_INIT: {
                fuse_init_out init{};
                init.major = FUSE_KERNEL_VERSION;
                init.minor = FUSE_KERNEL_MINOR_VERSION;
                init.max_write = 4096;
                reply(in, 0, &init, sizeof init);
                break;
            }
            case FUSE_GETATTR: {
                if (fail) {
                    reply(in, EIO);
                    break;
                }
                // Never cached: every look is asked here.
                fuse_attr_out attr{};
                attr.attr.ino = in.nodeid;
                attr.attr.mode = S_IFDIR | 0755;
                attr.attr.nlink = 2;
                reply(in, 0, &attr, sizeof attr);
                break;
            }
            case FUSE_LOOKUP:
                reply(in, fail ? EIO : ENOENT);
                break;
            case FUSE_FORGET:
            case FUSE_BATCH_FORGET:
            case FUSE_INTERRUPT:
                break;
            case FUSE_DESTROY:
                reply(in, 0);
                return;
            default:
                reply(in, fail ? EIO : ENOSYS);
                break;
            }
        }
    }

    QByteArray path;
    int device = -1;
    QString reason;
    std::thread server;
};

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
    void drive_goes_away_during_a_file();
    void folder_that_answers_eio_is_unreachable();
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
        QVERIFY(support::make_tone(inputs.last(), seconds));
    }
    const QString out = path("out");
    const auto fs = mount(out, "400k");
    if (!fs->mounted())
        QSKIP("cannot mount a tmpfs here: a real full disk needs root");
    const QString filler = QDir(out).filePath("other files.bin");
    QVERIFY(support::write_file(filler, QByteArray(200 * 1024, 'x')));

    QList<EncodingJob> batch;
    for (const QString &input : std::as_const(inputs))
        batch << mp3_job(input, out);
    EncodingThread worker(batch);
    BatchRecorder recorder(worker);
    worker.start();

    const QString held = "held 2 disk_full " + QDir::toNativeSeparators(out);
    BOUNDED_COMPARE(recorder.events.count(held), 1, wait_ms);
    QVERIFY(worker.paused());
    QCOMPARE(recorder.events, (QStringList{"started 1/3 a.wav", "complete a_encoded.mp3 true 1 Success",
                                           "started 2/3 b.wav", held}));
    QCOMPARE(BatchHold::status_text(recorder.holds.value(0)),
             "Paused: the disk of " + QDir::toNativeSeparators(out) + " is full. Free some space, then press Resume.");
    // The unfinished file is gone, so its space is free again.
    QCOMPARE(fault::entries(out), (QStringList{"a_encoded.mp3", "other files.bin"}));

    // Resumed with the disk still full: the same wait, with the same words.
    worker.resume();
    BOUNDED_COMPARE(recorder.events.count(held), 2, wait_ms);
    QCOMPARE(fault::entries(out), (QStringList{"a_encoded.mp3", "other files.bin"}));

    QVERIFY(QFile::remove(filler));
    worker.resume();
    BOUNDED_VERIFY(recorder.done, wait_ms);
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
    QVERIFY(support::make_clip(input, "320x240", 4));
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
    const QByteArray converted = support::read_file(room_job.output_file);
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
    QVERIFY(support::write_file(older_output, older));
    const QString filler = QDir(out).filePath("other files.bin");
    const QStorageInfo disk(out);
    QVERIFY(disk.bytesAvailable() > room);
    QVERIFY(support::write_file(filler, QByteArray(disk.bytesAvailable() - room, 'x')));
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
    QCOMPARE(support::read_file(older_output), older);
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
    QVERIFY(support::run_tool("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of",
                                        "default=nw=1:nk=1", older_output},
                            &seconds));
    QVERIFY2(qAbs(seconds.trimmed().toDouble() - 4.0) < 0.2, seconds.constData());
}

void TestDriveFaults::drive_that_goes_away_data()
{
    // The output folder as the drive's mount point itself, or a folder inside it.
    QTest::addColumn<QString>("inside");
    // The output folder made again, by hand, on the disk that was under the drive (in
    // the empty mount point): that is not the drive back, and the batch waits on.
    QTest::addColumn<bool>("made_again");
    QTest::newRow("the mount point itself") << QString() << false;
    QTest::newRow("a folder inside it") << "films" << false;
    QTest::newRow("a folder inside it, made again on the disk above") << "films" << true;
}

void TestDriveFaults::drive_that_goes_away()
{
    QFETCH(QString, inside);
    QFETCH(bool, made_again);
    for (const char *name : {"a.wav", "b.wav"})
        QVERIFY(support::make_tone(path(QStringLiteral("in/") + name)));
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
    QVERIFY(start_held_after_job(worker, recorder, 1, wait_ms));

    // Unmounted: the mount point stays as an empty folder of the disk above.
    fs.reset();
    QCOMPARE(fault::entries(drive), QStringList());
    worker.resume();
    const QString held = "held 2 folder_unreachable " + QDir::toNativeSeparators(out);
    BOUNDED_VERIFY(recorder.events.contains(held), wait_ms);
    QVERIFY(worker.paused());
    // Nothing was written where the drive was.
    QCOMPARE(fault::entries(drive), QStringList());
    QStringList expected{"started 1/2 a.wav", "complete a_encoded.mp3 true 1 Success", "started 2/2 b.wav", held};
    if (made_again) {
        QVERIFY(QDir().mkpath(out));
        worker.resume();
        BOUNDED_COMPARE(recorder.events.count(held), 2, wait_ms);
        QVERIFY(worker.paused());
        QCOMPARE(fault::entries(out), QStringList());
        expected << "started 2/2 b.wav" << held;
    }

    // Mounted again (a fresh file system, with the folder the batch writes to).
    fs = mount(drive, "1m");
    QVERIFY(fs->mounted());
    QVERIFY(QDir().mkpath(out));
    worker.resume();
    BOUNDED_VERIFY(recorder.done, wait_ms);
    QVERIFY(worker.wait(5000));
    expected << "started 2/2 b.wav" << "complete b_encoded.mp3 true 2 Success" << "all_complete" << "finished";
    QCOMPARE(recorder.events, expected);
    QCOMPARE(fault::entries(out), QStringList{"b_encoded.mp3"});
    QCOMPARE(fault::audio_codec_of(batch.at(1).output_file), QStringLiteral("mp3"));
}

// The drive goes while FFmpeg writes to it (stopped meanwhile, so that it goes at a
// known point): the batch holds at that file, which has not failed, and converts it
// whole once the drive is back.
void TestDriveFaults::drive_goes_away_during_a_file()
{
    // Ten minutes of sound, small as FLAC: its conversion runs for seconds.
    const QString input = path("in/long tone.flac");
    QVERIFY(support::make_tone(input, 600));
    const QString drive = path("drive");
    auto fs = mount(drive, "32m");
    if (!fs->mounted())
        QSKIP("cannot mount a tmpfs here: a drive that goes away needs root");
    const EncodingJob job = mp3_job(input, drive);

    EncodingThread worker({job});
    BatchRecorder recorder(worker, BatchRecorder::with_progress);
    worker.start();
    BOUNDED_VERIFY(well_into_first_job(recorder, job), wait_ms);
    QVERIFY2(!recorder.done, "the conversion ended before the drive could go");
    worker.pause();
    BOUNDED_VERIFY(support::stopped_child() != 0, wait_ms);

    // Unmounted while FFmpeg still has its file open: it finishes on the drive that
    // went, and its file is not where the batch looks.
    fs.reset();
    worker.resume();
    const QString held = "held 1 folder_unreachable " + QDir::toNativeSeparators(drive);
    BOUNDED_VERIFY(recorder.events.contains(held), wait_ms);
    QVERIFY(worker.paused());
    QVERIFY2(recorder.kinds.isEmpty(), qPrintable(recorder.events.join('\n')));
    QCOMPARE(recorder.events.filter("complete"), QStringList());
    QCOMPARE(fault::entries(drive), QStringList());

    fs = mount(drive, "32m");
    QVERIFY(fs->mounted());
    worker.resume();
    BOUNDED_VERIFY(recorder.done, conversion_ms);
    QVERIFY(worker.wait(5000));
    QCOMPARE(recorder.kinds, QList<JobKind>{JobKind::converted});
    QCOMPARE(recorder.events.filter("started"), (QStringList{"started 1/1 long tone.flac", "started 1/1 long tone.flac"}));
    QCOMPARE(fault::entries(drive), QStringList{"long tone_encoded.mp3"});
    QCOMPARE(fault::audio_codec_of(job.output_file), QStringLiteral("mp3"));
}

// A folder of the batch that answers with an input/output error is as unreachable as a
// drive that went: the batch waits at the file, which has not failed.
void TestDriveFaults::folder_that_answers_eio_is_unreachable()
{
    QVERIFY(support::make_tone(path("in/a.wav")));
    QVERIFY(QDir().mkpath(path("out")));
    const QString share = path("share");
    FailingFolder folder(share);
    if (!folder.mounted())
        QSKIP(qPrintable("cannot mount a file system of the test's own here: " + folder.why_not()));
    // The second file's input is on the share.
    const QList<EncodingJob> batch{mp3_job(path("in/a.wav"), path("out")),
                                   mp3_job(QDir(share).filePath("b.wav"), path("out"))};
    EncodingThread worker(batch);
    BatchRecorder recorder(worker);
    QVERIFY(start_held_after_job(worker, recorder, 1, wait_ms));

    folder.fail = true;
    struct ::stat info;
    QCOMPARE(::stat(QFile::encodeName(share).constData(), &info), -1);
    QCOMPARE(errno, EIO);
    worker.resume();
    const QString held = "held 2 folder_unreachable " + QDir::toNativeSeparators(share);
    BOUNDED_VERIFY(recorder.events.contains(held), wait_ms);
    QVERIFY(worker.paused());
    QCOMPARE(recorder.kinds, QList<JobKind>{JobKind::converted});
    QCOMPARE(recorder.events,
             (QStringList{"started 1/2 a.wav", "complete a_encoded.mp3 true 1 Success", "started 2/2 b.wav", held}));

    worker.cancel();
    BOUNDED_VERIFY(recorder.done, wait_ms);
    QVERIFY(worker.wait(5000));
    QCOMPARE(recorder.kinds, (QList<JobKind>{JobKind::converted, JobKind::cancelled}));
}

void TestDriveFaults::missing_file_on_a_drive_still_there_fails_alone()
{
    QVERIFY(support::make_tone(path("in/b.wav")));
    QVERIFY(QDir().mkpath(path("out")));
    const QList<EncodingJob> batch{mp3_job(path("in/gone.wav"), path("out")), mp3_job(path("in/b.wav"), path("out"))};
    EncodingThread worker(batch);
    BatchRecorder recorder(worker);
    worker.start();
    BOUNDED_VERIFY(recorder.done, wait_ms);
    QVERIFY(worker.wait(5000));
    QVERIFY(recorder.holds.isEmpty());
    QCOMPARE(recorder.kinds, (QList<JobKind>{JobKind::failed, JobKind::converted}));
    QCOMPARE(recorder.causes.value(0), QStringLiteral("No such file or directory"));
    QCOMPARE(fault::entries(path("out")), QStringList{"b_encoded.mp3"});
}

QTEST_GUILESS_MAIN(TestDriveFaults)
#include "test_drive_faults.moc"
