// SPDX-License-Identifier: GPL-3.0-or-later
// The window closed at random moments of a batch, in a process of its own (the
// window driver): before the first job, while a child runs, between jobs, after the
// end. The process must exit normally with code 0, having waited for the batch's end,
// and leave no child running. The seed is printed; TARNWHISTLE_TEST_SEED repeats a run.
#include "fault_support.h"
#include "tests/support/stand_in.h"
#include "tests/support/processes.h"

#include <QtTest>

#include <random>

namespace {

// Appends its pid to "pids" beside its input and sleeps a little.
const char standin[] = "#!/bin/sh\n"
                       "echo $$ >> \"${2%/*}/pids\"\n"
                       "exec sleep 0.05\n";

struct Run {
    int close_after_ms = 0;
    QString dir;
    std::unique_ptr<QProcess> process;
};

} // namespace

class TestWindowClose : public QObject
{
    Q_OBJECT

private slots:
    void close_at_random_moments();
};

void TestWindowClose::close_at_random_moments()
{
    const uint seed = fault::test_seed();
    std::mt19937 random(seed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath("bin")));
    QVERIFY(fault::write_script(dir.filePath("bin/ffmpeg"), standin));
    QVERIFY(stand_in::install_ffprobe(dir.filePath("bin")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", dir.filePath("bin") + ':' + environment.value("PATH"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");

    // Runs go a few at a time; three files of 50 ms each, closed anywhere from at
    // once to well after the end.
    constexpr int runs = 24;
    constexpr int at_once = 4;
    for (int first = 0; first < runs; first += at_once) {
        std::vector<Run> group;
        for (int number = first; number < first + at_once; ++number) {
            Run run;
            run.close_after_ms = std::uniform_int_distribution<int>(0, 450)(random);
            run.dir = dir.filePath(QStringLiteral("run%1").arg(number));
            QVERIFY(QDir().mkpath(run.dir));
            QStringList args{"close", QString::number(run.close_after_ms)};
            for (const char *name : {"one.wav", "two.wav", "three.wav"})
                args << QDir(run.dir).filePath(name);
            run.process = std::make_unique<QProcess>();
            run.process->setProcessEnvironment(environment);
            run.process->setStandardInputFile(QProcess::nullDevice());
            run.process->start(QStringLiteral(WINDOW_DRIVER), args);
            group.push_back(std::move(run));
        }
        for (Run &run : group) {
            const QString what = QStringLiteral("seed %1, closed after %2 ms").arg(seed).arg(run.close_after_ms);
            const bool ended = run.process->waitForFinished(60000);
            const QString out = QString::fromUtf8(run.process->readAllStandardOutput());
            const QString err = QString::fromUtf8(run.process->readAllStandardError());
            const QString detail = what + "\n" + out + err;
            if (!ended)
                run.process->kill();
            QVERIFY2(ended, qPrintable("the process did not end; " + detail));
            QVERIFY2(run.process->exitStatus() == QProcess::NormalExit, qPrintable("it crashed; " + detail));
            QVERIFY2(run.process->exitCode() == 0, qPrintable(QStringLiteral("exit code %1; ").arg(run.process->exitCode()) + detail));
            // The window went only once the batch had ended.
            QVERIFY2(out.startsWith("status: Encoding complete!\n"), qPrintable(detail));
            const QString boxes = out.section(QLatin1Char('\n'), 1, 1);
            // Closed while the batch ran, it was asked first whether to stop ("Tarnwhistle").
            const QStringList allowed{"boxes: ", "boxes: Complete", "boxes: Tarnwhistle", "boxes: Tarnwhistle,Complete"};
            QVERIFY2(allowed.contains(boxes), qPrintable(detail));
            for (pid_t pid : fault::pids_in(QDir(run.dir).filePath("pids")))
                QVERIFY2(support::process_ended(pid), qPrintable(QStringLiteral("child %1 left running; ").arg(pid) + detail));
        }
    }
}

QTEST_GUILESS_MAIN(TestWindowClose)
#include "test_window_close.moc"
