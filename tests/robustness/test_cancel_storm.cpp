// SPDX-License-Identifier: GPL-3.0-or-later
// Hundreds of short batches, each cancelled at a random moment: before the start,
// while a child runs, between two jobs (from within the worker's own notifications),
// just before a child is started, after the last job; one file at a time, and three
// at once, whose lanes record their children while the others start theirs and the
// cancel comes. Every batch must end with all_complete and then finished, keep its
// notifications in order, start no job once the cancel was in before the previous
// job's end, leave no child behind and never hang. The seed is printed;
// TARNWHISTLE_TEST_SEED repeats a run.
#include "engine/worker/encoding_thread.h"
#include "fault_support.h"
#include "tests/support/stand_in.h"
#include "tests/engine/batch_recorder.h"
#include "tests/engine/job_builder.h"
#include "tests/support/processes.h"

#include <QtTest>

#include <chrono>
#include <mutex>
#include <random>
#include <thread>

namespace {

// Appends its pid to "pids" beside its input, then sleeps briefly; an input whose
// name holds "quick" ends at once. Either leaves an empty output, as a success does.
const char standin[] = "#!/bin/sh\n"
                       "echo $$ >> \"${2%/*}/pids\"\n"
                       "for out in \"$@\"; do :; done\n"
                       "case \"$2\" in *quick*) : > \"$out\"; exit 0 ;; esac\n"
                       "sleep 0.02 && : > \"$out\"\n";

// How a batch is cancelled.
enum class Moment { BeforeStart, AfterDelay, InJobStarted, InJobComplete, InAllComplete };

const char *moment_name(Moment moment)
{
    switch (moment) {
    case Moment::BeforeStart: return "before the start";
    case Moment::AfterDelay: return "after a random delay";
    case Moment::InJobStarted: return "as a job starts";
    case Moment::InJobComplete: return "between jobs";
    case Moment::InAllComplete: return "after the last job";
    }
    return "?";
}

// The worker's notifications as they are emitted, in the worker's thread, together
// with the moments cancel() returned: one ordered log for both threads.
class EmitLog
{
public:
    void add(const QString &entry)
    {
        std::lock_guard<std::mutex> lock(mutex);
        entries << entry;
    }
    QStringList take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return entries;
    }

private:
    std::mutex mutex;
    QStringList entries;
};

} // namespace

class TestCancelStorm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cancel_at_random_moments_data();
    void cancel_at_random_moments();

private:
    // Runs one batch of `at_once` files at once; returns an empty string when it
    // behaved, else what went wrong.
    QString run_batch(int number, int at_once, std::mt19937 &random, QMap<QString, int> &moments);

    QByteArray saved_path;
    QTemporaryDir dir;
};

void TestCancelStorm::initTestCase()
{
    QVERIFY(dir.isValid());
    saved_path = qgetenv("PATH");
    QVERIFY(QDir().mkpath(dir.filePath("bin")));
    QVERIFY(fault::write_script(dir.filePath("bin/ffmpeg"), standin));
    QVERIFY(stand_in::install_ffprobe(dir.filePath("bin")));
    qputenv("PATH", QFile::encodeName(dir.filePath("bin")) + ':' + saved_path);
}

void TestCancelStorm::cleanupTestCase()
{
    qputenv("PATH", saved_path);
}

QString TestCancelStorm::run_batch(int number, int at_once, std::mt19937 &random, QMap<QString, int> &moments)
{
    const QString batch_dir = dir.filePath(QStringLiteral("batch%1").arg(number));
    QDir().mkpath(batch_dir);

    const int total = std::uniform_int_distribution<int>(1, 4)(random);
    QList<EncodingJob> jobs;
    for (int i = 1; i <= total; ++i) {
        const bool quick = std::uniform_int_distribution<int>(0, 3)(random) == 0;
        const QString input = QStringLiteral("%1/%2%3.wav").arg(batch_dir).arg(i).arg(quick ? "quick" : "");
        jobs << Job(QStringLiteral("mp3"), input, output_path_for(input, std::nullopt, QStringLiteral("mp3")))
                    .audio(QStringLiteral("mp3"))
                    .audio_only();
    }

    const int pick = std::uniform_int_distribution<int>(0, 99)(random);
    const Moment moment = pick < 5    ? Moment::BeforeStart
                          : pick < 55 ? Moment::AfterDelay
                          : pick < 72 ? Moment::InJobStarted
                          : pick < 94 ? Moment::InJobComplete
                                      : Moment::InAllComplete;
    const int at_job = std::uniform_int_distribution<int>(1, total)(random);
    // Up to a little past the batch's whole length, so some cancels come after it.
    const int lasts_us = (total + at_once - 1) / at_once * 30000;
    const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, lasts_us)(random));
    moments[QString::fromLatin1(moment_name(moment))]++;

    EncodingThread worker(jobs);
    worker.set_files_at_once(at_once);
    EmitLog log;
    const auto cancel_now = [&] {
        worker.cancel();
        log.add(QStringLiteral("cancel"));
    };
    // Direct connections: these run in the worker's thread as it emits.
    connect(
        &worker, &EncodingThread::job_started, &worker,
        [&](int current) {
            if (moment == Moment::InJobStarted && current == at_job)
                cancel_now();
            log.add(QStringLiteral("started %1").arg(current));
        },
        Qt::DirectConnection);
    connect(
        &worker, &EncodingThread::job_complete, &worker,
        [&](const QString &, bool, const QString &message, int completed) {
            if (moment == Moment::InJobComplete && completed == at_job)
                cancel_now();
            log.add(QStringLiteral("complete %1 %2").arg(completed).arg(message));
        },
        Qt::DirectConnection);
    connect(
        &worker, &EncodingThread::all_complete, &worker,
        [&] {
            if (moment == Moment::InAllComplete)
                cancel_now();
            log.add(QStringLiteral("all_complete"));
        },
        Qt::DirectConnection);
    BatchRecorder recorder(worker);
    recorder.several_at_once = at_once > 1;

    if (moment == Moment::BeforeStart)
        cancel_now();
    worker.start();
    if (moment == Moment::AfterDelay) {
        std::this_thread::sleep_for(delay);
        cancel_now();
    }
    const bool ended = QTest::qWaitFor([&] { return recorder.done; }, 15000) && worker.wait(5000);
    const QStringList emitted = log.take();
    const QString context = QStringLiteral("batch %1 of %2 jobs, %8 at once, cancelled %3 (job %4, %5 us):\n  "
                                           "emitted: %6\n  received: %7")
                                .arg(number)
                                .arg(total)
                                .arg(moment_name(moment))
                                .arg(at_job)
                                .arg(delay.count())
                                .arg(emitted.join(QStringLiteral(" | ")), recorder.events.join(QStringLiteral(" | ")))
                                .arg(at_once);
    if (!ended)
        return QStringLiteral("did not end in time; ") + context;

    // What the window receives: the files started in list order, each ended once after
    // its start (one at a time: right after it), counted 1, 2, 3 ... as they end; then
    // the end.
    const QStringList &events = recorder.events;
    if (events.size() < 2 || events.at(events.size() - 2) != QLatin1String("all_complete")
        || events.last() != QLatin1String("finished") || events.size() % 2 != 0)
        return QStringLiteral("does not end with all_complete then finished; ") + context;
    const int ran = int(events.size() - 2) / 2;
    int started = 0;
    int completed = 0;
    QSet<QString> done_outputs;
    for (int i = 0; i < 2 * ran; ++i) {
        const QString &event = events.at(i);
        if (event.startsWith(QLatin1String("started "))) {
            ++started;
            const QString name = QFileInfo(jobs.value(started - 1).input_file).fileName();
            if (started > total || event != QStringLiteral("started %1/%2 %3").arg(started).arg(total).arg(name))
                return QStringLiteral("files started out of order at %1; ").arg(event) + context;
            continue;
        }
        ++completed;
        const QString output = event.section(QLatin1Char(' '), 1, 1);
        int job = 0;
        while (job < started && QFileInfo(jobs.at(job).output_file).fileName() != output)
            ++job;
        if (!event.startsWith(QLatin1String("complete ")) || job == started || done_outputs.contains(output)
            || (at_once == 1 && (job != completed - 1 || started != completed)))
            return QStringLiteral("notifications out of order at %1; ").arg(event) + context;
        done_outputs.insert(output);
        const QString result = event.section(QLatin1Char(' '), 2);
        if (result != QStringLiteral("true %1 Success").arg(completed)
            && result != QStringLiteral("false %1 Cancelled by user").arg(completed))
            return QStringLiteral("job %1 ended as \"%2\"; ").arg(job + 1).arg(result) + context;
    }
    if (started != completed)
        return QStringLiteral("%1 files started, %2 ended; ").arg(started).arg(completed) + context;
    // A cancel from the job's job_started holds the other lanes before their next turn;
    // one from a job_complete only where no other file was running.
    if ((moment == Moment::InJobStarted || (moment == Moment::InJobComplete && at_once == 1)) && ran != at_job)
        return QStringLiteral("the batch did not stop at job %1; ").arg(at_job) + context;
    if (moment == Moment::InJobComplete && ran < at_job)
        return QStringLiteral("the batch stopped before job %1 ended; ").arg(at_job) + context;
    if (moment == Moment::BeforeStart && ran != 0)
        return QStringLiteral("a job started after a cancel before the start; ") + context;
    if (moment == Moment::InAllComplete && ran != total)
        return QStringLiteral("a batch cancelled only at its end lost jobs; ") + context;

    // Against the emit log: a cancel that was in before job k started makes job k
    // "Cancelled by user"; one that was in before job k's end starts no job k+1 (one
    // file at a time: with several, another lane may have taken its turn just before
    // the cancel and announce it only after this end).
    const int cancel_at = int(emitted.indexOf(QStringLiteral("cancel")));
    if (cancel_at >= 0) {
        bool complete_after_cancel = false;
        for (int i = cancel_at + 1; i < emitted.size(); ++i) {
            const QString &entry = emitted.at(i);
            if (entry.startsWith(QLatin1String("complete "))) {
                complete_after_cancel = at_once == 1;
            } else if (entry.startsWith(QLatin1String("started "))) {
                if (complete_after_cancel)
                    return QStringLiteral("a job started after a cancel seen between jobs; ") + context;
                // Its end as received, found by its output: with several at once its
                // count is not its position.
                const int k = entry.section(QLatin1Char(' '), 1, 1).toInt();
                const QString output = QFileInfo(jobs.value(k - 1).output_file).fileName();
                if (events.filter(QRegularExpression(QStringLiteral("^complete %1 false \\d+ Cancelled by user$")
                                                         .arg(QRegularExpression::escape(output))))
                        .isEmpty())
                    return QStringLiteral("job %1 started after the cancel and was not cancelled; ").arg(k) + context;
            }
        }
    }

    // No child outlives its batch.
    for (pid_t pid : fault::pids_in(batch_dir + QStringLiteral("/pids"))) {
        if (!support::process_gone(pid))
            return QStringLiteral("child %1 is still there (running, or never reaped); ").arg(pid) + context;
    }
    QDir(batch_dir).removeRecursively();
    return QString();
}

void TestCancelStorm::cancel_at_random_moments_data()
{
    QTest::addColumn<int>("at_once");
    QTest::addColumn<int>("batches");
    QTest::newRow("one file at a time") << 1 << 300;
    // Each lane records its child while the others start theirs and the cancel runs
    // through the records: under ThreadSanitizer, a record made without the mutex.
    QTest::newRow("three at once") << 3 << 200;
}

void TestCancelStorm::cancel_at_random_moments()
{
    QFETCH(int, at_once);
    QFETCH(int, batches);
    const uint seed = fault::test_seed();
    std::mt19937 random(seed);

    QMap<QString, int> moments;
    for (int number = 1; number <= batches; ++number) {
        const QString fault = run_batch(number, at_once, random, moments);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("seed %1: ").arg(seed) + fault));
    }
    QStringList spread;
    for (auto it = moments.cbegin(); it != moments.cend(); ++it)
        spread << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
    qInfo("%d batches cancelled: %s", batches, qPrintable(spread.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(TestCancelStorm)
#include "test_cancel_storm.moc"
