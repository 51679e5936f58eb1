// SPDX-License-Identifier: GPL-3.0-or-later
// The batch's plan without a child process: which jobs run and which are left out
// because they would overwrite a file of their batch (an input, an earlier job's
// output, through their unfinished file) or because their output is there already,
// with files told apart through parent references, links and letter case as the
// system tells them apart.
#include "engine/worker/batch_plan.h"
#include "engine/results/job_messages.h"
#include "engine/files/output_files.h"
#include "job_builder.h"

#include <QtTest>

namespace {

bool write_file(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class TestBatchPlan : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void jobs_that_would_overwrite_a_file_of_their_batch_data();
    void jobs_that_would_overwrite_a_file_of_their_batch();
    void outputs_there_already_data();
    void outputs_there_already();
    void missing_output_folders();
    void jobs_the_check_refused();

private:
    QString in(const QString &name) const { return dir->filePath(name); }
    // The decision for each job of the plan, in order, as the rows write it: "run",
    // or the message of a job left out.
    QStringList decisions(BatchPlan &plan, int count)
    {
        QStringList said;
        for (int i = 0; i < count; ++i) {
            const std::optional<JobResult> result = plan.decide(i);
            said << (result ? result->message : QStringLiteral("run"));
        }
        return said;
    }

    std::unique_ptr<QTemporaryDir> dir;
    QString saved_current;
};

void TestBatchPlan::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // Relative names are taken from the current folder, by the plan and by FFmpeg.
    saved_current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir->path()));
}

void TestBatchPlan::cleanup()
{
    QDir::setCurrent(saved_current);
    dir.reset();
}

void TestBatchPlan::jobs_that_would_overwrite_a_file_of_their_batch_data()
{
    // The batch's jobs as "input>output", relative to the test folder, where the
    // inputs, x_encoded.mp3, link.mp3 (a link to it) and linked/ (a link to the test
    // folder) exist; and each job's decision: "run", "input" (its output is an input),
    // "same <earlier input>" (an earlier job writes its output), or "unfinished" (its
    // unfinished file is a file of the batch).
    QTest::addColumn<QStringList>("jobs");
    QTest::addColumn<QStringList>("expected");

    const QStringList run_then_input{"input", "run"};
    QTest::newRow("output is an input, same spelling")
        << QStringList{"x.wav>x_encoded.mp3", "x_encoded.mp3>x_encoded_encoded.mp3"} << run_then_input;
    QTest::newRow("output is an input, output through a parent reference")
        << QStringList{"x.wav>sub/../x_encoded.mp3", "x_encoded.mp3>x_encoded_encoded.mp3"} << run_then_input;
    QTest::newRow("output is an input, input through a parent reference")
        << QStringList{"x.wav>x_encoded.mp3", "sub/../x_encoded.mp3>x_encoded_encoded.mp3"} << run_then_input;
#if defined(Q_OS_WIN)
    // Windows names are one file whatever their letter case and separators.
    QTest::newRow("output is an input, in other letter case")
        << QStringList{"x.wav>X_Encoded.MP3", "x_encoded.mp3>x_encoded_encoded.mp3"} << run_then_input;
    QTest::newRow("output is an input, input in other letter case")
        << QStringList{"x.wav>x_encoded.mp3", "X_ENCODED.mp3>x_encoded_encoded.mp3"} << run_then_input;
    QTest::newRow("output is an input, through backslashes")
        << QStringList{"x.wav>sub\\..\\x_encoded.mp3", "x_encoded.mp3>x_encoded_encoded.mp3"} << run_then_input;
#else
    QTest::newRow("output is an input, output through a symbolic link")
        << QStringList{"x.wav>link.mp3", "x_encoded.mp3>x_encoded_encoded.mp3"} << run_then_input;
    QTest::newRow("output is an input, input through a symbolic link")
        << QStringList{"x.wav>x_encoded.mp3", "link.mp3>x_encoded_encoded.mp3"} << run_then_input;
    QTest::newRow("output is an input, input through a linked directory")
        << QStringList{"x.wav>x_encoded.mp3", "linked/x_encoded.mp3>x_encoded_encoded.mp3"} << run_then_input;
#endif
    QTest::newRow("output is its own input") << QStringList{"x.wav>x.wav"} << QStringList{"input"};

    QTest::newRow("an input is another job's unfinished file")
        << QStringList{"a.wav>a_encoded.mp3", "a_encoded.tarnwhistle-part.mp3>b_encoded.mp3"}
        << QStringList{"unfinished", "run"};
    QTest::newRow("an input is its own job's unfinished file")
        << QStringList{"x.tarnwhistle-part.wav>x.wav"} << QStringList{"unfinished"};
    QTest::newRow("another job's output is the unfinished file")
        << QStringList{"a.wav>c.mp3", "b.wav>c.tarnwhistle-part.mp3"} << QStringList{"unfinished", "run"};
    QTest::newRow("a later job's output is the unfinished file")
        << QStringList{"b.wav>c.tarnwhistle-part.mp3", "a.wav>c.mp3"} << QStringList{"run", "unfinished"};
    QTest::newRow("outputs that only look alike")
        << QStringList{"a.wav>c.mp3", "b.wav>c.mp4", "d.wav>c_part.mp3"} << QStringList{"run", "run", "run"};

    QTest::newRow("one output from two folders")
        << QStringList{"media/tone.wav>out/tone_encoded.mp3", "media/other.wav>out/other_encoded.mp3",
                       "other/tone.flac>out/tone_encoded.mp3"}
        << QStringList{"run", "run", "same media/tone.wav"};
    QTest::newRow("the same input twice")
        << QStringList{"media/tone.wav>media/tone_encoded.mp3", "media/other.wav>media/other_encoded.mp3",
                       "media/tone.wav>media/tone_encoded.mp3"}
        << QStringList{"run", "run", "same media/tone.wav"};
    QTest::newRow("the same input written two ways")
        << QStringList{"./a/../tone.wav>./a/../tone_encoded.mp3", "media/other.wav>media/other_encoded.mp3",
                       "tone.wav>tone_encoded.mp3"}
        << QStringList{"run", "run", "same ./a/../tone.wav"};
#if !defined(Q_OS_WIN)
    QTest::newRow("the same input through a linked folder")
        << QStringList{"linked/media/tone.wav>linked/media/tone_encoded.mp3",
                       "media/other.wav>media/other_encoded.mp3", "media/tone.wav>media/tone_encoded.mp3"}
        << QStringList{"run", "run", "same linked/media/tone.wav"};
#endif
    QTest::newRow("the output folder written two ways")
        << QStringList{"media/tone.wav>out/tone_encoded.mp3", "media/other.wav>out/other_encoded.mp3",
                       "other/tone.flac>out/../out/./tone_encoded.mp3"}
        << QStringList{"run", "run", "same media/tone.wav"};
#if !defined(Q_OS_WIN)
    // Here letter case tells files apart, so each gets an output of its own.
    QTest::newRow("names in other letter case are other files")
        << QStringList{"a.wav>C.mp3", "b.wav>c.tarnwhistle-part.mp3", "Tone.wav>tone.mp3", "tone.wav>Tone.mp3"}
        << QStringList{"run", "run", "run", "run"};
    QTest::newRow("Tone.wav and tone.wav")
        << QStringList{"media/Tone.wav>media/Tone_encoded.mp3", "media/tone.wav>media/tone_encoded.mp3"}
        << QStringList{"run", "run"};
    QTest::newRow("folders that differ in case")
        << QStringList{"Media/tone.wav>Media/tone_encoded.mp3", "media/tone.wav>media/tone_encoded.mp3"}
        << QStringList{"run", "run"};
#endif
}

void TestBatchPlan::jobs_that_would_overwrite_a_file_of_their_batch()
{
    QFETCH(QStringList, jobs);
    QFETCH(QStringList, expected);
    for (const char *folder : {"sub", "a", "media", "Media", "other", "out"})
        QVERIFY(QDir().mkpath(in(folder)));
    QVERIFY(write_file(in("x_encoded.mp3"), "precious"));
#if !defined(Q_OS_WIN)
    QVERIFY(QFile::link(in("x_encoded.mp3"), in("link.mp3")));
    QVERIFY(QFile::link(dir->path(), in("linked")));
#endif
    QList<EncodingJob> batch;
    for (const QString &paths : jobs) {
        const QString input = paths.section(QLatin1Char('>'), 0, 0);
        if (!QFileInfo::exists(input))
            QVERIFY(write_file(input, "sound"));
        batch << Job(QStringLiteral("mp3"), input, paths.section(QLatin1Char('>'), 1)).audio_only();
    }

    QStringList messages;
    for (const QString &decision : expected) {
        if (decision == "run")
            messages << decision;
        else if (decision == "input")
            messages << job_messages::overwrites_input();
        else if (decision.startsWith("same "))
            messages << job_messages::same_output(decision.mid(5));
        else
            messages << job_messages::unfinished_name_taken(
                QFileInfo(unfinished_path(batch.at(int(messages.size())).output_file)).fileName());
    }
    BatchPlan plan(batch, false);
    QCOMPARE(decisions(plan, int(batch.size())), messages);
    QCOMPARE(QFile(in("x_encoded.mp3")).size(), qint64(8));
}

void TestBatchPlan::outputs_there_already_data()
{
    // Which outputs exist before the batch of a.wav, b.wav and c.wav (b's as a folder
    // when so named, "part" its unfinished file), whether the batch skips files
    // already converted, and the jobs that then run.
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<QStringList>("run");
    QTest::newRow("off: every file again") << QStringList{"a", "c"} << false << QStringList{"a", "b", "c"};
    QTest::newRow("on: only the missing") << QStringList{"a", "c"} << true << QStringList{"b"};
    QTest::newRow("on, none there") << QStringList{} << true << QStringList{"a", "b", "c"};
    QTest::newRow("on, a killed run's file is no result") << QStringList{"a", "b part"} << true
                                                          << QStringList{"b", "c"};
    QTest::newRow("on, a folder of that name is no result") << QStringList{"b folder"} << true
                                                            << QStringList{"a", "b", "c"};
    QTest::newRow("on, an older output beside an interrupted run's file is converted again")
        << QStringList{"a", "b", "b part", "c"} << true << QStringList{"b"};
}

void TestBatchPlan::outputs_there_already()
{
    QFETCH(QStringList, existing);
    QFETCH(bool, skip);
    QFETCH(QStringList, run);
    QList<EncodingJob> batch;
    for (const char *name : {"a", "b", "c"}) {
        QVERIFY(write_file(in(QString::fromLatin1(name) + ".wav"), "wave"));
        batch << mp3_job(in(QString::fromLatin1(name) + ".wav"));
    }
    for (const QString &which : existing) {
        const EncodingJob &one = batch.at(which.at(0).toLatin1() - 'a');
        if (which.endsWith(" part"))
            QVERIFY(write_file(unfinished_path(one.output_file), "half"));
        else if (which.endsWith(" folder"))
            QVERIFY(QDir().mkpath(one.output_file));
        else
            QVERIFY(write_file(one.output_file, "an earlier result"));
    }
    QStringList expected;
    for (const char *name : {"a", "b", "c"})
        expected << (run.contains(name) ? QStringLiteral("run") : job_messages::already_converted());
    BatchPlan plan(batch, skip);
    QCOMPARE(decisions(plan, int(batch.size())), expected);
}

void TestBatchPlan::missing_output_folders()
{
    // One folder that can be made again, one that cannot (a file stands where its
    // parent would be); the jobs that write into the second fail without running.
    QVERIFY(write_file(in("a.wav"), "wave"));
    QVERIFY(write_file(in("b.wav"), "wave"));
    QVERIFY(write_file(in("blocked"), "a file, not a folder"));
    const QList<EncodingJob> batch{mp3_job(in("a.wav"), in("gone/again")), mp3_job(in("b.wav"), in("blocked/out")),
                                   mp3_job(in("a.wav"), in("blocked/out/../out"))};
    BatchPlan plan(batch, false);
    QStringList failed;
    QString reason;
    const auto report = [&](const QString &folder, const QString &why) {
        failed << folder;
        reason = why;
    };
    // Nothing is made before a job's output is about to be written.
    QCOMPARE(decisions(plan, int(batch.size())), (QStringList{"run", "run", "run"}));
    QVERIFY(!QFileInfo::exists(in("gone")));
    QStringList made;
    for (int index = 0; index < batch.size(); ++index) {
        const std::optional<JobResult> end = plan.make_output_folder(index, report);
        made << (end ? end->message : QStringLiteral("run"));
    }
    // Said once, for the first job that writes there.
    QCOMPARE(failed, QStringList{QDir::toNativeSeparators(in("blocked/out"))});
    QVERIFY(!reason.isEmpty());
    QVERIFY(QFileInfo(in("gone/again")).isDir());
    QCOMPARE(made, (QStringList{"run", job_messages::output_folder(reason), job_messages::output_folder(reason)}));
}

void TestBatchPlan::jobs_the_check_refused()
{
    // Not run, with the check's reason; and a job not run claims no output, so the next
    // job that writes it runs.
    QVERIFY(write_file(in("a.wav"), "wave"));
    QVERIFY(write_file(in("b.wav"), "wave"));
    const QList<EncodingJob> batch{mp3_job(in("a.wav"), in("out")), mp3_job(in("a.wav"), in("out")),
                                   mp3_job(in("b.wav"), in("out"))};
    BatchPlan plan(batch, false, {{0, OutputProblem::Kind::name_refused, QStringLiteral("the name is refused")}});
    QCOMPARE(decisions(plan, int(batch.size())), (QStringList{"Skipped: the name is refused", "run", "run"}));
    BatchPlan again(batch, false, {{0, OutputProblem::Kind::name_refused, QStringLiteral("the name is refused")}});
    QCOMPARE(again.decide(0)->kind, JobKind::not_run);
    QCOMPARE(again.decide(0)->cause, QStringLiteral("the name is refused"));
}

QTEST_GUILESS_MAIN(TestBatchPlan)
#include "test_batch_plan.moc"
