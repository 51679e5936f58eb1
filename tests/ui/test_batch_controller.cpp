// SPDX-License-Identifier: GPL-3.0-or-later
// The batch controller on its own, without a window, against a stand-in ffmpeg on
// PATH: each file's end typed, the states a batch goes through, the log's lines in
// order and gathered, and the file's and batch's times leaving a pause out (on a clock
// the test moves by hand); with several files at once, each file's reports kept apart.

#include "tests/support/batch_stand_in.h"

#include "engine/job/format_rules.h"
#include "tests/engine/job_builder.h"
#include "ui/batch/batch_controller.h"
#include "ui/batch/batch_estimate.h"
#include "ui/batch/file_progress.h"
#include "ui/batch/when_done.h"
#include "tests/support/processes.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

namespace {

// The clock the controller reads in these tests: it moves only when the test says.
std::atomic<qint64> fake_ns{0};
qint64 fake_now()
{
    return fake_ns.load();
}
void advance(qint64 ms)
{
    fake_ns += ms * 1000000;
}

EncodingJob mp3_settings()
{
    return Job(QStringLiteral("mp3")).audio(QStringLiteral("mp3")).audio_only();
}

} // namespace

Q_DECLARE_METATYPE(BatchController::State)

class TestBatchController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void each_file_ends_typed_data();
    void each_file_ends_typed();
    void states_and_log_of_a_batch();
    void pause_is_left_out_of_the_times();
    void cancel_while_paused_ends_at_once();
    void mains_while_held_at_a_full_disk_waits_on();
    void battery_pause_after_a_disk_hold_ends_on_mains();
    void started_while_the_battery_is_low_pauses_at_once();
    void paused_just_before_the_next_file_is_announced();
    void an_ended_file_time_stands_still();
    void several_children_overlap();
    void one_hold_met_by_several_children();
    void held_file_says_why_and_its_times_stand_still();

private:
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    QList<EncodingJob> jobs_of(const QStringList &names) const
    {
        QStringList inputs;
        for (const QString &name : names)
            inputs << path(name);
        return format_rules::jobs_for(inputs, mp3_settings(), std::nullopt);
    }

    // The words of the batch's log so far.
    static QStringList lines_of(const QSignalSpy &lines)
    {
        QStringList all;
        for (const QList<QVariant> &batch : lines)
            all += batch.at(0).toStringList();
        return all;
    }
    // The hold of a job beside its input in the test's folder, on a full disk.
    BatchHold disk_full() const { return BatchHold{BatchHold::Kind::disk_full, QDir::toNativeSeparators(dir.path())}; }
    // Lets the stand-in's "full" input find room at its next run.
    bool free_space(const QString &name) const
    {
        QFile space(path(name) + QStringLiteral(".space"));
        return space.open(QIODevice::WriteOnly);
    }

    QTemporaryDir dir;
};

void TestBatchController::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(stand_in::install_batch(dir.path()));
    qRegisterMetaType<BatchController::State>();
}

void TestBatchController::init()
{
    stand_in::forget_runs(dir.path());
    for (const QString &name :
         QDir(dir.path()).entryList({QStringLiteral("*_encoded.mp3"), QStringLiteral("*.space")}, QDir::Files))
        QFile::remove(path(name));
}

void TestBatchController::each_file_ends_typed_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("skip_existing");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QList<JobKind>>("kinds");
    QTest::addColumn<QString>("counts");

    QTest::newRow("converted and failed")
        << QStringList{"a.wav", "b.wav"} << false << QString()
        << QList<JobKind>{JobKind::converted, JobKind::failed} << "1 converted, 1 failed";
    QTest::newRow("the same file twice is not run twice")
        << QStringList{"a.wav", "a.wav"} << false << QString()
        << QList<JobKind>{JobKind::converted, JobKind::not_run} << "1 converted, 1 skipped";
    QTest::newRow("already converted") << QStringList{"a.wav", "c.wav"} << true << "c_encoded.mp3"
                                       << QList<JobKind>{JobKind::converted, JobKind::already_converted}
                                       << "1 converted, 1 skipped";
    QTest::newRow("an error that names its input") << QStringList{"bad.wav"} << false << QString()
                                                   << QList<JobKind>{JobKind::failed} << "1 failed";
}

void TestBatchController::each_file_ends_typed()
{
    QFETCH(QStringList, files);
    QFETCH(bool, skip_existing);
    QFETCH(QString, existing);
    QFETCH(QList<JobKind>, kinds);
    QFETCH(QString, counts);

    if (!existing.isEmpty()) {
        QFile earlier(path(existing));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
    }
    BatchController controller;
    QSignalSpy finished(&controller, &BatchController::file_finished);
    QSignalSpy ended(&controller, &BatchController::batch_ended);
    QVERIFY(controller.start(jobs_of(files), skip_existing));
    QVERIFY(ended.wait(30000));

    QList<JobKind> seen;
    for (int i = 0; i < finished.size(); ++i) {
        QCOMPARE(finished.at(i).at(0).toInt(), i + 1);
        const auto result = finished.at(i).at(1).value<JobResult>();
        seen << result.kind;
        // A failure says why in a line of its own, never with the job's paths.
        if (result.kind == JobKind::failed) {
            QVERIFY2(!result.cause.isEmpty() && !result.cause.contains(dir.path()), qPrintable(result.cause));
            QVERIFY(!result.cause.contains(QLatin1Char('\n')));
        }
    }
    QCOMPARE(seen, kinds);
    QCOMPARE(controller.outcome().counts(), counts);
    QCOMPARE(ended.size(), 1);
}

void TestBatchController::states_and_log_of_a_batch()
{
    BatchController controller;
    QSignalSpy states(&controller, &BatchController::state_changed);
    QSignalSpy lines(&controller, &BatchController::log_lines);
    QSignalSpy ended(&controller, &BatchController::batch_ended);
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("file%1.wav").arg(i);
    QVERIFY(controller.start(jobs_of(names), false));
    QCOMPARE(controller.state(), BatchController::State::running);
    // A second start while one runs changes nothing.
    QVERIFY(!controller.start(jobs_of({"a.wav"}), false));
    QCOMPARE(controller.jobs().size(), 40);
    QVERIFY(ended.wait(60000));
    QCOMPARE(controller.state(), BatchController::State::idle);
    QCOMPARE(states.first().at(0).value<BatchController::State>(), BatchController::State::running);
    QCOMPARE(states.last().at(0).value<BatchController::State>(), BatchController::State::idle);
    QCOMPARE(controller.status_text(), QStringLiteral("Encoding complete!"));

    // Every line once, in order, however they were gathered; the worker's reports of
    // instant jobs arrive faster than one pass of the event loop each.
    QStringList all;
    for (const QList<QVariant> &batch : std::as_const(lines))
        all += batch.at(0).toStringList();
    QCOMPARE(all.size(), 2 + 3 * 40 + 1);
    QCOMPARE(all.first(), QStringLiteral("Starting batch encode of 40 file(s)..."));
    QCOMPARE(all.at(2), QStringLiteral("--- Starting file 1/40: file0.wav ---"));
    QCOMPARE(all.at(3), QStringLiteral("\u2713 file0_encoded.mp3: Success"));
    QCOMPARE(all.at(4), QStringLiteral("Completed 1/40 files"));
    QCOMPARE(all.last(), QStringLiteral("Done: 40 converted."));
    QVERIFY2(lines.size() < all.size(), "the lines were handed on one by one");
}

void TestBatchController::pause_is_left_out_of_the_times()
{
    fake_ns = 1000000000;
    BatchController controller(nullptr, &fake_now);
    QSignalSpy started(&controller, &BatchController::file_started);
    QSignalSpy ended(&controller, &BatchController::batch_ended);
    const QString input = path("a-progress.wav");
    QVERIFY(controller.start(jobs_of({"a-progress.wav"}), false));
    QVERIFY(started.wait(20000));

    // 10 s converting, 100 s paused, 10 s converting again.
    advance(10000);
    controller.pause();
    QCOMPARE(controller.state(), BatchController::State::paused);
    QCOMPARE(controller.status_text(), QStringLiteral("Paused: file 1/1: a-progress.wav"));
    advance(100000);
    controller.resume();
    QCOMPARE(controller.status_text(), QStringLiteral("Encoding file 1/1: a-progress.wav"));
    advance(10000);
    QCOMPARE(controller.file_elapsed_ms(), 20000);

    // The first second of the input took the 20 s: the 3 s still to go take about a
    // minute, at the pace without the pause (with it, six minutes).
    QVERIFY(stand_in::release(input, 1));
    QTRY_VERIFY_WITH_TIMEOUT(controller.file_text().startsWith(QStringLiteral("25% · 0:20 elapsed")), 20000);
    QVERIFY2(controller.file_text().endsWith(QStringLiteral("about 1:00 left")), qPrintable(controller.file_text()));
    QCOMPARE(controller.batch_time_text(), BatchEstimate::running_text(60000));

    QVERIFY(stand_in::release(input, 2));
    QVERIFY(ended.wait(30000));
    // The batch took its 20 s of converting.
    QCOMPARE(controller.batch_time_text(), BatchEstimate::finished_text(20000));
    QCOMPARE(controller.outcome().converted, 1);
}

void TestBatchController::cancel_while_paused_ends_at_once()
{
    BatchController controller;
    QSignalSpy started(&controller, &BatchController::file_started);
    QSignalSpy ended(&controller, &BatchController::batch_ended);
    QVERIFY(controller.start(jobs_of({"slow.wav", "a.wav"}), false));
    QVERIFY(started.wait(20000));
    QTRY_VERIFY_WITH_TIMEOUT(stand_in::slow_pid(dir.path()) > 0, 20000);
    controller.pause();
    QVERIFY(controller.paused());
    controller.cancel();
    QCOMPARE(controller.state(), BatchController::State::stopping);
    QVERIFY(!controller.can_pause());
    QVERIFY(ended.wait(30000));
    QVERIFY(support::process_gone(stand_in::slow_pid(dir.path())));
    QCOMPARE(controller.outcome().counts(), QStringLiteral("1 cancelled, 1 not started (cancelled)"));
}

// Mains again while the batch waits at a full disk (a battery pause taken on top of it):
// the batch waits on for the user, and does not run straight back into the full disk.
void TestBatchController::mains_while_held_at_a_full_disk_waits_on()
{
    BatchController controller;
    QSignalSpy lines(&controller, &BatchController::log_lines);
    QSignalSpy ended(&controller, &BatchController::batch_ended);
    controller.on_power_changed(PowerState(true, false, 40));
    QVERIFY(controller.start(jobs_of({"full.wav"}), false));
    QTRY_COMPARE_WITH_TIMEOUT(controller.status_text(), BatchHold::status_text(disk_full()), 20000);
    QVERIFY(controller.paused());

    controller.on_power_changed(PowerState(true, true, 9));
    QVERIFY(controller.paused());
    controller.on_power_changed(PowerState(false, false, 100));
    QVERIFY(controller.paused());
    // It says again what it waits for.
    QCOMPARE(controller.status_text(), BatchHold::status_text(disk_full()));
    QCoreApplication::processEvents();
    QVERIFY(controller.paused());
    QCOMPARE(stand_in::runs(dir.path()).size(), 1);
    controller.flush_log();
    QVERIFY(!lines_of(lines).contains(QStringLiteral("Resumed: the computer is on mains power again.")));

    // The user's "Resume", once there is room, runs the file again.
    QVERIFY(free_space("full.wav"));
    controller.resume();
    QVERIFY(ended.wait(20000));
    QCOMPARE(stand_in::runs(dir.path()).size(), 2);
    QCOMPARE(controller.outcome().converted, 1);
}

// After "Resume" from a full disk the batch is the user's again: a later battery pause
// still ends by itself on mains.
void TestBatchController::battery_pause_after_a_disk_hold_ends_on_mains()
{
    BatchController controller;
    QSignalSpy lines(&controller, &BatchController::log_lines);
    QSignalSpy started(&controller, &BatchController::file_started);
    QSignalSpy ended(&controller, &BatchController::batch_ended);
    controller.on_power_changed(PowerState(true, false, 40));
    QVERIFY(controller.start(jobs_of({"full.wav", "a-progress.wav"}), false));
    QTRY_COMPARE_WITH_TIMEOUT(controller.status_text(), BatchHold::status_text(disk_full()), 20000);
    QVERIFY(free_space("full.wav"));
    controller.resume();
    QTRY_COMPARE_WITH_TIMEOUT(controller.status_text(), QStringLiteral("Encoding file 2/2: a-progress.wav"), 20000);

    controller.on_power_changed(PowerState(true, true, 9));
    QVERIFY(controller.paused());
    QCOMPARE(controller.pause_reason(), PauseReason::battery);
    QCOMPARE(controller.status_text(), WhenDone::battery_pause_text(9));
    controller.on_power_changed(PowerState(false, true, 9));
    QVERIFY(!controller.paused());
    QCOMPARE(controller.status_text(), QStringLiteral("Encoding file 2/2: a-progress.wav"));
    controller.flush_log();
    QVERIFY(lines_of(lines).contains(QStringLiteral("Resumed: the computer is on mains power again.")));

    QVERIFY(stand_in::release(path("a-progress.wav"), 1));
    QVERIFY(stand_in::release(path("a-progress.wav"), 2));
    QVERIFY(ended.wait(20000));
    QCOMPARE(controller.outcome().converted, 2);
}

void TestBatchController::started_while_the_battery_is_low_pauses_at_once()
{
    BatchController controller;
    QSignalSpy ended(&controller, &BatchController::batch_ended);
    controller.on_power_changed(PowerState(true, true, 9));
    QVERIFY(!controller.paused());
    QVERIFY(controller.start(jobs_of({"a.wav"}), false));
    QVERIFY(controller.paused());
    QCOMPARE(controller.pause_reason(), PauseReason::battery);
    QCOMPARE(controller.status_text(), WhenDone::battery_pause_text(9));
    // Paused before its first file: nothing runs until the power is back.
    QTRY_COMPARE_WITH_TIMEOUT(controller.status_text(), WhenDone::battery_pause_text(9), 20000);
    QVERIFY(controller.worker()->paused());

    controller.on_power_changed(PowerState(false, true, 9));
    QVERIFY(!controller.paused());
    QVERIFY(ended.wait(20000));
    QCOMPARE(controller.outcome().converted, 1);
}

// The user's pause lands after the worker announced the next file but before the
// announcement arrived: the file is shown paused, a hold the worker reports for it is
// kept, and its clock starts without the paused time.
void TestBatchController::paused_just_before_the_next_file_is_announced()
{
    fake_ns = 1000000000;
    BatchController controller(nullptr, &fake_now);
    QSignalSpy started(&controller, &BatchController::file_started);
    QSignalSpy ended(&controller, &BatchController::batch_ended);
    QVERIFY(controller.start(jobs_of({"slow.wav", "later.wav"}), false));
    QVERIFY(started.wait(20000));
    QTRY_VERIFY_WITH_TIMEOUT(stand_in::slow_pid(dir.path()) > 0, 20000);

    controller.pause();
    advance(10000);
    // What the worker sent before it took the pause in arrives now: the first file's
    // end and the next one's start.
    controller.on_job_finished(1, JobResult{JobKind::converted, QStringLiteral("Success"), QString()});
    controller.on_job_complete(path("slow_encoded.mp3"), true, QStringLiteral("Success"), 1);
    controller.on_job_started(2, 2, QStringLiteral("later.wav"));
    QVERIFY(controller.paused());
    QCOMPARE(controller.status_text(), QStringLiteral("Paused: file 2/2: later.wav"));
    advance(100000);
    QCOMPARE(controller.file_elapsed_ms(), 0);
    controller.resume();
    advance(5000);
    QCOMPARE(controller.file_elapsed_ms(), 5000);

    // Paused again, and the worker's hold for the file, sent before it saw the pause,
    // arrives: the batch waits for what the hold says.
    controller.pause();
    const BatchHold hold{BatchHold::Kind::disk_full, QStringLiteral("/media/usb")};
    controller.on_batch_held(2, hold);
    QVERIFY(controller.paused());
    QCOMPARE(controller.status_text(), BatchHold::status_text(hold));
    controller.cancel();
    QVERIFY(ended.wait(20000));
}

void TestBatchController::an_ended_file_time_stands_still()
{
    fake_ns = 1000000000;
    BatchController controller(nullptr, &fake_now);
    QSignalSpy started(&controller, &BatchController::file_started);
    QSignalSpy ended(&controller, &BatchController::batch_ended);
    QVERIFY(controller.start(jobs_of({"a-progress.wav"}), false));
    QVERIFY(started.wait(20000));
    advance(10000);
    QVERIFY(stand_in::release(path("a-progress.wav"), 1));
    QVERIFY(stand_in::release(path("a-progress.wav"), 2));
    QVERIFY(ended.wait(20000));
    QCOMPARE(controller.file_elapsed_ms(), 10000);
    const QString shown = controller.file_text();
    QVERIFY2(shown.contains(QStringLiteral("0:10")), qPrintable(shown));

    advance(100000);
    QCoreApplication::processEvents();
    QCOMPARE(controller.file_elapsed_ms(), 10000);
    QCOMPARE(controller.file_text(), shown);
    QCOMPARE(controller.batch_time_text(), BatchEstimate::finished_text(10000));
}

// Several real children at once: starts and ends overlapping, the entries, the status
// line counting the files that run, the file bar on the first file, pause and resume of
// them all, each file's typed end under its own position, each file's log lines
// together and "Completed k/N" counting up in the order the files ended.
void TestBatchController::several_children_overlap()
{
    BatchController controller;
    QSignalSpy finished(&controller, &BatchController::file_finished);
    QSignalSpy lines(&controller, &BatchController::log_lines);
    QSignalSpy ended(&controller, &BatchController::batch_ended);
    const QStringList names{"a-progress.wav", "d-progress.wav", "c-progress.wav", "b.wav"};
    controller.set_files_at_once(3);
    QVERIFY(controller.start(jobs_of(names), false));
    QTRY_COMPARE_WITH_TIMEOUT(controller.running_count(), 3, 20000);
    QCOMPARE(controller.status_text(), QStringLiteral("Encoding 3 files, from file 1/4: a-progress.wav"));

    // The second file's progress shows beside it, not in the file bar.
    QVERIFY(stand_in::release(path("d-progress.wav"), 1));
    QTRY_COMPARE_WITH_TIMEOUT(controller.file_statuses().at(1).short_text(), QStringLiteral("Converting 25%"), 20000);
    QCOMPARE(controller.file_bar_value(), 0);

    controller.pause();
    QVERIFY(controller.paused());
    QCOMPARE(controller.status_text(), QStringLiteral("Paused: 3 files, from file 1/4: a-progress.wav"));
    controller.resume();
    QCOMPARE(controller.status_text(), QStringLiteral("Encoding 3 files, from file 1/4: a-progress.wav"));

    // The third ends first; the fourth takes its place and fails at once.
    QVERIFY(stand_in::release(path("c-progress.wav"), 1));
    QVERIFY(stand_in::release(path("c-progress.wav"), 2));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
    QCOMPARE(finished.at(0).at(0).toInt(), 3);
    QCOMPARE(finished.at(1).at(0).toInt(), 4);
    QCOMPARE(finished.at(1).at(1).value<JobResult>().kind, JobKind::failed);
    QCOMPARE(controller.file_statuses().at(2).kind, EntryState::Kind::converted);
    QCOMPARE(controller.file_statuses().at(3).kind, EntryState::Kind::failed);
    QCOMPARE(controller.file_statuses().at(0).kind, EntryState::Kind::converting);
    QCOMPARE(controller.running_count(), 2);
    QCOMPARE(controller.first_running(), 1);
    QCOMPARE(controller.status_text(), QStringLiteral("Encoding 2 files, from file 1/4: a-progress.wav"));
    for (const QString &name : {QStringLiteral("a-progress.wav"), QStringLiteral("d-progress.wav")}) {
        QVERIFY(stand_in::release(path(name), 1));
        QVERIFY(stand_in::release(path(name), 2));
    }
    QVERIFY(ended.wait(30000));
    QCOMPARE(controller.outcome().counts(), QStringLiteral("3 converted, 1 failed"));

    // The opening lines, the pause's and the resume's, each file's block, the summary.
    QStringList all;
    for (const QList<QVariant> &batch : std::as_const(lines))
        all += batch.at(0).toStringList();
    QCOMPARE(all.size(), 2 + 2 + 3 * 4 + 1);
    QCOMPARE(all.mid(2, 2), (QStringList{"Paused.", "Resumed."}));
    QStringList seen;
    for (int block = 0; block < 4; ++block) {
        const QString start = all.at(4 + 3 * block);
        QVERIFY2(start.startsWith(QLatin1String("--- Starting file ")), qPrintable(all.join(QLatin1Char('\n'))));
        const QString name = start.section(QStringLiteral(": "), 1).chopped(4);
        seen << name;
        QVERIFY(all.at(5 + 3 * block).contains(QFileInfo(name).completeBaseName() + QStringLiteral("_encoded.mp3")));
        QCOMPARE(all.at(6 + 3 * block), QStringLiteral("Completed %1/4 files").arg(block + 1));
    }
    QCOMPARE(seen.mid(0, 2), (QStringList{"c-progress.wav", "b.wav"}));
}

// Every child that meets a full disk holds the batch; the batch is paused, and the user
// told, once.
void TestBatchController::one_hold_met_by_several_children()
{
    BatchController controller;
    QSignalSpy started(&controller, &BatchController::file_started);
    QSignalSpy paused(&controller, &BatchController::paused_by);
    QSignalSpy lines(&controller, &BatchController::log_lines);
    QSignalSpy ended(&controller, &BatchController::batch_ended);
    QVERIFY(controller.start(jobs_of({"slow.wav", "a.wav"}), false));
    QVERIFY(started.wait(20000));
    BatchHold full;
    full.kind = BatchHold::Kind::disk_full;
    controller.on_batch_held(1, full);
    controller.on_batch_held(2, full);
    QVERIFY(controller.paused());
    QCOMPARE(paused.size(), 1);
    QStringList all;
    for (const QList<QVariant> &batch : std::as_const(lines))
        all += batch.at(0).toStringList();
    QCOMPARE(all.count(BatchHold::status_text(full)), 1);
    controller.cancel();
    QVERIFY(ended.wait(30000));
}

// A full disk at the end of a file: while the batch holds itself, the file's entry says
// why it waits, and neither the file's time nor the batch's moves on, however long the
// hold; "Resume" runs the file again from 0 %, as the worker does.
void TestBatchController::held_file_says_why_and_its_times_stand_still()
{
    fake_ns = 1000000000;
    BatchController controller(nullptr, &fake_now);
    QSignalSpy started(&controller, &BatchController::file_started);
    QSignalSpy paused(&controller, &BatchController::paused_by);
    QSignalSpy ended(&controller, &BatchController::batch_ended);
    const QString input = path("progress-full.wav");
    QFile::remove(input + QStringLiteral(".space"));
    QVERIFY(controller.start(jobs_of({"progress-full.wav"}), false));
    QVERIFY(started.wait(20000));
    advance(10000);
    QVERIFY(stand_in::release(input, 1));
    QTRY_COMPARE_WITH_TIMEOUT(controller.file_statuses().at(0).short_text(), QStringLiteral("Converting 25%"), 20000);
    advance(10000);
    // The rest of the input, then FFmpeg's "No space left on device".
    QVERIFY(stand_in::release(input, 2));
    QTRY_COMPARE_WITH_TIMEOUT(paused.count(), 1, 20000);
    QCOMPARE(paused.at(0).at(0).value<PauseReason>(), PauseReason::hold);
    QCOMPARE(controller.state(), BatchController::State::paused);
    QCOMPARE(controller.file_statuses().at(0).short_text(), QStringLiteral("Paused: disk full"));
    QCOMPARE(controller.file_statuses().at(0).kind, EntryState::Kind::held);

    // Where the conversion stopped, not a time left of a conversion that starts over.
    const QString file_text = controller.file_text();
    QCOMPARE(file_text, FileProgress::finished_text(false, 20000, 4000, 4000));
    const QString batch_text = controller.batch_time_text();
    const qint64 file_elapsed = controller.file_elapsed_ms();
    for (int minute = 0; minute < 3; ++minute) {
        advance(60000);
        QTest::qWait(50);
        QCOMPARE(controller.file_elapsed_ms(), file_elapsed);
        QCOMPARE(controller.file_text(), file_text);
        QCOMPARE(controller.batch_time_text(), batch_text);
        QCOMPARE(controller.file_statuses().at(0).short_text(), QStringLiteral("Paused: disk full"));
    }

    // Room again: the file starts over, and waits at its first report this time.
    QFile::remove(input + QStringLiteral(".go1"));
    QFile::remove(input + QStringLiteral(".go2"));
    QVERIFY(QFile(input + QStringLiteral(".space")).open(QIODevice::WriteOnly));
    controller.resume();
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 2, 20000);
    QCOMPARE(controller.state(), BatchController::State::running);
    QCOMPARE(controller.file_statuses().at(0).kind, EntryState::Kind::converting);
    QVERIFY(controller.file_statuses().at(0).percent <= 0);
    QCOMPARE(controller.file_bar_value(), 0);
    QCOMPARE(controller.file_elapsed_ms(), 0);
    QVERIFY(stand_in::release(input, 1));
    QVERIFY(stand_in::release(input, 2));
    QVERIFY(ended.wait(30000));
    QCOMPARE(controller.outcome().converted, 1);
    QFile::remove(input + QStringLiteral(".space"));
}

QTEST_GUILESS_MAIN(TestBatchController)
#include "test_batch_controller.moc"
