// SPDX-License-Identifier: GPL-3.0-or-later
// The worker against an FFmpeg child that misbehaves: it ignores polite termination,
// stops itself, closes its error output and lives on, leaves a process behind that
// holds its pipes, writes endlessly without a line end, or writes bytes that are not
// text. Every job still ends, with the right message, and its child is gone.
#include "engine/worker/encoding_thread.h"
#include "fault_support.h"
#include "tests/support/stand_in.h"
#include "tests/engine/batch_recorder.h"
#include "tests/engine/job_builder.h"
#include "tests/support/processes.h"

#include <QtTest>

using namespace std::chrono_literals;

// Runs a real EncodingThread on one job whose ffmpeg is a shell script written for the row, then
// checks the events, the final message and that the script's process is gone. init() makes a fresh
// directory and puts its bin first on PATH, and the test writes the script there. The script and
// the test meet through pid files in that directory: one named after the input for the child
// itself, and left.pid for a process that outlives it. cleanup() reads the latter, so it must run
// before the directory is removed.
class TestFaultChild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void misbehaving_child_data();
    void misbehaving_child();

private:
    QString path(const QString &name) const { return dir->filePath(name); }

    QByteArray saved_path;
    std::unique_ptr<QTemporaryDir> dir;
};

void TestFaultChild::initTestCase()
{
    // Read once, before a row changes PATH: init() prepends to this value, so directories of
    // earlier rows do not pile up.
    saved_path = qgetenv("PATH");
}

void TestFaultChild::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(QDir().mkpath(path("bin")));
    qputenv("PATH", QFile::encodeName(path("bin")) + ':' + saved_path);
}

void TestFaultChild::cleanup()
{
    // A process a stand-in left behind on purpose.
    for (pid_t pid : fault::pids_in(path("left.pid")))
        ::kill(pid, SIGKILL);
    qputenv("PATH", saved_path);
    dir.reset();
}

void TestFaultChild::misbehaving_child_data()
{
    // body: the stand-in's shell code, run after it has written its pid to $2.pid;
    // cancel: whether the job is cancelled once the child runs (else it is left to
    // end or to reach the time limit of 400 ms).
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("message");

    const QString timed_out = QStringLiteral("Encoding timed out (over 1 hour)");
    const QString cancelled = QStringLiteral("Cancelled by user");
    const QString e = QStringLiteral("FFmpeg error: ");
    // Ignored signals stay ignored across exec, so the sleep that replaces the shell is deaf too.
    // SIGKILL cannot be ignored and still ends it.
    const QByteArray deaf = "trap '' TERM INT HUP QUIT\n";

    QTest::newRow("ignores polite termination, past the time limit")
        << deaf + "echo 'frame=  1' >&2\nexec sleep 60\n" << false << timed_out;
    QTest::newRow("ignores polite termination, cancelled") << deaf + "exec sleep 60\n" << true << cancelled;
    // A stopped process does not act on SIGTERM until it is continued, but SIGKILL ends it even
    // while stopped.
    QTest::newRow("stops itself, past the time limit") << QByteArray("kill -STOP $$\n") << false << timed_out;
    QTest::newRow("stops itself, cancelled") << QByteArray("kill -STOP $$\n") << true << cancelled;
    // The error pipe reaches its end while the process lives, so the end of output must not be
    // taken for the end of the child.
    QTest::newRow("closes its error output and lives on")
        << QByteArray("echo 'last words' >&2\nexec 2>&-\nexec sleep 60\n") << false << timed_out;
    QTest::newRow("hangs after half a line")
        << QByteArray("printf 'frame=  42 fps=0.0 q=-1.0 size=       0kB' >&2\nexec sleep 60\n") << false
        << timed_out;
    QTest::newRow("writes endlessly without a line end, past the time limit")
        << QByteArray("exec tr '\\000' x < /dev/zero >&2\n") << false << timed_out;
    QTest::newRow("writes endlessly without a line end, cancelled")
        << QByteArray("exec tr '\\000' x < /dev/zero >&2\n") << true << cancelled;
    QTest::newRow("crashes after half a line")
        << QByteArray("printf 'Assertion ptr failed at libavcodec/x.c:12' >&2\nulimit -c 0\nkill -ABRT $$\n")
        << false << e + "Assertion ptr failed at libavcodec/x.c:12";
    // The background sleep inherits the pipes and keeps them open for 60 s after the shell exits,
    // so waiting for their end would take too long. $0 is bin/ffmpeg, which makes the pid file
    // left.pid beside bin.
    QTest::newRow("exits while a process it started holds its pipes")
        << QByteArray("sleep 60 &\necho $! > \"${0%/*}/../left.pid\"\necho 'done' >&2\n: > \"$out\"\nexit 0\n") << false
        << QStringLiteral("Success");
    QTest::newRow("fails while a process it started holds its pipes")
        << QByteArray("sleep 60 &\necho $! > \"${0%/*}/../left.pid\"\necho 'broken' >&2\nexit 1\n") << false
        << e + "broken\n";
    // The length is given because the literal would otherwise end at the NUL: 6 for "before", 1
    // for the NUL, 5 for "after" and 1 for the line end make 13.
    QTest::newRow("NUL bytes do not cut the text")
        << QByteArray("printf 'before\\000after\\n' >&2\nexit 1\n") << false
        << e + QString::fromUtf8("before\0after\n", 13);
    // The octal escapes are single bytes that are not valid UTF-8 here; each one becomes one
    // U+FFFD, so the last three give three.
    QTest::newRow("text in another encoding")
        << QByteArray("printf 'caf\\351 cr\\350me: \\344\\366\\374\\n' >&2\nexit 1\n") << false
        << e + QStringLiteral("caf\ufffd cr\ufffdme: \ufffd\ufffd\ufffd\n");
    QTest::newRow("only binary garbage, no line end")
        << QByteArray("printf '\\377\\376\\375\\000\\001\\002' >&2\nexit 1\n") << false
        << e + QString::fromUtf8("\xff\xfe\xfd\0\1\2", 6);
}

void TestFaultChild::misbehaving_child()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, cancel);
    QFETCH(QString, message);

    // The test later reads the input's path plus ".pid", so the input has to be ffmpeg's second
    // argument. The empty loop leaves the last argument, the output, in $out for the body.
    QVERIFY(fault::write_script(path("bin/ffmpeg"), "#!/bin/sh\necho $$ > \"$2.pid\"\nfor out in \"$@\"; do :; done\n" + body));
    QVERIFY(stand_in::install_ffprobe(path("bin")));
    const QString input = path("clip.wav");
    const EncodingJob job = Job(QStringLiteral("mp3"), input, path("clip_encoded.mp3"))
                                .audio(QStringLiteral("mp3"))
                                .audio_only();
    EncodingThread worker({job});
    worker.set_time_limit(400ms);
    // Attached before start(), or the first events could be missed.
    BatchRecorder recorder(worker);
    worker.start();
    if (cancel) {
        // The pid file shows that the script is running, so the cancel meets a live child and not
        // a job still starting.
        QTRY_VERIFY_WITH_TIMEOUT(!fault::pids_in(input + ".pid").isEmpty(), 10000);
        worker.cancel();
    }
    // Well below the 60 s of the sleeps: a worker that just waited for them to end would fail
    // here.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 20000);
    QVERIFY(worker.wait(5000));

    QCOMPARE(recorder.events, QStringList({"started 1/1 clip.wav",
                                           "complete clip_encoded.mp3 " + QString(message == "Success" ? "true" : "false")
                                               + " 1 " + message,
                                           "all_complete", "finished"}));
    // The rows use exec, so this pid also names the sleep or tr that took the shell's place. The
    // size check guards first(), which needs a non-empty list.
    const QList<pid_t> child = fault::pids_in(input + ".pid");
    QCOMPARE(child.size(), 1);
    QVERIFY(support::process_gone(child.first()));
}

QTEST_GUILESS_MAIN(TestFaultChild)
#include "test_fault_child.moc"
