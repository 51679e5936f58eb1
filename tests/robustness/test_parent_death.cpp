// SPDX-License-Identifier: GPL-3.0-or-later
// The application dies while FFmpeg runs: killed with SIGKILL, or crashed. The real
// FFmpeg child must die with it instead of living on writing a file nobody wants.
// Two processes are put to the test: the window driver (the window and engine code
// in a test program) and the real tarnwhistle executable, which is told to start its
// batch by a toolkit plugin given with the toolkit's standard "-plugin" option.
// FFmpeg converts two hours of silence, so it is busy for far longer than the test
// waits. (A named pipe as input would hold it longer still, but the worker refuses to
// hand FFmpeg anything that is not a regular file.)
#include "fault_support.h"
#include "tests/support/processes.h"
#include "tests/support/test_media.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>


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
    const QString feed = dir.filePath("live feed.flac");
    QVERIFY(support::make_media(feed, support::lavfi("anullsrc=r=8000:cl=mono")
                                          + QStringList{"-t", "7200", "-c:a", "flac"}));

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

    // FFmpeg runs once the application has shown its splash screen for a few seconds.
    QList<qint64> children;
    QTRY_VERIFY_WITH_TIMEOUT(!(children = support::ffmpeg_children(app.processId())).isEmpty(), 30000);
    QCOMPARE(children.size(), 1);
    const qint64 ffmpeg = children.first();
    QVERIFY(!support::process_ended(ffmpeg));

    QVERIFY(::kill(pid_t(app.processId()), signal) == 0);
    QVERIFY(app.waitForFinished(10000));
    QCOMPARE(app.exitStatus(), QProcess::CrashExit);

    QTRY_VERIFY2_WITH_TIMEOUT(support::process_ended(ffmpeg), "FFmpeg outlived the application", 10000);
}

QTEST_GUILESS_MAIN(TestParentDeath)
#include "test_parent_death.moc"
