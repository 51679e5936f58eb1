// SPDX-License-Identifier: GPL-3.0-or-later
// Hundreds of short batches, each cancelled at a random moment: before the start,
// while a child runs, between two jobs (from within the worker's own notifications),
// just before a child is started, after the last job. Every batch must end with
// all_complete and then finished, keep its notifications in order, start no job once
// the cancel was in before the previous job's end, leave no child behind and never
// hang. The seed is printed; TARNWHISTLE_TEST_SEED repeats a run.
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
    void cancel_at_random_moments();

private:
    // Runs one batch; returns an empty string when it behaved, else what went wrong.
    QString run_batch(int number, std::mt19937 &random, QMap<QString, int> &moments);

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

QString TestCancelStorm::run_batch(int number, std::mt19937 &random, QMap<QString, int> &moments)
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
    const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, total * 30000)(random));
    moments[QString::fromLatin1(moment_name(moment))]++;

    EncodingThread worker(jobs);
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

    if (moment == Moment::BeforeStart)
        cancel_now();
    worker.start();
    if (moment == Moment::AfterDelay) {
        std::this_thread::sleep_for(delay);
        cancel_now();
    }
    const bool ended = QTest::qWaitFor([&] { return recorder.done; }, 15000) && worker.wait(5000);
    const QStringList emitted = log.take();
    const QString context = QStringLiteral("batch %1 of %2 jobs, cancelled %3 (job %4, %5 us):\n  emitted: %6\n  "
                                           "received: %7")
                                .arg(number)
                                .arg(total)
                                .arg(moment_name(moment))
                                .arg(at_job)
                                .arg(delay.count())
                                .arg(emitted.join(QStringLiteral(" | ")), recorder.events.join(QStringLiteral(" | ")));
    if (!ended)
        return QStringLiteral("did not end in time; ") + context;

    // What the window receives: pairs of started/complete in order, then the end.
    const QStringList &events = recorder.events;
    if (events.size() < 2 || events.at(events.size() - 2) != QLatin1String("all_complete")
        || events.last() != QLatin1String("finished") || events.size() % 2 != 0)
        return QStringLiteral("does not end with all_complete then finished; ") + context;
    const int ran = int(events.size() - 2) / 2;
    for (int k = 1; k <= ran; ++k) {
        const QString name = QFileInfo(jobs.at(k - 1).input_file).fileName();
        if (events.at(2 * k - 2) != QStringLiteral("started %1/%2 %3").arg(k).arg(total).arg(name)
            || !events.at(2 * k - 1).startsWith(
                QStringLiteral("complete %1 ").arg(QFileInfo(jobs.at(k - 1).output_file).fileName())))
            return QStringLiteral("notifications out of order at job %1; ").arg(k) + context;
        const QString result = events.at(2 * k - 1).section(QLatin1Char(' '), 2);
        if (result != QStringLiteral("true %1 Success").arg(k)
            && result != QStringLiteral("false %1 Cancelled by user").arg(k))
            return QStringLiteral("job %1 ended as \"%2\"; ").arg(k).arg(result) + context;
    }
    if ((moment == Moment::InJobStarted || moment == Moment::InJobComplete) && ran != at_job)
        return QStringLiteral("the batch did not stop at job %1; ").arg(at_job) + context;
    if (moment == Moment::BeforeStart && ran != 0)
        return QStringLiteral("a job started after a cancel before the start; ") + context;
    if (moment == Moment::InAllComplete && ran != total)
        return QStringLiteral("a batch cancelled only at its end lost jobs; ") + context;

    // Against the emit log: a cancel that was in before job k started makes job k
    // "Cancelled by user"; one that was in before job k's end starts no job k+1.
    const int cancel_at = int(emitted.indexOf(QStringLiteral("cancel")));
    if (cancel_at >= 0) {
        bool complete_after_cancel = false;
        for (int i = cancel_at + 1; i < emitted.size(); ++i) {
            const QString &entry = emitted.at(i);
            if (entry.startsWith(QLatin1String("complete "))) {
                complete_after_cancel = true;
            } else if (entry.startsWith(QLatin1String("started "))) {
                if (complete_after_cancel)
                    return QStringLiteral("a job started after a cancel seen between jobs; ") + context;
                const int k = entry.section(QLatin1Char(' '), 1, 1).toInt();
                if (!emitted.contains(QStringLiteral("complete %1 Cancelled by user").arg(k)))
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

void TestCancelStorm::cancel_at_random_moments()
{
    const uint seed = fault::test_seed();
    std::mt19937 random(seed);

    constexpr int batches = 300;
    QMap<QString, int> moments;
    for (int number = 1; number <= batches; ++number) {
        const QString fault = run_batch(number, random, moments);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("seed %1: ").arg(seed) + fault));
    }
    QStringList spread;
    for (auto it = moments.cbegin(); it != moments.cend(); ++it)
        spread << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
    qInfo("%d batches cancelled: %s", batches, qPrintable(spread.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(TestCancelStorm)
#include "test_cancel_storm.moc"
