// SPDX-License-Identifier: GPL-3.0-or-later
// A batch cut off mid-file, with the real FFmpeg: the application is killed (as by a
// crash or a power cut) or asked to end (SIGTERM, as at logout). No file under an
// output's name may then be anything but a complete result, an older output must
// survive byte for byte, and the same batch run again must finish the work and leave
// nothing else behind.
#include "fault_support.h"

#include "engine/files/output_files.h"
#include "tests/support/processes.h"
#include "tests/support/test_media.h"

#include <QtTest>

#include <csignal>

namespace {

qint64 duration_ms_of(const QString &file)
{
    QByteArray text;
    support::run_tool(QStringLiteral("ffprobe"),
                    {"-v", "error", "-show_entries", "format=duration", "-of", "default=noprint_wrappers=1:nokey=1", file},
                    &text);
    return qRound64(text.trimmed().toDouble() * 1000);
}


} // namespace

class TestInterruptedBatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cut_off_mid_file_data();
    void cut_off_mid_file();
    void terminated_after_the_batch();

private:
    QTemporaryDir sources;
    QString short_tone, long_tone;
};

void TestInterruptedBatch::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("ffmpeg").isEmpty(), "ffmpeg is not installed");
    QVERIFY(sources.isValid());
    short_tone = sources.filePath("first.wav");
    QVERIFY(support::make_tone(short_tone, 1));
    // Ten minutes of sound, small as FLAC: its conversion runs for seconds.
    long_tone = sources.filePath("long tone.flac");
    QVERIFY(support::make_tone(long_tone, 600));
}

void TestInterruptedBatch::cut_off_mid_file_data()
{
    // How the application ends mid-file; whether an older output of the long file is
    // there before; whether the batch is then run again with "Skip files already
    // converted".
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("older");
    QTest::addColumn<bool>("skip");
    QTest::newRow("killed, continued with skip") << SIGKILL << false << true;
    QTest::newRow("killed over an older output, run again") << SIGKILL << true << false;
    QTest::newRow("terminated, continued with skip") << SIGTERM << false << true;
    QTest::newRow("terminated over an older output, run again") << SIGTERM << true << false;
}

void TestInterruptedBatch::cut_off_mid_file()
{
    QFETCH(int, signal);
    QFETCH(bool, older);
    QFETCH(bool, skip);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath("first.wav");
    const QString film = dir.filePath("long tone.flac");
    QVERIFY(QFile::copy(short_tone, first));
    QVERIFY(QFile::copy(long_tone, film));
    const QString first_out = dir.filePath("first_encoded.mp3");
    const QString film_out = dir.filePath("long tone_encoded.mp3");
    const QByteArray older_bytes("an older good result of the long tone\n");
    if (older)
        QVERIFY(support::write_file(film_out, older_bytes));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The real executable where it matters that its own start-up handles the request to
    // end; the window driver, which replicates it with files of the test's choosing,
    // for the kill.
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setStandardInputFile(QProcess::nullDevice());
    app.setProgram(QStringLiteral(WINDOW_DRIVER));
    app.setArguments({"hold", first, film});
    if (signal == SIGTERM) {
        environment.insert("QT_PLUGIN_PATH", QStringLiteral(PLUGIN_DIR));
        app.setProcessEnvironment(environment);
        app.setProgram(QStringLiteral(APPLICATION));
        app.setArguments({"-plugin", "tarnwhistle_batch_starter:" + film});
    }
    app.start();
    QVERIFY(app.waitForStarted(10000));
    const auto stop_app = qScopeGuard([&] {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(10000);
        }
    });

    // Cut off once FFmpeg is well into the long file.
    const QString unfinished = unfinished_path(film_out);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(unfinished).size() > 0 || app.state() == QProcess::NotRunning, 60000);
    QVERIFY2(app.state() == QProcess::Running, "the application ended before it could be cut off");
    QList<qint64> children;
    QTRY_VERIFY_WITH_TIMEOUT(!(children = support::ffmpeg_children(app.processId())).isEmpty(), 10000);
    QVERIFY(::kill(pid_t(app.processId()), signal) == 0);
    QVERIFY(app.waitForFinished(30000));
    if (signal == SIGTERM) {
        // Asked to end, it stops the batch and ends normally, without asking anyone.
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY(!QFile::exists(unfinished));
    } else {
        QCOMPARE(app.exitStatus(), QProcess::CrashExit);
    }
    for (const qint64 child : children)
        QTRY_VERIFY2_WITH_TIMEOUT(support::process_ended(child), "FFmpeg outlived the application", 10000);

    // Nothing under the output's name but the older output, byte for byte.
    if (older)
        QCOMPARE(support::read_file(film_out), older_bytes);
    else
        QVERIFY(!QFile::exists(film_out));

    // The same batch again finishes the work.
    const QFileInfo first_before(first_out);
    QProcess again;
    again.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    QProcessEnvironment run_environment = QProcessEnvironment::systemEnvironment();
    run_environment.insert("QT_QPA_PLATFORM", "offscreen");
    again.setProcessEnvironment(run_environment);
    again.setStandardInputFile(QProcess::nullDevice());
    QStringList args{"run"};
    if (skip)
        args << "--skip";
    again.start(QStringLiteral(WINDOW_DRIVER), args << first << film);
    QVERIFY(again.waitForFinished(180000));
    const QString out = QString::fromUtf8(again.readAllStandardOutput());
    QVERIFY2(again.exitStatus() == QProcess::NormalExit && again.exitCode() == 0, qPrintable(out));
    QVERIFY2(QFileInfo(film_out).size() > older_bytes.size(), qPrintable(out));
    QCOMPARE(duration_ms_of(film_out) / 1000, qint64(600));
    QVERIFY(duration_ms_of(first_out) > 900);
    if (skip && signal == SIGKILL) {
        // The file converted before the kill was left as it was.
        QVERIFY2(out.contains("first_encoded.mp3: Skipped: its output file already exists"), qPrintable(out));
        QCOMPARE(QFileInfo(first_out).lastModified(), first_before.lastModified());
    }
    QCOMPARE(fault::entries(dir.path()),
             QStringList({"first.wav", "first_encoded.mp3", "long tone.flac", "long tone_encoded.mp3"}));
}

void TestInterruptedBatch::terminated_after_the_batch()
{
    // The real executable at the end of its batch (its last file converted, the
    // "Complete" box about to open or open): asked to end, it ends normally.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath("first.wav");
    QVERIFY(QFile::copy(short_tone, first));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_PLUGIN_PATH", QStringLiteral(PLUGIN_DIR));
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setStandardInputFile(QProcess::nullDevice());
    app.start(QStringLiteral(APPLICATION), {"-plugin", "tarnwhistle_batch_starter:" + first});
    QVERIFY(app.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath("first_encoded.mp3")), 60000);
    QVERIFY(::kill(pid_t(app.processId()), SIGTERM) == 0);
    if (!app.waitForFinished(30000)) {
        app.kill();
        app.waitForFinished(10000);
        QFAIL("the application did not end when asked to");
    }
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestInterruptedBatch)
#include "test_interrupted_batch.moc"
