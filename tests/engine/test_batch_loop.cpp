// SPDX-License-Identifier: GPL-3.0-or-later
// The batch loop against stand-in ffmpeg children that end at moments the test chooses:
// files that end at the same instant in several lanes are reported one by one, a job
// that keeps its streams runs again only for what FFmpeg refuses of its plan and plans
// from a probe of its own where the one handed over knows nothing, and a cancel that
// comes as a child meets a full disk ends the job without holding the batch. Runs on
// Linux and on Windows.
#include "engine/worker/encoding_thread.h"
#include "engine/probe/probe_result.h"
#include "batch_recorder.h"
#include "job_builder.h"
#include "tests/support/processes.h"
#include "tests/support/stand_in.h"

#include <QtTest>

#include <atomic>
#include <memory>

namespace {

bool write_file(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QStringList lines_of(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                          : QStringList();
}

// FFmpeg's statistics line at `seconds`, as an order's text.
QString statistics(int seconds)
{
    return QStringLiteral("size=      16kB time=00:00:%1.00 bitrate= 128.0kbits/s speed=10x    ")
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

} // namespace

class TestBatchLoop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { saved_path = qgetenv("PATH"); }
    void init();
    void cleanup();
    void files_ending_at_once_are_reported_one_by_one();
    void kept_streams_runs_data();
    void kept_streams_runs();
    void cancel_as_the_disk_fills_does_not_hold();

private:
    QString in(const QString &name) const { return dir->filePath(name); }
    // The inputs a.wav, b.wav, ... as jobs.
    QList<EncodingJob> batch(int count)
    {
        QList<EncodingJob> jobs;
        for (int i = 0; i < count; ++i) {
            const QString name = QString(QChar('a' + i)) + QStringLiteral(".wav");
            write_file(in(name), "wave");
            jobs << mp3_job(in(name));
        }
        return jobs;
    }
    void set_orders(const QString &orders) { QVERIFY(stand_in::set_orders(in("bin"), orders)); }
    qint64 pid_of(const QString &name) const { return stand_in::pid_in(in(name) + ".pid"); }

    QByteArray saved_path;
    std::unique_ptr<QTemporaryDir> dir;
};

void TestBatchLoop::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(stand_in::install(in("bin"), saved_path));
}

void TestBatchLoop::cleanup()
{
    qputenv("PATH", saved_path);
    dir.reset();
}

void TestBatchLoop::files_ending_at_once_are_reported_one_by_one()
{
    // Five children, one per lane, wait for one file and then fail at once, each with
    // words of its own, so that each job_complete can be told from the others.
    constexpr int count = 5;
    const QList<EncodingJob> jobs = batch(count);
    QVERIFY(write_file(in("bin/gate.script"), "wait 60 " + stand_in::escaped(in("go").toUtf8()).toUtf8() + '\n'));
    set_orders(QStringLiteral("pid {input}.pid\nscript gate.script\n"
                              "stderr {input}: Invalid data found when processing input\\n\nexit 1\n"));
    QStringList pid_files;
    for (const EncodingJob &job : jobs)
        pid_files << job.input_file + ".pid";
    const auto all_ended = [pid_files] {
        for (const QString &file : pid_files) {
            if (!support::process_gone(stand_in::pid_in(file)))
                return false;
        }
        return true;
    };

    // On the lanes' threads, as they report: how many files are between their
    // job_finished and their job_complete. The first file to report stays there until
    // every other child has ended, and then a while longer: a lane that reported
    // meanwhile would come in between its two reports (report() emitting without its
    // mutex).
    std::atomic<int> reporting{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> first_seen{false};
    EncodingThread worker(jobs);
    worker.set_files_at_once(count);
    BatchRecorder recorder(worker);
    recorder.several_at_once = true;
    connect(
        &worker, &EncodingThread::job_finished, &worker,
        [&](int) {
            if (++reporting > 1)
                overlapped = true;
            if (first_seen.exchange(true))
                return;
            const QDeadlineTimer others(20000);
            while (!all_ended() && !others.hasExpired())
                QThread::msleep(5);
            const QDeadlineTimer a_while(1000);
            while (!overlapped && !a_while.hasExpired())
                QThread::msleep(5);
        },
        Qt::DirectConnection);
    connect(
        &worker, &EncodingThread::job_complete, &worker, [&] { --reporting; }, Qt::DirectConnection);
    worker.start();
    // Every child runs, waiting: let them all go at once.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return std::all_of(pid_files.cbegin(), pid_files.cend(),
                               [](const QString &file) { return stand_in::pid_in(file) > 0; });
        },
        20000));
    QVERIFY(write_file(in("go"), QByteArray()));
    QVERIFY(QTest::qWaitFor([&] { return recorder.done; }, 60000));

    QVERIFY2(!overlapped, qPrintable(recorder.events.join(" | ")));
    // Each job_complete right after its own job_finished, counted 1, 2, 3 ... as they
    // arrive.
    const QStringList completes = recorder.events.filter(QRegularExpression("^(untyped )?complete "));
    QCOMPARE(completes.size(), count);
    for (int i = 0; i < count; ++i) {
        QVERIFY2(completes.at(i).startsWith(QLatin1String("complete ")), qPrintable(completes.at(i)));
        QCOMPARE(completes.at(i).section(QLatin1Char(' '), 3, 3), QString::number(i + 1));
    }
    QList<int> positions = recorder.positions;
    std::sort(positions.begin(), positions.end());
    QCOMPARE(positions, (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(recorder.kinds, QList<JobKind>(count, JobKind::failed));
}

void TestBatchLoop::kept_streams_runs_data()
{
    // The probe handed over for a job that keeps its streams ("media": one audio
    // stream, "unknown", or none), what the stand-in says on every run (FFmpeg's words
    // on standard error, exit 1; nothing: a success), how many times FFmpeg runs, and
    // whether ffprobe is asked about the input at its turn.
    QTest::addColumn<QString>("handed_over");
    QTest::addColumn<QString>("error_text");
    QTest::addColumn<int>("runs");
    QTest::addColumn<bool>("probed");
    QTest::addColumn<JobKind>("kind");

    QTest::newRow("a probe handed over makes the plan") << "media" << QString() << 1 << false << JobKind::converted;
    // Fails where the plan is made from the unknown probe, or where that probe is
    // taken for what the file is at its turn.
    QTest::newRow("a probe of kind unknown handed over: probed again at its turn")
        << "unknown" << QString() << 1 << true << JobKind::converted;
    QTest::newRow("no probe handed over: probed at its turn") << "none" << QString() << 1 << true << JobKind::converted;
    // A system error is no refusal of the plan: the loop that leaves out what FFmpeg
    // refuses must not run the file again for it.
    QTest::newRow("a system error: one run, no note")
        << "media" << "{input}: Permission denied" << 1 << false << JobKind::failed;
    // Nor for a full disk: one run, then the batch holds (and is cancelled here).
    QTest::newRow("a full disk: one run, then the hold")
        << "media" << "Error writing trailer of {input}.mp3: No space left on device" << 1 << false
        << JobKind::cancelled;
}

void TestBatchLoop::kept_streams_runs()
{
    QFETCH(QString, handed_over);
    QFETCH(QString, error_text);
    QFETCH(int, runs);
    QFETCH(bool, probed);
    QFETCH(JobKind, kind);

    EncodingJob job = batch(1).first();
    job.keep_streams = true;
    set_orders(QStringLiteral("log {dir}/runs.log\n")
               + (error_text.isEmpty() ? QString() : QStringLiteral("stderr %1\\n\nexit 1\n").arg(error_text)));
    // Every ffprobe run, the input's and the finished output's checks, by its file.
    QVERIFY(stand_in::set_ffprobe_orders(in("bin"), QStringLiteral("inputs {dir}/probed.log\n")));

    EncodingThread worker({job});
    if (handed_over != QLatin1String("none")) {
        ProbeResult probe;
        if (handed_over == QLatin1String("media")) {
            probe.kind = ProbeResult::Kind::media;
            MediaStream sound;
            sound.kind = MediaStream::Kind::audio;
            sound.codec = QStringLiteral("pcm_s16le");
            sound.index = 0;
            probe.streams = {sound};
        } else {
            probe.kind = ProbeResult::Kind::unknown;
            probe.reason = QStringLiteral("ffprobe took too long");
        }
        worker.set_probes({{job.input_file, probe}});
    }
    BatchRecorder recorder(worker);
    QStringList notes;
    connect(&worker, &EncodingThread::job_finished, &recorder.context,
            [&notes](int, const JobResult &result) { notes = result.notes; });
    worker.start();
    if (kind == JobKind::cancelled) {
        QVERIFY(QTest::qWaitFor([&] { return !recorder.holds.isEmpty(); }, 20000));
        QCOMPARE(recorder.holds.first().kind, BatchHold::Kind::disk_full);
        QCOMPARE(stand_in::runs_in(in("bin/runs.log")).size(), runs);
        worker.cancel();
    }
    QVERIFY(QTest::qWaitFor([&] { return recorder.done; }, 30000));

    QCOMPARE(recorder.kinds, QList<JobKind>{kind});
    const QList<QStringList> ran = stand_in::runs_in(in("bin/runs.log"));
    QCOMPARE(ran.size(), runs);
    // With the plan's argument list: the tags and chapters taken from the input.
    QVERIFY2(ran.first().contains(QLatin1String("-map_metadata")), qPrintable(ran.first().join(' ')));
    QStringList probes;
    for (const QString &line : lines_of(in("bin/probed.log")))
        probes << QFileInfo(line).fileName();
    QCOMPARE(probes.contains(QStringLiteral("a.wav")), probed);
    QCOMPARE(notes, QStringList());
}

void TestBatchLoop::cancel_as_the_disk_fills_does_not_hold()
{
    // a.wav reports 5 s, waits until that report has gone out, then reports 10 s and
    // finds the disk full in one breath and exits: its last report waits in the pacer
    // and goes out only after the child's end has been read. That report cancels the
    // batch, after the child has ended, before the full disk is acted on. A hold that
    // did not look at the cancel would hold the cancelled batch.
    const QList<EncodingJob> jobs = batch(2);
    const QString gate = in("a.wav.go");
    QVERIFY(write_file(in("a.wav.script"),
                       "after 0 " + stand_in::escaped(statistics(5).toUtf8() + '\r').toUtf8() + "\nwait 60 "
                           + stand_in::escaped(gate.toUtf8()).toUtf8() + "\nafter 0 "
                           + stand_in::escaped(statistics(10).toUtf8() + "\nError writing trailer of "
                                               + jobs.at(0).output_file.toUtf8() + ": No space left on device\n")
                                 .toUtf8()
                           + '\n'));
    set_orders(QStringLiteral("pid {input}.pid\n[a.wav]\nscript {input}.script\nexit 1\n"));

    // The end it is about comes from a race the test can only make likely: the last
    // report must leave the pacer after the child's end, not on the pacer's own timer.
    bool after_the_end = false;
    int attempt = 0;
    while (!after_the_end && ++attempt <= 3) {
        QFile::remove(gate);
        QFile::remove(in("a.wav.pid"));
        std::atomic<bool> ended_first{false};
        EncodingThread worker(jobs);
        BatchRecorder recorder(worker, BatchRecorder::with_progress);
        connect(
            &worker, &EncodingThread::job_progress, &worker,
            [&](int, qint64 position_ms) {
                if (position_ms == 5000) {
                    write_file(gate, QByteArray());
                } else if (position_ms == 10000) {
                    ended_first = support::process_gone(pid_of("a.wav"));
                    worker.cancel();
                }
            },
            Qt::DirectConnection);
        worker.start();
        QVERIFY(QTest::qWaitFor([&] { return recorder.done; }, 30000));
        QVERIFY2(recorder.holds.isEmpty(), qPrintable(recorder.events.join(" | ")));
        QCOMPARE(recorder.kinds, QList<JobKind>{JobKind::cancelled});
        QCOMPARE(recorder.events.filter("started ").size(), 1);
        QVERIFY(!worker.paused());
        QVERIFY(!QFile::exists(unfinished_path(jobs.at(0).output_file)));
        after_the_end = ended_first;
    }
    QVERIFY2(after_the_end, "the cancel never came after the child's end");
    if (attempt > 1)
        qInfo("the cancel came after the child's end at attempt %d", attempt);
}

QTEST_GUILESS_MAIN(TestBatchLoop)
#include "test_batch_loop.moc"
