// SPDX-License-Identifier: GPL-3.0-or-later
// The batch controller with several files at once, report by report: the test plays
// the worker's part, handing the controller the worker's notifications itself in an
// order it chooses, on a clock it moves by hand. The status line, the entries, the
// file bar and the batch's time left through pauses, holds and files ending; the
// running entries' percentages gathered; a retry's files at once.

#include "engine/worker/encoding_thread.h"
#include "engine/results/job_result.h"
#include "tests/engine/job_builder.h"
#include "ui/batch/batch_controller.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

namespace {

// The clock the controller reads: it moves only when a step says so.
std::atomic<qint64> fake_ns{0};
qint64 fake_now()
{
    return fake_ns.load();
}

// Every input is 4 s long, as FFmpeg reports it.
constexpr qint64 input_ms = 4000;

QString name_of(int current)
{
    return QStringLiteral("%1.wav").arg(QChar(u'a' + current - 1));
}

BatchHold hold_of(const QString &kind)
{
    if (kind == QLatin1String("disk"))
        return {BatchHold::Kind::disk_full, QStringLiteral("/media/usb")};
    if (kind == QLatin1String("folder"))
        return {BatchHold::Kind::folder_unreachable, QStringLiteral("/media/films")};
    return {BatchHold::Kind::file_in_use, QStringLiteral("a_encoded.mp3")};
}

} // namespace

class TestSeveralAtOnce : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void report_by_report_data();
    void report_by_report();

private:
    // Leaves the worker the controller has just started out of the test: it runs to
    // its end unheard (there is no FFmpeg to find), and none of its notifications
    // reaches the controller, so that only the test's do.
    static bool set_aside(BatchController &controller);

    QTemporaryDir dir;
    QTemporaryDir no_programs;
    QByteArray saved_path;
};

void TestSeveralAtOnce::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(no_programs.isValid());
    saved_path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(QDir::toNativeSeparators(no_programs.path())));
}

void TestSeveralAtOnce::cleanupTestCase()
{
    qputenv("PATH", saved_path);
}

bool TestSeveralAtOnce::set_aside(BatchController &controller)
{
    EncodingThread *worker = controller.worker().get();
    if (!worker)
        return false;
    QObject::disconnect(worker, nullptr, &controller, nullptr);
    if (!worker->wait(60000))
        return false;
    QCoreApplication::removePostedEvents(&controller, QEvent::MetaCall);
    return true;
}

void TestSeveralAtOnce::report_by_report_data()
{
    QTest::addColumn<int>("at_once");
    QTest::addColumn<int>("files");
    // Steps, separated by ";". What the worker reports of file N (1-based, named a.wav,
    // b.wav, ...): "start N", "progress N P" (P % of its 4 s), "end N" (converted),
    // "fail N", "hold N disk|folder"; "done" (the worker's last two notifications).
    // What the user does: "pause", "resume", "files at once N" (the count for the
    // batches started from now on), "retry". "wait S": S seconds go by. "later": the
    // entries' percentages held back have gone out, every file running and not held
    // showing the percentage last reported (waited for).
    // Checks, "what: expected": "status", "entry N" (its short text), "bar" (0-1000),
    // "file" (the file bar's text), "batch" (the batch's time), "first" (the first file
    // running), "log" (a line the log holds once), "pauses" (how often the batch was
    // paused), "runs at once", and "updates N": at most that many percentages shown on
    // entry N so far, none within 400 ms of the one before (one more allowed for each
    // half second the steps themselves have taken, the waits of "later" aside, so that
    // a slow machine passes too).
    QTest::addColumn<QString>("steps");

    // Fault: the paused words count several files only from three on.
    QTest::newRow("paused with exactly two running")
        << 2 << 4
        << "start 1; start 2; status: Encoding 2 files, from file 1/4: a.wav;"
           "pause; status: Paused: 2 files, from file 1/4: a.wav;"
           "resume; status: Encoding 2 files, from file 1/4: a.wav";

    // Fault: a file's end sets the running files' line whatever the batch's state.
    QTest::newRow("a file ending while paused leaves the pause's words")
        << 3 << 4
        << "start 1; start 2; start 3; pause; end 2; status: Paused: 3 files, from file 1/4: a.wav;"
           "end 1; status: Paused: 3 files, from file 1/4: a.wav; entry 1: Converted in 0:00;"
           "resume; status: Encoding file 3/4: c.wav";

    // Faults: a second hold taken for the first one (the words not compared); the held
    // entry taken as the first running file's; a file's end while held setting the
    // running files' line.
    QTest::newRow("two files held for different reasons")
        << 3 << 4
        << "start 1; start 2; start 3; hold 1 disk; hold 2 folder;"
           "entry 1: Paused: disk full; entry 2: Paused: folder unreachable; entry 3: Converting;"
           "status: Paused: /media/films is not reachable. Reconnect it, then press Resume.;"
           "log: Paused: the disk of /media/usb is full. Free some space, then press Resume.;"
           "log: Paused: /media/films is not reachable. Reconnect it, then press Resume.; pauses: 2;"
           "end 3; status: Paused: /media/films is not reachable. Reconnect it, then press Resume.;"
           "entry 1: Paused: disk full; entry 2: Paused: folder unreachable";

    // Fault: the held file's percentage still due goes out after the hold, over the
    // entry's words.
    QTest::newRow("a held entry keeps its words while percentages go out")
        << 2 << 3
        << "start 1; start 2; progress 1 10; progress 1 25; hold 1 disk; resume; progress 2 50; later;"
           "entry 1: Paused: disk full; entry 2: Converting 50%";

    // Fault: a hold at a file beside the file bar's stops the file bar's file, whose
    // reports after "Resume" then go unseen.
    QTest::newRow("a hold beside the file bar leaves the bar's file running")
        << 2 << 3
        << "start 1; start 2; wait 5; progress 1 25; progress 2 10; hold 2 disk; bar: 250; entry 2: Paused: disk full;"
           "resume; wait 5; progress 1 50; bar: 500; file: 50% · 0:10 elapsed · about 0:10 left;"
           "later; entry 1: Converting 50%; start 2; entry 2: Converting; end 1; bar: 0; first: 2";

    // Faults: the files beside the file bar's go on counting through a pause, or do not
    // count again after it.
    QTest::newRow("a pause left out of every running file's times")
        << 2 << 2
        << "start 1; start 2; wait 10; progress 1 25; progress 2 10; pause; wait 100; resume; wait 10;"
           "file: 25% · 0:20 elapsed · about 1:00 left; batch: about 3:00 left in this batch;"
           "end 2; entry 2: Converted in 0:20; batch: about 1:00 left in this batch";

    // Faults: the file bar taken by the file started last; by the next file started
    // afresh, without its figures; or without the reports that follow.
    QTest::newRow("the file bar follows the earliest-started of the others")
        << 3 << 4
        << "start 1; start 2; start 3; wait 5; progress 1 50; progress 2 25; progress 3 75; bar: 500;"
           "end 1; first: 2; bar: 250; file: 25% · 0:05 elapsed · about 0:15 left;"
           "status: Encoding 2 files, from file 2/4: b.wav;"
           "progress 2 50; progress 3 80; bar: 500";

    // Fault: the batch's estimate not told the files at once, so that with a child free
    // the files waiting go to the one still busy.
    QTest::newRow("the time left just after a file ends, others waiting")
        << 2 << 4
        << "start 1; start 2; wait 10; progress 1 50; progress 2 50; batch: about 0:30 left in this batch;"
           "end 1; batch: about 0:24 left in this batch;"
           "start 3; batch: about 0:24 left in this batch";

    // Fault: each report's percentage shown on its entry at once, or as often as the
    // file's view.
    QTest::newRow("the entries' percentages at most twice a second")
        << 3 << 3
        << "start 1; start 2; start 3;"
           "progress 1 10; progress 2 10; progress 3 10; progress 1 20; progress 2 20; progress 3 20;"
           "progress 1 30; progress 2 30; progress 3 30; later;"
           "entry 1: Converting 30%; entry 2: Converting 30%; entry 3: Converting 30%;"
           "updates 1: 2; updates 2: 1; updates 3: 1;"
           "progress 1 40; progress 2 40; later; progress 1 50; later;"
           "entry 1: Converting 50%; entry 2: Converting 40%; updates 1: 4; updates 2: 2; updates 3: 1";

    // Fault: a retry runs with the files at once set since its batch (the window's box).
    QTest::newRow("Retry Failed runs with its batch's files at once")
        << 3 << 4
        << "start 1; start 2; start 3; fail 2; end 1; end 3; start 4; end 4; done; runs at once: 3;"
           "files at once 1; retry; runs at once: 3; entry 2: Waiting; entry 1: Converted in 0:00;"
           "start 1; status: Encoding file 1/1: b.wav; fail 1; done; files at once 2; retry; runs at once: 3";
}

void TestSeveralAtOnce::report_by_report()
{
    QFETCH(int, at_once);
    QFETCH(int, files);
    QFETCH(QString, steps);

    QList<EncodingJob> jobs;
    for (int current = 1; current <= files; ++current) {
        const QString input = QDir(dir.path()).filePath(name_of(current));
        jobs << Job(QStringLiteral("mp3"))
                    .audio(QStringLiteral("mp3"))
                    .audio_only()
                    .input(input)
                    .output(QDir(dir.path()).filePath(QFileInfo(input).completeBaseName() + QStringLiteral("_encoded.mp3")));
    }

    fake_ns = 1000000000;
    BatchController controller(nullptr, &fake_now);
    QSignalSpy lines(&controller, &BatchController::log_lines);
    QSignalSpy pauses(&controller, &BatchController::paused_by);
    // Each percentage shown on an entry, and when (on the real clock: the pacing is);
    // the time spent waiting for the worker or for percentages to go out.
    QElapsedTimer row_time;
    row_time.start();
    qint64 waited_ms = 0;
    QHash<int, QList<qint64>> shown_percent_at;
    connect(&controller, &BatchController::file_status_changed, this, [&](int entry) {
        const EntryState &state = controller.file_statuses().at(entry);
        if (state.kind == EntryState::Kind::converting && state.percent >= 0)
            shown_percent_at[entry + 1].append(row_time.elapsed());
    });

    controller.set_files_at_once(at_once);
    QVERIFY(controller.start(jobs, false));
    QVERIFY(set_aside(controller));
    waited_ms = row_time.elapsed();

    // What the test has told the controller: the percentage last reported of each file
    // running, and the files held.
    QHash<int, int> reported;
    QSet<int> held;
    int completed = 0;
    // The worker's jobs, as a retry's batch holds only some of them.
    QList<EncodingJob> batch = jobs;
    const auto total = [&] { return int(batch.size()); };
    const auto ended = [&](int current, const JobResult &result) {
        controller.on_job_finished(current, result);
        const QString output = batch.at(current - 1).output_file;
        controller.on_job_complete(output, result.success(), result.message, ++completed);
        reported.remove(current);
        held.remove(current);
    };
    const auto entry_text = [&](int entry) { return controller.file_statuses().at(entry - 1).short_text(); };
    const auto log_count = [&](const QString &text) {
        controller.flush_log();
        int count = 0;
        for (const QList<QVariant> &batch_lines : std::as_const(lines))
            count += int(batch_lines.at(0).toStringList().count(text));
        return count;
    };

    for (const QString &raw : steps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString step = raw.trimmed();
        const int colon = int(step.indexOf(QStringLiteral(": ")));
        const QByteArray where = ("at \"" + step + "\"").toUtf8();
        if (colon >= 0) {
            const QString what = step.left(colon);
            const QString expected = step.mid(colon + 2);
            const QStringList words = what.split(QLatin1Char(' '));
            if (what == QLatin1String("status")) {
                QVERIFY2(controller.status_text() == expected, where + ": " + controller.status_text().toUtf8());
            } else if (words.first() == QLatin1String("entry")) {
                const QString shown = entry_text(words.at(1).toInt());
                QVERIFY2(shown == expected, where + ": " + shown.toUtf8());
            } else if (what == QLatin1String("bar")) {
                QVERIFY2(controller.file_bar_value() == expected.toInt(),
                         where + ": " + QByteArray::number(controller.file_bar_value()));
            } else if (what == QLatin1String("file")) {
                QVERIFY2(controller.file_text() == expected, where + ": " + controller.file_text().toUtf8());
            } else if (what == QLatin1String("batch")) {
                QVERIFY2(controller.batch_time_text() == expected,
                         where + ": " + controller.batch_time_text().toUtf8());
            } else if (what == QLatin1String("first")) {
                QVERIFY2(controller.first_running() == expected.toInt(),
                         where + ": " + QByteArray::number(controller.first_running()));
            } else if (what == QLatin1String("log")) {
                QVERIFY2(log_count(expected) == 1, where + ": " + QByteArray::number(log_count(expected)));
            } else if (what == QLatin1String("pauses")) {
                QVERIFY2(pauses.size() == expected.toInt(), where + ": " + QByteArray::number(pauses.size()));
            } else if (what == QLatin1String("runs at once")) {
                QVERIFY2(controller.files_at_once() == expected.toInt(),
                         where + ": " + QByteArray::number(controller.files_at_once()));
                QCOMPARE(controller.several_at_once(), expected.toInt() > 1);
            } else if (words.first() == QLatin1String("updates")) {
                const QList<qint64> &at = shown_percent_at[words.at(1).toInt()];
                const qint64 allowed = expected.toInt() + (row_time.elapsed() - waited_ms) / 500;
                QVERIFY2(at.size() <= allowed, where + ": " + QByteArray::number(at.size()));
                for (int i = 1; i < at.size(); ++i)
                    QVERIFY2(at.at(i) - at.at(i - 1) >= 400,
                             where + ": " + QByteArray::number(at.at(i) - at.at(i - 1)) + " ms apart");
            } else {
                QFAIL(where.constData());
            }
            continue;
        }

        const QStringList words = step.split(QLatin1Char(' '));
        const QString verb = words.first();
        const int current = words.size() > 1 ? words.at(1).toInt() : 0;
        if (verb == QLatin1String("start")) {
            controller.on_job_started(current, total(), QFileInfo(batch.at(current - 1).input_file).fileName());
            held.remove(current);
            reported.remove(current);
        } else if (verb == QLatin1String("progress")) {
            const int percent = words.at(2).toInt();
            controller.on_job_progress(current, input_ms * percent / 100, input_ms);
            reported[current] = percent;
        } else if (verb == QLatin1String("end")) {
            ended(current, JobResult{JobKind::converted, QStringLiteral("Success"), QString()});
        } else if (verb == QLatin1String("fail")) {
            ended(current, JobResult{JobKind::failed, QStringLiteral("Invalid data found when processing input"),
                                     QStringLiteral("Invalid data found when processing input")});
        } else if (verb == QLatin1String("hold")) {
            controller.on_batch_held(current, hold_of(words.at(2)));
            held.insert(current);
        } else if (verb == QLatin1String("done")) {
            controller.on_all_complete();
            controller.on_encoding_finished();
            QVERIFY(!controller.running());
        } else if (verb == QLatin1String("pause")) {
            controller.pause();
            QVERIFY(controller.paused());
        } else if (verb == QLatin1String("resume")) {
            controller.resume();
            QVERIFY(!controller.paused());
        } else if (step.startsWith(QLatin1String("files at once "))) {
            controller.set_files_at_once(words.last().toInt());
        } else if (verb == QLatin1String("retry")) {
            QVERIFY(controller.retry());
            const qint64 before = row_time.elapsed();
            QVERIFY(set_aside(controller));
            waited_ms += row_time.elapsed() - before;
            batch = controller.jobs();
            completed = 0;
        } else if (verb == QLatin1String("wait")) {
            fake_ns += qint64(current) * 1000000000;
        } else if (verb == QLatin1String("later")) {
            const auto all_shown = [&] {
                for (auto it = reported.cbegin(); it != reported.cend(); ++it) {
                    if (!held.contains(it.key())
                        && entry_text(it.key()) != QStringLiteral("Converting %1%").arg(it.value()))
                        return false;
                }
                return true;
            };
            const qint64 before = row_time.elapsed();
            QVERIFY2(QTest::qWaitFor(all_shown, 20000), where.constData());
            waited_ms += row_time.elapsed() - before;
        } else {
            QFAIL(where.constData());
        }
    }
}

QTEST_GUILESS_MAIN(TestSeveralAtOnce)
#include "test_several_at_once.moc"
