// SPDX-License-Identifier: GPL-3.0-or-later
// Where FFmpeg is found: on Windows beside the program first, then on PATH; elsewhere
// on PATH only. The worker runs the program found, and the window's start-up line
// says when there is none (on Windows naming the folder to put ffmpeg.exe in).
#include "engine/worker/encoding_thread.h"
#include "engine/ffmpeg/program_lookup.h"
#include "tests/engine/job_builder.h"
#include "tests/support/stand_in.h"
#include "ui/window/encoder_window.h"

#include <QPlainTextEdit>
#include <QtTest>

class TestProgramLookup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void where_ffmpeg_is_found_data();
    void where_ffmpeg_is_found();

private:
    QString beside_program() const
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath(stand_in::program_name());
    }

    QByteArray saved_path;
    std::unique_ptr<QTemporaryDir> dir;
};

void TestProgramLookup::init()
{
    saved_path = qgetenv("PATH");
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

// QtTest calls this after a failed check too, so a row that stops halfway still leaves nothing
// beside the program for the next row to find.
void TestProgramLookup::cleanup()
{
    QFile::remove(beside_program());
    QFile::remove(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("stand-in.txt")));
    qputenv("PATH", saved_path);
    dir.reset();
}

void TestProgramLookup::where_ffmpeg_is_found_data()
{
    QTest::addColumn<bool>("beside");
    QTest::addColumn<bool>("on_path");
    // "beside", "path" or "none".
    QTest::addColumn<QString>("found");

#if defined(Q_OS_WIN)
    const QString beside_wins = QStringLiteral("beside");
    const QString beside_alone = QStringLiteral("beside");
#else
    // A copy beside the program is ignored here: with both present the one on PATH is expected,
    // and with only that copy the lookup comes back empty.
    const QString beside_wins = QStringLiteral("path");
    const QString beside_alone = QStringLiteral("none");
#endif
    QTest::newRow("beside the program and on PATH") << true << true << beside_wins;
    QTest::newRow("only beside the program") << true << false << beside_alone;
    QTest::newRow("only on PATH") << false << true << "path";
    QTest::newRow("nowhere") << false << false << "none";
}

void TestProgramLookup::where_ffmpeg_is_found()
{
    QFETCH(bool, beside);
    QFETCH(bool, on_path);
    QFETCH(QString, found);

    const QString app_dir = QCoreApplication::applicationDirPath();
    const QString path_dir = dir->filePath(QStringLiteral("on path"));
    const QString empty_dir = dir->filePath(QStringLiteral("empty"));
    QVERIFY(QDir().mkpath(empty_dir));
    // Only the folders of this case on PATH, none with an FFmpeg the machine may have.
    if (on_path) {
        QVERIFY(stand_in::install(path_dir, QFile::encodeName(QDir::toNativeSeparators(empty_dir))));
        QVERIFY(stand_in::set_orders(path_dir, QStringLiteral("log {dir}/ran.log\n")));
    } else {
        QVERIFY(qputenv("PATH", QFile::encodeName(QDir::toNativeSeparators(empty_dir))));
    }
    if (beside) {
        // QFile::copy does not overwrite, so this fails if an earlier copy is still there.
        QVERIFY(QFile::copy(stand_in::built_program(), beside_program()));
        QVERIFY(stand_in::set_orders(app_dir, QStringLiteral("log {dir}/ran.log\n")));
    }
    const QString ran_beside = QDir(app_dir).filePath(QStringLiteral("ran.log"));
    const QString ran_on_path = QDir(path_dir).filePath(QStringLiteral("ran.log"));
    // This log lies outside the temporary folder, so one left by a run that stopped early would
    // pass for a run of this row.
    QFile::remove(ran_beside);

    const QString program = find_program(QStringLiteral("ffmpeg"));
    if (found == QLatin1String("none"))
        QCOMPARE(program, QString());
    else
        QCOMPARE(QFileInfo(program),
                 QFileInfo(found == QLatin1String("beside") ? beside_program()
                                                            : QDir(path_dir).filePath(stand_in::program_name())));

    // The worker runs the program found.
    const EncodingJob job = mp3_job(dir->filePath(QStringLiteral("a.wav")));
    EncodingThread worker({});
    // Called directly, without start(), so the job runs in the test's own thread and the result is
    // there on return.
    const QPair<bool, QString> result = worker.encode_file(job);
    if (found == QLatin1String("none")) {
        QCOMPARE(result, qMakePair(false, QStringLiteral("FFmpeg not found. Please install FFmpeg and add it to PATH.")));
    } else {
        QCOMPARE(result, qMakePair(true, QStringLiteral("Success")));
    }
    // Both logs are checked, so the wrong program running fails as well: for "beside", ran.log
    // must exist in the program's folder and be absent from the PATH folder.
    QCOMPARE(QFile::exists(ran_beside), found == QLatin1String("beside"));
    QCOMPARE(QFile::exists(ran_on_path), found == QLatin1String("path"));
    QFile::remove(ran_beside);

    // The window's line at start-up.
    EncoderWindow window;
    // Read straight after construction with no event loop in between, so the line must already be
    // there when the constructor returns.
    const QString log = window.log_text->toPlainText();
    QCOMPARE(log.contains(QStringLiteral("FFmpeg was not found")), found == QLatin1String("none"));
#if defined(Q_OS_WIN)
    if (found == QLatin1String("none")) {
        QVERIFY2(log.contains(QStringLiteral("Put ffmpeg.exe in the folder of Tarnwhistle (")
                              + QDir::toNativeSeparators(app_dir) + QStringLiteral(")")),
                 qPrintable(log));
    }
#endif
}

QTEST_MAIN(TestProgramLookup)
#include "test_program_lookup.moc"
