// SPDX-License-Identifier: GPL-3.0-or-later
// The application dies while FFmpeg runs: killed with SIGKILL, or crashed. The real
// FFmpeg child must die with it instead of living on writing a file nobody wants.
// Two processes are put to the test: the window driver (the window and engine code
// in a test program) and the real tarnwhistle executable, which is told to start its
// batch by a toolkit plugin given with the toolkit's standard "-plugin" option.
// FFmpeg reads its input from a named pipe that the test feeds, so it is busy for as
// long as it lives; once it is gone, nobody reads the pipe any more.
#include "fault_support.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The header of a PCM WAV stream of unknown length: 16-bit mono at 44100 Hz.
QByteArray wav_stream_header()
{
    QByteArray h;
    auto u32 = [&h](quint32 v) { for (int i = 0; i < 4; ++i) h.append(char((v >> (8 * i)) & 0xff)); };
    auto u16 = [&h](quint16 v) { h.append(char(v & 0xff)).append(char(v >> 8)); };
    h.append("RIFF");
    u32(0xffffffffu);
    h.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(44100 * 2);
    u16(2);
    u16(16);
    h.append("data");
    u32(0xffffffffu);
    return h;
}

} // namespace

class TestParentDeath : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ffmpeg_dies_with_the_application_data();
    void ffmpeg_dies_with_the_application();
};

void TestParentDeath::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("ffmpeg").isEmpty(), "ffmpeg is not installed");
    // A write to the pipe once its reader is gone must fail, not end this test.
    ::signal(SIGPIPE, SIG_IGN);
}

void TestParentDeath::ffmpeg_dies_with_the_application_data()
{
    QTest::addColumn<bool>("real_executable");
    QTest::addColumn<int>("signal");
    QTest::newRow("window driver killed") << false << SIGKILL;
    QTest::newRow("window driver crashed") << false << SIGSEGV;
    QTest::newRow("tarnwhistle killed") << true << SIGKILL;
    QTest::newRow("tarnwhistle crashed") << true << SIGSEGV;
}

void TestParentDeath::ffmpeg_dies_with_the_application()
{
    QFETCH(bool, real_executable);
    QFETCH(int, signal);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString feed = dir.filePath("live feed.wav");
    QVERIFY(::mkfifo(QFile::encodeName(feed).constData(), 0600) == 0);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess app;
    if (real_executable) {
        environment.insert("QT_PLUGIN_PATH", QStringLiteral(PLUGIN_DIR));
        app.setProgram(QStringLiteral(APPLICATION));
        app.setArguments({"-plugin", "tarnwhistle_batch_starter:" + feed});
    } else {
        app.setProgram(QStringLiteral(WINDOW_DRIVER));
        app.setArguments({"hold", feed});
    }
    app.setProcessEnvironment(environment);
    app.setStandardInputFile(QProcess::nullDevice());
    // No core file for the crash.
    app.setChildProcessModifier([] {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
    });
    app.start();
    QVERIFY(app.waitForStarted(10000));
    const auto stop_app = qScopeGuard([&] {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(10000);
        }
    });

    // FFmpeg has the pipe open once a writer can open it without blocking (the
    // application shows its splash screen for a few seconds first).
    int fd = -1;
    QTRY_VERIFY_WITH_TIMEOUT((fd = ::open(QFile::encodeName(feed).constData(), O_WRONLY | O_NONBLOCK)) >= 0, 30000);
    const auto close_fd = qScopeGuard([fd] { ::close(fd); });
    const QByteArray sound = wav_stream_header() + QByteArray(32000, '\0');
    QCOMPARE(::write(fd, sound.constData(), size_t(sound.size())), ssize_t(sound.size()));

    QList<pid_t> children;
    QTRY_VERIFY_WITH_TIMEOUT(!(children = fault::ffmpeg_children(pid_t(app.processId()))).isEmpty(), 10000);
    QCOMPARE(children.size(), 1);
    const pid_t ffmpeg = children.first();
    QVERIFY(!fault::process_ended(ffmpeg));

    QVERIFY(::kill(pid_t(app.processId()), signal) == 0);
    QVERIFY(app.waitForFinished(10000));
    QCOMPARE(app.exitStatus(), QProcess::CrashExit);

    QTRY_VERIFY2_WITH_TIMEOUT(fault::process_ended(ffmpeg), "FFmpeg outlived the application", 10000);
    // Nobody reads the pipe any more.
    const char more[512] = {};
    QCOMPARE(::write(fd, more, sizeof more), ssize_t(-1));
    QCOMPARE(errno, EPIPE);
}

QTEST_GUILESS_MAIN(TestParentDeath)
#include "test_parent_death.moc"
