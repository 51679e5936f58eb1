// SPDX-License-Identifier: GPL-3.0-or-later
// Several files at once against stand-in ffmpeg children that overlap: at most that
// many run, the files start in list order as children end, every notification names
// its own file, and a cancel, a pause, a full disk and a stall act on the batch as a
// whole while each child is watched on its own. Runs on Linux and on Windows.
#include "engine/worker/encoding_thread.h"
#include "engine/files/output_files.h"
#include "batch_recorder.h"
#include "job_builder.h"
#include "stand_in_engine_test.h"
#include "tests/support/files.h"
#include "tests/support/stand_in.h"
#include "tests/support/processes.h"

#include <QtTest>

#include <memory>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#else
#include <csignal>
#endif

using namespace std::chrono_literals;
using support::read_file;
using support::write_file;

namespace {

// How many files ran at once at most, from the order of their starts and ends as the
// recorder saw them.
int most_at_once(const QStringList &events)
{
    int running = 0;
    int most = 0;
    for (const QString &event : events) {
        if (event.startsWith(QLatin1String("started ")))
            most = qMax(most, ++running);
        else if (event.startsWith(QLatin1String("complete ")) || event.startsWith(QLatin1String("untyped ")))
            --running;
        else if (event.startsWith(QLatin1String("held ")))
            --running;  // the held file starts again after the hold
    }
    return most;
}

// Stops the process where it is, as a hung FFmpeg stands: it says nothing more and
// ends only when it is killed.
bool suspend(qint64 pid)
{
#if defined(Q_OS_WIN)
    using NtProcessCall = LONG(NTAPI *)(HANDLE);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto suspend_process =
        ntdll ? reinterpret_cast<NtProcessCall>(GetProcAddress(ntdll, "NtSuspendProcess")) : nullptr;
    const HANDLE process = OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, DWORD(pid));
    const bool done = suspend_process && process && suspend_process(process) >= 0;
    if (process)
        CloseHandle(process);
    return done;
#else
    return ::kill(pid_t(pid), SIGSTOP) == 0;
#endif
}

} // namespace

class TestFilesAtOnce : public StandInEngineTest
{
    Q_OBJECT

private slots:
    void initTestCase() { keep_path(); }
    void init();
    void cleanup();
    void files_start_in_order_and_end_as_they_end_data();
    void files_start_in_order_and_end_as_they_end();
    void cancel_stops_every_child();
    void pause_stops_every_child_and_resume_goes_on();
    void full_disk_holds_the_whole_batch();
    void stalled_child_alone_is_stopped();

private:
    // The batch of `count` inputs a.wav, b.wav, ... with their stand-in orders for
    // every run and, by input, `orders` (a section per input, as "[a.wav]\nsleep 300").
    QList<EncodingJob> batch(int count, const QString &orders)
    {
        QList<EncodingJob> jobs;
        for (int i = 0; i < count; ++i) {
            const QString name = QString(QChar('a' + i)) + QStringLiteral(".wav");
            write_file(in(name), "wave");
            jobs << mp3_job(in(name));
        }
        set_orders(orders);
        return jobs;
    }
    void set_orders(const QString &orders) { QVERIFY(set_sections(orders)); }
    bool started(BatchRecorder &recorder, int count)
    {
        return QTest::qWaitFor([&] { return recorder.events.filter("started ").size() >= count; }, 20000);
    }
};

void TestFilesAtOnce::init()
{
    QVERIFY(make_folder(QStringLiteral("pid {input}.pid\n")));
}

void TestFilesAtOnce::cleanup()
{
    remove_folder();
}

void TestFilesAtOnce::files_start_in_order_and_end_as_they_end_data()
{
    // Files at once, and how long each of the five children takes (ms); the order in
    // which the files end follows from them.
    QTest::addColumn<int>("at_once");
    QTest::addColumn<QList<int>>("sleeps");
    QTest::addColumn<QList<int>>("ends");
    QTest::newRow("one at once: as ever") << 1 << QList<int>{300, 0, 100, 0, 0} << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("three at once, the first the longest")
        << 3 << QList<int>{3000, 0, 1500, 0, 0} << QList<int>{2, 4, 5, 3, 1};
    QTest::newRow("more at once than files") << 8 << QList<int>{2000, 1500, 1000, 500, 0}
                                             << QList<int>{5, 4, 3, 2, 1};
}

void TestFilesAtOnce::files_start_in_order_and_end_as_they_end()
{
    QFETCH(int, at_once);
    QFETCH(QList<int>, sleeps);
    QFETCH(QList<int>, ends);
    QString orders;
    for (int i = 0; i < sleeps.size(); ++i)
        orders += QStringLiteral("[%1.wav]\nsleep %2\noutput from %1\n").arg(QChar('a' + i)).arg(sleeps.at(i));
    const QList<EncodingJob> jobs = batch(int(sleeps.size()), orders);
    EncodingThread worker(jobs);
    worker.set_files_at_once(at_once);
    BatchRecorder recorder(worker);
    recorder.several_at_once = true;
    worker.start();
    QVERIFY(QTest::qWaitFor([&] { return recorder.done; }, 60000));

    // Started in list order, each once.
    QStringList starts = recorder.events.filter("started ");
    QCOMPARE(starts.size(), jobs.size());
    for (int i = 0; i < starts.size(); ++i)
        QCOMPARE(starts.at(i), QStringLiteral("started %1/5 %2.wav").arg(i + 1).arg(QChar('a' + i)));
    // Ended in the order their children ended, counted as they ended, each typed.
    QCOMPARE(recorder.positions, ends);
    const QStringList completes = recorder.events.filter(QRegularExpression("^(untyped )?complete "));
    QCOMPARE(completes.size(), jobs.size());
    for (int i = 0; i < completes.size(); ++i) {
        const QString name = QStringLiteral("%1_encoded.mp3").arg(QChar('a' + ends.at(i) - 1));
        QCOMPARE(completes.at(i), QStringLiteral("complete %1 true %2 Success").arg(name).arg(i + 1));
    }
    QVERIFY(most_at_once(recorder.events) <= at_once);
    QCOMPARE(most_at_once(recorder.events), qMin(at_once, int(jobs.size())));
    QCOMPARE(recorder.events.last(), QStringLiteral("finished"));
    // Each output is its own file's, and none is left unfinished.
    for (int i = 0; i < jobs.size(); ++i) {
        QCOMPARE(read_file(jobs.at(i).output_file), QStringLiteral("from %1").arg(QChar('a' + i)).toUtf8());
        QVERIFY(!QFile::exists(unfinished_path(jobs.at(i).output_file)));
    }
}

void TestFilesAtOnce::cancel_stops_every_child()
{
    const QList<EncodingJob> jobs = batch(5, QStringLiteral("hang 60\n"));
    EncodingThread worker(jobs);
    worker.set_files_at_once(3);
    BatchRecorder recorder(worker);
    recorder.several_at_once = true;
    worker.start();
    QVERIFY(started(recorder, 3));
    QVERIFY(QTest::qWaitFor([&] { return pid_of("a.wav") > 0 && pid_of("b.wav") > 0 && pid_of("c.wav") > 0; }, 20000));
    const QList<qint64> pids{pid_of("a.wav"), pid_of("b.wav"), pid_of("c.wav")};
    worker.cancel();
    QVERIFY(QTest::qWaitFor([&] { return recorder.done; }, 20000));

    QCOMPARE(recorder.kinds, (QList<JobKind>{JobKind::cancelled, JobKind::cancelled, JobKind::cancelled}));
    QCOMPARE(recorder.events.filter("started ").size(), 3);
    for (const qint64 pid : pids)
        QVERIFY(QTest::qWaitFor([&] { return support::process_gone(pid); }, 10000));
    for (const EncodingJob &job : jobs) {
        QVERIFY(!QFile::exists(job.output_file));
        QVERIFY(!QFile::exists(unfinished_path(job.output_file)));
    }
}

void TestFilesAtOnce::pause_stops_every_child_and_resume_goes_on()
{
    if (!EncodingThread::can_pause())
        QSKIP("This system cannot stop a child.");
    // Each child reports its progress over 3 s; paused mid-way, none may end or be
    // stopped as stalled while it is paused.
    const QList<EncodingJob> jobs = batch(4, QStringLiteral("duration 30\nprogress 30 3000 30\n"));
    EncodingThread worker(jobs);
    worker.set_files_at_once(3);
    worker.set_time_limit(1500ms);
    BatchRecorder recorder(worker, BatchRecorder::with_progress);
    recorder.several_at_once = true;
    worker.start();
    QVERIFY(started(recorder, 3));
    QVERIFY(QTest::qWaitFor([&] { return recorder.progress.size() >= 3; }, 20000));
    worker.pause();
    QTest::qWait(3000);
    // Nothing ended or started while paused.
    QCOMPARE(recorder.kinds.size(), 0);
    QCOMPARE(recorder.events.filter("started ").size(), 3);
    worker.resume();
    QVERIFY(QTest::qWaitFor([&] { return recorder.done; }, 60000));
    QCOMPARE(recorder.kinds, QList<JobKind>(4, JobKind::converted));
}

void TestFilesAtOnce::full_disk_holds_the_whole_batch()
{
    // b.wav finds the disk full once c.wav has started, while a.wav and c.wav still
    // convert: they go on only once the test lets them (the file "go"), so the order
    // of events is the same on a machine of any speed and load.
    QVERIFY(write_file(in("others.script"), "wait 60 " + stand_in::escaped(in("go").toUtf8()).toUtf8() + '\n'));
    QVERIFY(write_file(in("b.script"), "wait 60 " + stand_in::escaped(in("c.wav.pid").toUtf8()).toUtf8() + '\n'));
    const QString orders = QStringLiteral("script %1\n[b.wav]\nscript %2\n"
                                          "stderr Error writing trailer of {input}: No space left on device\\n\n"
                                          "exit 1\n")
                               .arg(stand_in::escaped(in("others.script").toUtf8()),
                                    stand_in::escaped(in("b.script").toUtf8()));
    const QList<EncodingJob> jobs = batch(4, orders);
    EncodingThread worker(jobs);
    worker.set_files_at_once(3);
    BatchRecorder recorder(worker);
    recorder.several_at_once = true;
    worker.start();
    QVERIFY(QTest::qWaitFor([&] { return !recorder.holds.isEmpty(); }, 20000));
    QCOMPARE(recorder.holds.first().kind, BatchHold::Kind::disk_full);
    QVERIFY(recorder.events.contains("held 2 disk_full " + QDir::toNativeSeparators(dir->path())));
    QVERIFY(worker.paused());
    // The batch waits: the other children, let go now, are stopped where they are, so
    // no file ends and none starts; and the held file left nothing behind.
    QVERIFY(write_file(in("go"), ""));
    QTest::qWait(2500);
    QVERIFY2(recorder.kinds.isEmpty(), qPrintable(recorder.events.join(" | ")));
    QCOMPARE(recorder.events.filter("started ").size(), 3);
    QVERIFY(!QFile::exists(unfinished_path(jobs.at(1).output_file)));

    // Space freed: the held file runs again, the others go on.
    set_orders(QStringLiteral("sleep 200\n"));
    worker.resume();
    QVERIFY(QTest::qWaitFor([&] { return recorder.done; }, 30000));
    QCOMPARE(recorder.kinds, QList<JobKind>(4, JobKind::converted));
    QCOMPARE(recorder.events.filter("started 2/4").size(), 2);
    for (const EncodingJob &job : jobs)
        QVERIFY(QFile::exists(job.output_file));
}

void TestFilesAtOnce::stalled_child_alone_is_stopped()
{
    // a.wav advances, its limit starting again with each report, until the others
    // have been converted; then it hangs without a word. Its hang begins only once
    // they have ended, so that its limit cannot run out before they are checked and
    // moved into place, however slow the machine.
    const QList<EncodingJob> jobs = batch(3, QStringLiteral("[a.wav]\nprogress 600 600000 6000\n"));
    EncodingThread worker(jobs);
    worker.set_files_at_once(3);
    worker.set_time_limit(2000ms);
    BatchRecorder recorder(worker);
    recorder.several_at_once = true;
    worker.start();
    QVERIFY(QTest::qWaitFor([&] { return (recorder.kinds.size() >= 2 && pid_of("a.wav") > 0) || recorder.done; },
                            30000));
    QCOMPARE(recorder.kinds, (QList<JobKind>{JobKind::converted, JobKind::converted}));
    const qint64 hung = pid_of("a.wav");
    QVERIFY(hung > 0);
    QVERIFY(!support::process_gone(hung));
    QVERIFY(suspend(hung));
    QVERIFY(QTest::qWaitFor([&] { return recorder.done; }, 30000));
    // The stalled file ends last, as timed out; the others, whatever their order,
    // were converted meanwhile.
    QCOMPARE(recorder.positions.size(), 3);
    QCOMPARE(recorder.positions.last(), 1);
    QCOMPARE(recorder.kinds, (QList<JobKind>{JobKind::converted, JobKind::converted, JobKind::timed_out}));
    QVERIFY(QTest::qWaitFor([&] { return support::process_gone(hung); }, 10000));
}

QTEST_GUILESS_MAIN(TestFilesAtOnce)
#include "test_files_at_once.moc"
