// SPDX-License-Identifier: GPL-3.0-or-later
// The worker against the real FFmpeg with messy inputs and outputs: files that
// vanished, cannot be read or are not media; names with any character; output
// directories that are read-only, gone or full. Each job ends as a success or as a
// failure in FFmpeg's own words; no file but the job's output is touched, and a
// failed job leaves no output.
#include "engine/worker/encoding_thread.h"
#include "fault_support.h"
#include "tests/engine/job_builder.h"
#include "tests/support/test_media.h"

#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>

using Result = QPair<bool, QString>;

namespace {

// Its 14 characters are the 14 in longest_message, so the two change together.
const QString ffmpeg_error = QStringLiteral("FFmpeg error: ");

// What a failure message may hold at most: the prefix and 500 characters.
constexpr int longest_message = 14 + 500;

// The same seed gives the same bytes on every run, so a failure can be repeated.
QByteArray random_bytes(int n, unsigned seed)
{
    std::mt19937 generator(seed);
    QByteArray bytes(n, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(generator() & 0xff);
    return bytes;
}

// Creates a file whose name is given as raw bytes, which need not be valid text.
bool write_raw_name(const QByteArray &path, const QByteArray &content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as a failure, just like an error: the content has to go out in one
    // call.
    const bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    // close() stands first so that the descriptor is closed even when the write failed.
    return ::close(fd) == 0 && ok;
}

// The names in a directory as raw bytes: QDir passes over names that are not text.
QList<QByteArray> raw_entries(const QString &path)
{
    // A directory that cannot be opened gives an empty list, the same as an empty directory.
    QList<QByteArray> names;
    if (DIR *d = ::opendir(QFile::encodeName(path).constData())) {
        while (const dirent *entry = ::readdir(d)) {
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                names << QByteArray(entry->d_name);
        }
        ::closedir(d);
    }
    return names;
}

// A file that cannot be opened reads as empty, which looks like a zero-byte file. input()
// therefore compares the directory's listing as well as the content.
QByteArray read_raw_name(const QByteArray &path)
{
    QByteArray content;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return content;
    char buffer[4096];
    // Ends at 0, the end of the file, or at -1, an error; what was read until then is returned.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        content.append(buffer, n);
    ::close(fd);
    return content;
}

} // namespace

// Calls encode_file() directly on the test's own thread and judges the returned pair of success
// and message, then looks at what is on disk. initTestCase() makes one tone and keeps its bytes;
// init() gives each row fresh "in" and "out" directories. input() varies the source file and
// output() the destination, each turning a keyword from its data table into a state of the file
// system. Some rows also put another ffmpeg first on PATH, so cleanup() restores PATH as well as
// the permissions before it removes the directory.
class TestFaultFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void input_data();
    void input();
    void output_data();
    void output();

private:
    QString path(const QString &name) const { return dir->filePath(name); }
    // Puts the real ffmpeg, without root's override of permissions, first on PATH.
    void meet_permissions_as_a_user();

    QByteArray saved_path;
    // A WAV file's bytes, made once. input() writes them under each row's name and compares the
    // file with them after the job.
    QByteArray tone;
    std::unique_ptr<QTemporaryDir> dir;
};

void TestFaultFiles::initTestCase()
{
    // A missing tool fails the whole run instead of skipping it.
    QVERIFY2(!QStandardPaths::findExecutable("ffmpeg").isEmpty(), "ffmpeg is not installed");
    QVERIFY2(!QStandardPaths::findExecutable("ffprobe").isEmpty(), "ffprobe is not installed");
    saved_path = qgetenv("PATH");
    // Lives only until this function returns, which is why the tone is kept in memory.
    QTemporaryDir scratch;
    QVERIFY(support::make_tone(scratch.filePath("tone.wav")));
    tone = support::read_file(scratch.filePath("tone.wav"));
    QVERIFY(!tone.isEmpty());
}

void TestFaultFiles::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // "out" starts empty, so whatever input() finds there later was written by the job.
    QVERIFY(QDir().mkpath(path("in")) && QDir().mkpath(path("out")));
}

void TestFaultFiles::cleanup()
{
    qputenv("PATH", saved_path);
    // Whatever a case left read-only must not stop the directory from going.
    QProcess::execute("chmod", {"-R", "u+rwx", dir->path()});
    dir.reset();
}

// Root passes over permission bits, so as root the rows on missing permissions would not fail as
// they expect.
void TestFaultFiles::meet_permissions_as_a_user()
{
    QString why;
    const QString bin = fault::ffmpeg_without_root_override(path("bin"), &why);
    if (bin.isEmpty())
        QSKIP(qPrintable("cannot run ffmpeg without root's override of permissions: " + why));
    qputenv("PATH", QFile::encodeName(bin) + ':' + saved_path);
}

void TestFaultFiles::input_data()
{
    // name: the input's file name as raw bytes; content: what the file holds.
    QTest::addColumn<QByteArray>("name");
    // A keyword, not the bytes themselves: input() turns it into a file's content, a directory, a
    // deletion or a change of permissions.
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("success");
    // A part that a failure's message must contain. Success rows leave it empty, and it is not
    // looked at for them.
    QTest::addColumn<QString>("words");

    const QString invalid = QStringLiteral("Invalid data found when processing input");
    QTest::newRow("deleted after it was added") << QByteArray("gone.wav") << "deleted" << false
                                                << "No such file or directory";
    QTest::newRow("no read permission") << QByteArray("secret.wav") << "unreadable" << false << "Permission denied";
    QTest::newRow("text") << QByteArray("notes.wav") << "text" << false << invalid;
    QTest::newRow("zero bytes") << QByteArray("empty.wav") << "empty" << false << invalid;
    // FFmpeg may take these for a damaged MP3 and say so in other words.
    QTest::newRow("random bytes") << QByteArray("noise.mp3") << "random" << false << "noise.mp3: ";
    QTest::newRow("a directory") << QByteArray("folder.wav") << "directory" << false << "Is a directory";

    QTest::newRow("spaces") << QByteArray("  my  song .wav") << "tone" << true << "";
    QTest::newRow("quotes") << QByteArray("it's \"loud\".wav") << "tone" << true << "";
    QTest::newRow("shell syntax") << QByteArray("$(touch pwned) `id` ; & | > x.wav") << "tone" << true << "";
    QTest::newRow("leading dash") << QByteArray("-y -i.wav") << "tone" << true << "";
    QTest::newRow("only a dash and an extension") << QByteArray("-.wav") << "tone" << true << "";
    QTest::newRow("non-ASCII letters") << QString("Chanson d'été – 漢字 Ωμέγα 🎵.wav").toUtf8() << "tone" << true
                                       << "";
    QTest::newRow("line end in the name") << QByteArray("two\nlines.wav") << "tone" << true << "";
    // 196 letters and the four of ".wav" make the 200.
    QTest::newRow("200 characters") << QByteArray(196, 'n') + ".wav" << "tone" << true << "";
    QTest::newRow("percent signs") << QByteArray("100% %d %s.wav") << "tone" << true << "";
    // Said before FFmpeg runs, in the worker's own words.
    QTest::newRow("output name too long for the file system")
        << QByteArray(246, 'l') + ".wav" << "tone" << false
        << "the output's name is too long for this folder (258 bytes, at most 255)";
    // FFmpeg writes the output under a name 17 bytes longer first: shortened to fit.
    QTest::newRow("output name that fits only without the unfinished marker") << QByteArray(230, 'm') + ".wav"
                                                                              << "tone" << true << "";
    // Such a name cannot be held as text: it reaches FFmpeg changed, which then finds
    // no such file, and nothing else is written.
    QTest::newRow("name that is not valid UTF-8") << QByteArray("bad \xff\xfe name.wav") << "tone" << false
                                                  << "No such file or directory";
}

void TestFaultFiles::input()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, content);
    QFETCH(bool, success);
    QFETCH(QString, words);

    // The raw bytes are kept beside the decoded text because a name that is not valid UTF-8 does
    // not survive the way to QString and back. The test's own system calls use the raw form to
    // reach the right file.
    const QByteArray raw_path = QFile::encodeName(path("in")) + '/' + name;
    const QString input = QFile::decodeName(raw_path);
    QByteArray bytes;
    // These hold good sound, so the only reason left to fail is the missing file or the missing
    // permission.
    if (content == "tone" || content == "deleted" || content == "unreadable")
        bytes = tone;
    else if (content == "text")
        bytes = "Shopping list:\n- eggs\n- milk\n";
    else if (content == "random")
        bytes = random_bytes(64 * 1024, 20240611);
    if (content == "directory")
        QVERIFY(QDir().mkpath(input));
    else
        QVERIFY(write_raw_name(raw_path, bytes));
    // Permissions go only after the content is written.
    if (content == "unreadable") {
        meet_permissions_as_a_user();
        QVERIFY(::chmod(raw_path.constData(), 0) == 0);
    }

    // The output's name is 12 bytes longer than the input's stem. 246 letters give 258, over the
    // limit of 255, although the input's own 250 fit. 230 letters give 242, which fits, but 17
    // more for the unfinished name make 259, which does not until it is shortened.
    const QString output = output_path_for(input, path("out"), QStringLiteral("mp3"));
    const EncodingJob job = Job(QStringLiteral("mp3"), input, output).audio(QStringLiteral("mp3")).audio_only();
    // Removed only after the job was built, so the job still names a file that has gone.
    if (content == "deleted")
        QVERIFY(QFile::remove(input));

    // The batch is empty and the thread is never started: encode_file() runs here and returns once
    // the job is over.
    EncodingThread worker({});
    const Result result = worker.encode_file(job);

    // Made readable again first, or the comparison below could not read the file.
    if (content == "unreadable")
        QVERIFY(::chmod(raw_path.constData(), 0644) == 0);
    if (content != "deleted" && content != "directory")
        QCOMPARE(read_raw_name(raw_path), bytes);
    QStringList written;
    for (const QByteArray &entry : raw_entries(path("out")))
        written << QFile::decodeName(entry);
    // Shows that nothing was written beside the input and that its name is unchanged, compared as
    // bytes so that invalid UTF-8 counts too.
    QCOMPARE(raw_entries(path("in")), content == "deleted" ? QList<QByteArray>() : QList<QByteArray>{name});
    ::unlink(raw_path.constData());
    if (success) {
        QCOMPARE(result, Result(true, "Success"));
        // Exactly one file under the final name: an unfinished file left beside it would fail
        // this.
        QCOMPARE(written, QStringList{QFileInfo(output).fileName()});
        // Looks into the file, since its extension alone does not prove that it holds MP3.
        QCOMPARE(fault::audio_codec_of(output), QStringLiteral("mp3"));
    } else {
        QCOMPARE(result.first, false);
        // This message comes before FFmpeg runs and has no prefix, so it is compared whole; every
        // other failure must start with the prefix.
        if (words.startsWith(QLatin1String("the output's name")))
            QCOMPARE(result.second, words);
        else
            QVERIFY2(result.second.startsWith(ffmpeg_error), qPrintable(result.second));
        QVERIFY2(result.second.contains(words), qPrintable(result.second));
        QVERIFY(result.second.size() <= longest_message);
        QVERIFY2(written.isEmpty(), qPrintable(written.join(", ")));
    }
}

void TestFaultFiles::output_data()
{
    // A keyword that output() turns into a state of the destination. There is no success column,
    // as each of these rows must fail.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("words");

    QTest::newRow("read-only file system") << "read-only mount" << "Read-only file system";
    QTest::newRow("directory without write permission") << "no write permission" << "Permission denied";
    QTest::newRow("directory vanished after it was chosen") << "vanished" << "No such file or directory";
    QTest::newRow("a file where the directory was") << "file" << "Not a directory";
    QTest::newRow("full disk") << "full" << "No space left on device";
    QTest::newRow("full disk, as FFmpeg reports it") << "full stand-in" << "No space left on device";
}

void TestFaultFiles::output()
{
    QFETCH(QString, fault);
    QFETCH(QString, words);

    // Three seconds of sound: far more than the full disk's 64 KiB as PCM.
    const QString input = path("in/take one.wav");
    QVERIFY(support::make_tone(input, 3.0));
    const QByteArray input_bytes = support::read_file(input);
    const QString out_dir = path("out/chosen dir");
    QVERIFY(QDir().mkpath(out_dir));

    // Stays null in rows without a mount; only the read-only branch below uses it again, and that
    // row has set it. Declared out here so that the object lives until the test ends.
    std::unique_ptr<fault::SmallFileSystem> fs;
    if (fault == "read-only mount" || fault == "full") {
        fs = std::make_unique<fault::SmallFileSystem>(out_dir, "size=64k");
        if (!fs->mounted())
            QSKIP(qPrintable("cannot mount a tmpfs here (" + fs->why_not() + "); the stand-in row covers a full disk"));
    }
    // Written after the mount, which would otherwise hide it, and before the directory becomes
    // read-only, when it could no longer be created. Two rows go without it because they remove
    // the directory.
    const QString neighbour = QDir(out_dir).filePath("keep me.txt");
    if (fault != "vanished" && fault != "file")
        QVERIFY(support::write_file(neighbour, "not FFmpeg's to touch"));

    if (fault == "read-only mount") {
        QVERIFY(fs->make_read_only());
    } else if (fault == "no write permission") {
        meet_permissions_as_a_user();
        // Read and execute for all, 0555: the directory can still be entered and listed, but no
        // file can be created in it.
        QVERIFY(QFile::setPermissions(out_dir, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    } else if (fault == "vanished") {
        QVERIFY(QDir(out_dir).removeRecursively());
    } else if (fault == "file") {
        // The same path now names a plain file, so a path that goes through it fails with "Not a
        // directory".
        QVERIFY(QDir(out_dir).removeRecursively());
        QVERIFY(support::write_file(out_dir, "a file now"));
    }

    const QString output = output_path_for(input, out_dir, QStringLiteral("wav"));
    QString report;
    if (fault == "full stand-in") {
        // The message is expected back whole, so this text, with the output's path in it twice,
        // has to stay within the 500 characters a message may hold.
        report = "Output #0, wav, to '" + output + "':\n"
                 "av_interleaved_write_frame(): No space left on device\n"
                 "Error writing trailer of " + output + ": No space left on device\n"
                 "Conversion failed!\n";
        QVERIFY(QDir().mkpath(path("bin")));
        // The script prints a file instead of holding the text itself, so the quotes and spaces in
        // the report need no shell escaping.
        QVERIFY(support::write_file(path("bin/report.txt"), report.toUtf8()));
        QVERIFY(fault::write_script(path("bin/ffmpeg"), "#!/bin/sh\ncat \"${0%/*}/report.txt\" >&2\nexit 1\n"));
        qputenv("PATH", QFile::encodeName(path("bin")) + ':' + saved_path);
    }

    const EncodingJob job =
        Job(QStringLiteral("wav"), input, output).audio(QStringLiteral("pcm_s16le")).audio_only();
    EncodingThread worker({});
    const Result result = worker.encode_file(job);

    QCOMPARE(result.first, false);
    if (!report.isEmpty())
        QCOMPARE(result.second, ffmpeg_error + report);
    QVERIFY2(result.second.startsWith(ffmpeg_error), qPrintable(result.second));
    QVERIFY2(result.second.contains(words), qPrintable(result.second));
    QVERIFY(result.second.size() <= longest_message);
    QCOMPARE(support::read_file(input), input_bytes);
    if (QFile::exists(neighbour))
        QCOMPARE(support::read_file(neighbour), QByteArray("not FFmpeg's to touch"));
    // The job must neither overwrite the file in its way nor replace it with a directory.
    if (fault == "file")
        QCOMPARE(support::read_file(out_dir), QByteArray("a file now"));
    // Never created, or (the full disk) half-written and then removed.
    QVERIFY(!QFile::exists(output));
}

QTEST_GUILESS_MAIN(TestFaultFiles)
#include "test_fault_files.moc"
