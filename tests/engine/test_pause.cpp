// SPDX-License-Identifier: GPL-3.0-or-later
// Pause and resume of a batch, against a stand-in "ffmpeg" script and against the real
// FFmpeg: the child is stopped where it is (its state in /proc is 'T'), no next job
// starts while the batch is held, a resumed job finishes with the right output, the
// stall guard does not count held time, and a cancel or the worker's end while paused
// ends the batch at once and leaves no child behind, stopped or otherwise.
#include "engine/worker/encoding_thread.h"
#include "engine/files/output_files.h"
#include "batch_recorder.h"
#include "job_builder.h"
#include "tests/robustness/fault_support.h"
#include "tests/support/stand_in.h"
#include "tests/support/processes.h"
#include "tests/support/test_media.h"

#include <QtTest>

#include <unistd.h>

using namespace std::chrono_literals;
using support::process_gone;
using support::process_state;
using support::read_file;
using support::stopped_child;
using support::write_file;

namespace {

// Writes its pid to <input>.pid and appends its input to runs.log beside itself, prints
// a banner with an hour's Duration, then reports one more second of progress every
// tenth of a second until <input>.go exists (at most a minute), writes "encoded" to
// its output (the last argument) and succeeds; or, while <input>.full exists, says
// the disk is full and fails. Everything runs in the script's own process, so
// stopping that process stops the whole run.
const char standin_script[] = R"sh(#!/bin/sh
in=$2
for out in "$@"; do :; done
echo $$ > "$in.pid.tmp" && mv "$in.pid.tmp" "$in.pid"
printf '%s\n' "$in" >> "$(dirname "$0")/runs.log"
printf "Input #0, wav, from '%s':\n  Duration: 01:00:00.00, start: 0.000000, bitrate: 1411 kb/s\n" "$in" >&2
t=0
while [ ! -e "$in.go" ] && [ $t -lt 600 ]; do
  sleep 0.1
  t=$((t + 1))
  printf 'size=    1kB time=00:%02d:%02d.00 bitrate=1.0kbits/s speed=10x    \r' $((t / 60)) $((t % 60)) >&2
done
if [ -e "$in.full" ]; then
  printf 'Error writing trailer of %s: No space left on device\n' "$out" >&2
  exit 1
fi
echo encoded > "$out"
exit 0
)sh";

// The container's duration as ffprobe reports it, in milliseconds.
qint64 duration_ms_of(const QString &file)
{
    QByteArray text;
    support::run_tool(QStringLiteral("ffprobe"),
                    {"-v", "error", "-show_entries", "format=duration", "-of", "default=noprint_wrappers=1:nokey=1",
                     file},
                    &text);
    return qRound64(text.trimmed().toDouble() * 1000);
}

// The job_complete lines a recorder has seen.
QStringList completions(const BatchRecorder &recorder)
{
    return recorder.events.filter(QRegularExpression("^complete "));
}


} // namespace

class TestPause : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pause_holds_the_batch_data();
    void pause_holds_the_batch();
    void pause_and_resume_at_once();
    void held_time_does_not_count_toward_the_stall_guard();
    void full_disk_stops_every_other_child();
    void paused_batch_ends_at_once_data();
    void paused_batch_ends_at_once();
    void real_conversion_paused_data();
    void real_conversion_paused();
    void many_pauses_over_real_conversions();

private:
    QString in(const QString &name) const { return dir->filePath(name); }
    EncodingJob job(const QString &name) const { return mp3_job(in(name)); }
    bool ran(const QString &name) const { return QFile::exists(in(name) + ".pid"); }
    // Lets the stand-in's run for `name` finish.
    void go(const QString &name) { QVERIFY(write_file(in(name) + ".go", QByteArray())); }
    QString output_of(const QString &name) const { return job(name).output_file; }

    QByteArray saved_path;
    std::unique_ptr<QTemporaryDir> dir;
    QTemporaryDir media;
    QString long_tone, tone;
};

void TestPause::initTestCase()
{
    saved_path = qgetenv("PATH");
    QVERIFY2(!QStandardPaths::findExecutable("ffmpeg").isEmpty(), "ffmpeg is not installed");
    QVERIFY2(!QStandardPaths::findExecutable("ffprobe").isEmpty(), "ffprobe is not installed");
    QVERIFY(media.isValid());
    // Ten minutes of sound, small as FLAC: its conversion runs for seconds.
    long_tone = media.filePath("long tone.flac");
    QVERIFY(support::make_tone(long_tone, 600));
    tone = media.filePath("tone.wav");
    QVERIFY(support::make_tone(tone));
}

void TestPause::init()
{
    QVERIFY(EncodingThread::can_pause());
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(QDir().mkpath(in("bin")));
    QVERIFY(fault::write_script(in("bin/ffmpeg"), standin_script));
    QVERIFY(stand_in::install_ffprobe(in("bin")));
    qputenv("PATH", QFile::encodeName(in("bin")) + ':' + saved_path);
}

void TestPause::cleanup()
{
    qputenv("PATH", saved_path);
    // A child still stopped would keep the test's process waiting for nothing.
    QVERIFY(support::own_children().isEmpty());
    dir.reset();
}

void TestPause::pause_holds_the_batch_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("while its child runs") << "running";
    // From the worker's own job_started: the child is not recorded yet, and is stopped
    // as soon as it is.
    QTest::newRow("before its child is recorded") << "starting";
    // From the worker's own job_complete of the first job.
    QTest::newRow("between two jobs") << "between";
}

void TestPause::pause_holds_the_batch()
{
    QFETCH(QString, when);
    EncodingThread worker({job("a.wav"), job("b.wav")});
    go("b.wav");
    if (when == "between")
        go("a.wav");
    connect(
        &worker, &EncodingThread::job_started, &worker,
        [&](int current) {
            if (when == "starting" && current == 1)
                worker.pause();
        },
        Qt::DirectConnection);
    connect(
        &worker, &EncodingThread::job_complete, &worker,
        [&](const QString &, bool, const QString &, int completed) {
            if (when == "between" && completed == 1)
                worker.pause();
        },
        Qt::DirectConnection);
    BatchRecorder recorder(worker);
    worker.start();
    if (when == "running") {
        QTRY_VERIFY_WITH_TIMEOUT(ran("a.wav"), 20000);
        worker.pause();
    }

    if (when == "between") {
        QTRY_VERIFY_WITH_TIMEOUT(recorder.events.contains("complete a_encoded.mp3 true 1 Success"), 20000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(stopped_child() != 0, 20000);
        // A running child would now finish at once.
        go("a.wav");
    }
    QVERIFY(worker.paused());
    // However long the batch is held, the child stays where it is and no job starts.
    QTest::qWait(1000);
    QCOMPARE(recorder.events.filter("started"), QStringList({"started 1/2 a.wav"}));
    QVERIFY(!ran("b.wav"));
    if (when == "between") {
        QVERIFY(support::own_children().isEmpty());
    } else {
        QVERIFY(stopped_child() != 0);
        QVERIFY(!QFile::exists(output_of("a.wav")));
    }

    worker.resume();
    QVERIFY(!worker.paused());
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 20000);
    QVERIFY(worker.wait(5000));
    QCOMPARE(recorder.events, QStringList({
                                  "started 1/2 a.wav",
                                  "complete a_encoded.mp3 true 1 Success",
                                  "started 2/2 b.wav",
                                  "complete b_encoded.mp3 true 2 Success",
                                  "all_complete",
                                  "finished",
                              }));
    QCOMPARE(read_file(output_of("a.wav")), QByteArray("encoded\n"));
    QCOMPARE(read_file(output_of("b.wav")), QByteArray("encoded\n"));
}

// A pause taken back before it reached the child leaves nothing stopped.
void TestPause::pause_and_resume_at_once()
{
    EncodingThread worker({job("a.wav")});
    go("a.wav");
    connect(
        &worker, &EncodingThread::job_started, &worker,
        [&] {
            worker.pause();
            worker.resume();
        },
        Qt::DirectConnection);
    BatchRecorder recorder(worker);
    worker.start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 20000);
    QVERIFY(worker.wait(5000));
    QCOMPARE(recorder.events.at(1), "complete a_encoded.mp3 true 1 Success");
}

void TestPause::held_time_does_not_count_toward_the_stall_guard()
{
    EncodingThread worker({job("a.wav")});
    worker.set_time_limit(1000ms);
    BatchRecorder recorder(worker, BatchRecorder::with_progress);
    worker.start();
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.progress.isEmpty(), 20000);
    worker.pause();
    QTRY_VERIFY_WITH_TIMEOUT(stopped_child() != 0, 20000);
    // Held for three times the limit: a guard that counted this time would kill the
    // child as stalled.
    QTest::qWait(3000);
    QCOMPARE(completions(recorder), QStringList());
    worker.resume();
    // Runs on, reporting its progress, for more than the limit before it finishes.
    QTest::qWait(1500);
    go("a.wav");
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 20000);
    QVERIFY(worker.wait(5000));
    QCOMPARE(completions(recorder), QStringList({"complete a_encoded.mp3 true 1 Success"}));
}

// Three files at once, each well into its file when b.wav finds the disk full: the
// batch holds, and the children of a.wav and c.wav, recorded long before, are stopped
// where they are (a hold that paused the batch without them would let them run on).
void TestPause::full_disk_stops_every_other_child()
{
    const QList<EncodingJob> jobs{job("a.wav"), job("b.wav"), job("c.wav"), job("d.wav")};
    QVERIFY(write_file(in("b.wav.full"), QByteArray()));
    go("d.wav");
    EncodingThread worker(jobs);
    worker.set_files_at_once(3);
    BatchRecorder recorder(worker, BatchRecorder::with_progress);
    recorder.several_at_once = true;
    const auto well_into = [&recorder](int current) {
        return std::any_of(recorder.progress.cbegin(), recorder.progress.cend(), [current](const auto &report) {
            return report.current == current && report.position_ms >= 2000;
        });
    };
    worker.start();
    QTRY_VERIFY_WITH_TIMEOUT(well_into(1) && well_into(2) && well_into(3), 20000);
    go("b.wav");
    QTRY_COMPARE_WITH_TIMEOUT(recorder.holds.size(), 1, 20000);
    QCOMPARE(recorder.holds.first().kind, BatchHold::Kind::disk_full);
    QVERIFY(worker.paused());
    const pid_t a = pid_t(read_file(in("a.wav.pid")).trimmed().toLongLong());
    const pid_t c = pid_t(read_file(in("c.wav.pid")).trimmed().toLongLong());
    QVERIFY(a > 0 && c > 0);
    QTRY_VERIFY_WITH_TIMEOUT(process_state(a) == 'T' && process_state(c) == 'T', 20000);

    // Running children would now finish at once: held, none ends and none starts.
    go("a.wav");
    go("c.wav");
    QTest::qWait(1000);
    QCOMPARE(recorder.kinds, QList<JobKind>());
    QCOMPARE(recorder.events.filter("started"),
             QStringList({"started 1/4 a.wav", "started 2/4 b.wav", "started 3/4 c.wav"}));
    QCOMPARE(process_state(a), 'T');
    QCOMPARE(process_state(c), 'T');
    QVERIFY(!ran("d.wav"));

    // Space freed: b.wav runs again, the others go on, d.wav follows.
    QVERIFY(QFile::remove(in("b.wav.full")));
    worker.resume();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 30000);
    QVERIFY(worker.wait(5000));
    QCOMPARE(recorder.kinds, QList<JobKind>(4, JobKind::converted));
    QCOMPARE(recorder.events.filter("started 2/4 b.wav").size(), 2);
    for (const EncodingJob &one : jobs)
        QCOMPARE(read_file(one.output_file), QByteArray("encoded\n"));
}

void TestPause::paused_batch_ends_at_once_data()
{
    QTest::addColumn<bool>("between_jobs");
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("cancel, child stopped") << false << false;
    QTest::newRow("cancel, between two jobs") << true << false;
    // The worker's destructor cancels and waits, as at the application's end.
    QTest::newRow("worker destroyed, child stopped") << false << true;
    QTest::newRow("worker destroyed, between two jobs") << true << true;
}

void TestPause::paused_batch_ends_at_once()
{
    QFETCH(bool, between_jobs);
    QFETCH(bool, destroyed);
    auto worker = std::make_unique<EncodingThread>(QList<EncodingJob>{job("a.wav"), job("b.wav")});
    go("b.wav");
    if (between_jobs) {
        go("a.wav");
        EncodingThread *w = worker.get();
        connect(
            w, &EncodingThread::job_complete, w, [w] { w->pause(); }, Qt::DirectConnection);
    }
    BatchRecorder recorder(*worker);
    worker->start();
    qint64 pid = 0;
    if (between_jobs) {
        QTRY_VERIFY_WITH_TIMEOUT(recorder.events.contains("complete a_encoded.mp3 true 1 Success"), 20000);
        pid = read_file(in("a.wav.pid")).trimmed().toLongLong();
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(ran("a.wav"), 20000);
        worker->pause();
        QTRY_VERIFY_WITH_TIMEOUT((pid = stopped_child()) != 0, 20000);
    }
    QVERIFY(pid > 0);

    if (destroyed) {
        worker.reset();
    } else {
        worker->cancel();
        // The stopped child would otherwise wait a minute for its go file.
        QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 20000);
        QVERIFY(worker->wait(5000));
        QCOMPARE(recorder.events, QStringList({
                                      "started 1/2 a.wav",
                                      between_jobs ? "complete a_encoded.mp3 true 1 Success"
                                                   : "complete a_encoded.mp3 false 1 Cancelled by user",
                                      "all_complete",
                                      "finished",
                                  }));
    }
    QVERIFY(process_gone(pid));
    QVERIFY(support::own_children().isEmpty());
    QVERIFY(!ran("b.wav"));
    QCOMPARE(QFile::exists(output_of("a.wav")), between_jobs);
}

void TestPause::real_conversion_paused_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("resumed") << false;
    QTest::newRow("cancelled while paused") << true;
}

void TestPause::real_conversion_paused()
{
    QFETCH(bool, cancelled);
    qputenv("PATH", saved_path);
    const QString out = in("out");
    QVERIFY(QDir().mkpath(out));
    const EncodingJob long_job = mp3_job(long_tone, out);
    const EncodingJob next_job = mp3_job(tone, out);

    EncodingThread worker({long_job, next_job});
    BatchRecorder recorder(worker, BatchRecorder::with_progress);
    worker.start();
    // Once FFmpeg is well into writing the output.
    QTRY_VERIFY_WITH_TIMEOUT(well_into_first_job(recorder, long_job), 30000);
    QVERIFY2(!recorder.done, "the conversion ended before it could be paused");
    worker.pause();
    qint64 pid = 0;
    QTRY_VERIFY_WITH_TIMEOUT((pid = stopped_child()) != 0, 20000);
    QCOMPARE(read_file(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed(), QByteArray("ffmpeg"));
    const qint64 written = QFileInfo(unfinished_path(long_job.output_file)).size();
    QTest::qWait(1000);
    QCOMPARE(process_state(pid), 'T');
    QCOMPARE(QFileInfo(unfinished_path(long_job.output_file)).size(), written);
    QCOMPARE(recorder.events.filter("started"), QStringList({"started 1/2 long tone.flac"}));

    if (cancelled) {
        worker.cancel();
        QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 20000);
        QVERIFY(worker.wait(5000));
        QCOMPARE(completions(recorder),
                 QStringList({"complete long tone_encoded.mp3 false 1 Cancelled by user"}));
        QCOMPARE(recorder.events.filter("started"), QStringList({"started 1/2 long tone.flac"}));
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    } else {
        worker.resume();
        QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 120000);
        QVERIFY(worker.wait(5000));
        QCOMPARE(completions(recorder), QStringList({"complete long tone_encoded.mp3 true 1 Success",
                                                                  "complete tone_encoded.mp3 true 2 Success"}));
        // The whole ten minutes, none lost or doubled across the pause (an MP3 frame
        // of slack at either end).
        const qint64 duration = duration_ms_of(long_job.output_file);
        QVERIFY2(qAbs(duration - duration_ms_of(long_tone)) <= 60, qPrintable(QString::number(duration)));
    }
    QVERIFY(process_gone(pid));
}

void TestPause::many_pauses_over_real_conversions()
{
    // Pauses and resumes in every rhythm a user and a battery make them: held until the
    // child is stopped, taken back at once, several in quick succession, from the
    // worker's own thread just before a file starts and just after one ends, while a
    // held job's unfinished file is being checked. At least 200 of them over a few real
    // conversions: no file fails, and every output is complete.
    qputenv("PATH", saved_path);
    const uint seed = fault::test_seed();
    QRandomGenerator random(seed);
    const QString out = in("out");
    QVERIFY(QDir().mkpath(out));
    QList<EncodingJob> batch;
    QList<qint64> lengths;
    for (const int seconds : {6, 12, 3, 9}) {
        const QString input = in(QStringLiteral("tone %1.flac").arg(seconds));
        QVERIFY(support::make_tone(input, seconds));
        batch << mp3_job(input, out);
        lengths << duration_ms_of(input);
    }
    const QString clip = in("clip.mkv");
    QVERIFY(support::make_clip(clip, "160x120", 4));
    batch << EncodingJob(Job("mp4", clip, QDir(out).filePath("clip_encoded.mp4")));
    lengths << duration_ms_of(clip);

    EncodingThread worker(batch);
    BatchRecorder recorder(worker, BatchRecorder::with_progress);
    // Around each file's start and end, on the worker's own thread.
    std::atomic<int> from_worker{0};
    QObject::connect(&worker, &EncodingThread::job_started, &worker, [&] {
        worker.pause();
        ++from_worker;
    }, Qt::DirectConnection);
    QObject::connect(&worker, &EncodingThread::job_finished, &worker, [&] {
        worker.pause();
        ++from_worker;
    }, Qt::DirectConnection);
    worker.start();

    int pauses = 0;
    // Held: paused until the child is stopped (or the batch waits between two files).
    const auto held = [&] {
        worker.pause();
        ++pauses;
        QVERIFY(QTest::qWaitFor([&] { return recorder.done || stopped_child() != 0 || support::own_children().isEmpty(); },
                                20000));
        worker.resume();
    };
    while (!recorder.done) {
        // The last file is let run on only once there have been enough pauses: the
        // count does not hang on how fast this machine converts.
        const bool last_file = recorder.events.filter(QRegularExpression("^started ")).size() >= batch.size();
        const bool may_advance = !last_file || pauses + from_worker >= 200;
        switch (random.bounded(may_advance ? 6 : 2)) {
        case 0:
        case 4:
            held();
            break;
        case 1:
            // Taken back at once, several times over.
            for (int k = 0, n = 1 + int(random.bounded(4)); k < n; ++k) {
                worker.pause();
                worker.resume();
                ++pauses;
            }
            break;
        case 2: {
            // Held, then let it run until it has something new to tell.
            const qsizetype seen = recorder.events.size();
            held();
            QVERIFY(QTest::qWaitFor([&] { return recorder.done || recorder.events.size() > seen; }, 60000));
            break;
        }
        case 5:
        default:
            // A worker's own pause (at a file's start or end) resumed as soon as seen.
            if (worker.paused())
                worker.resume();
            else
                held();
            break;
        }
        if (worker.paused() && !recorder.done && may_advance && random.bounded(2))
            worker.resume();
    }
    worker.resume();
    QVERIFY(worker.wait(60000));
    QCoreApplication::processEvents();
    qInfo("%d pauses from the test, %d from the worker's thread", pauses, from_worker.load());
    // Counted only while the batch ran.
    QVERIFY2(pauses + from_worker >= 200, "the batch ended before 200 pauses");
    QCOMPARE(recorder.kinds, QList<JobKind>(batch.size(), JobKind::converted));
    for (qsizetype k = 0; k < batch.size(); ++k) {
        const qint64 duration = duration_ms_of(batch.at(k).output_file);
        QVERIFY2(qAbs(duration - lengths.at(k)) <= 100,
                 qPrintable(QStringLiteral("%1: %2 ms of %3").arg(batch.at(k).output_file).arg(duration).arg(lengths.at(k))));
    }
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), batch.size());
}

QTEST_GUILESS_MAIN(TestPause)
#include "test_pause.moc"
