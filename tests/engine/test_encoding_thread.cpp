// SPDX-License-Identifier: GPL-3.0-or-later
// The batch worker against the stand-in ffmpeg placed first on PATH: results and
// messages, the order of notifications, progress, cancel, the stall guard, what becomes
// of the output of a job that did not succeed, and that no child outlives its job or
// the application. Runs on Linux and on Windows.
#include "engine/results/batch_outcome.h"
#include "engine/worker/encoding_thread.h"
#include "engine/results/job_messages.h"
#include "engine/files/name_limit.h"
#include "engine/files/output_check.h"
#include "engine/files/output_files.h"
#include "tests/support/file_stamp.h"
#include "batch_recorder.h"
#include "job_builder.h"
#include "stand_in_engine_test.h"
#include "tests/support/files.h"
#include "tests/support/stand_in.h"
#include "tests/support/processes.h"

#include <QtTest>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#include <psapi.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace std::chrono_literals;
using support::read_file;
using support::write_file;
using Result = QPair<bool, QString>;

namespace {

// The input of a job written as "input>output".
QString input_of(const QString &paths)
{
    return paths.section(QLatin1Char('>'), 0, 0);
}

// The stand-in's orders for every run: its process id in <input>.pid, its arguments in
// <input>.args, and its input appended to runs.log in the test's folder. What a test
// asks of the run for one input goes into a section for that input's name (behave()).
const char every_run[] = "pid {input}.pid\nlog {input}.args\ninputs {dir}/../runs.log\n";

const QString not_found = QStringLiteral("FFmpeg not found. Please install FFmpeg and add it to PATH.");
const QString timed_out = QStringLiteral("Encoding timed out (over 1 hour)");

// A step of the stand-in's script: wait, then write the text to standard error byte
// for byte.
QByteArray after(double seconds, const QByteArray &text)
{
    return "after " + QByteArray::number(seconds) + ' ' + stand_in::escaped(text).toLatin1() + '\n';
}

// The step that waits until the child is ended (or 30 s have passed).
const QByteArray hang = "hang 30\n";

// FFmpeg's banner for one input of the given duration ("00:00:02.00", "N/A").
QByteArray banner(const char *duration)
{
    return QByteArray("ffmpeg version 5.1.9 Copyright (c) 2000-2026 the FFmpeg developers\n"
                      "Input #0, wav, from 'in.wav':\n  Duration: ")
           + duration
           + ", bitrate: 705 kb/s\n"
             "  Stream #0:0: Audio: pcm_s16le, 44100 Hz, mono, s16, 705 kb/s\n"
             "Stream mapping:\n  Stream #0:0 -> #0:0 (pcm_s16le (native) -> mp3 (libmp3lame))\n"
             "Output #0, mp3, to 'out.mp3':\n  Stream #0:0: Audio: mp3, 44100 Hz, mono, s16p\n";
}

// An interim statistics line at position ms, ended by a CR as FFmpeg ends it.
QByteArray stats(qint64 ms)
{
    const QByteArray clock = QStringLiteral("%1:%2:%3.%4")
                                 .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
                                 .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(ms / 10 % 100, 2, 10, QLatin1Char('0'))
                                 .toLatin1();
    return "size=      24kB time=" + clock + " bitrate=  65.1kbits/s speed=1.01x    \r";
}

// Statistics lines every `step` seconds, from position `from` ms to `to` ms in steps
// of `by` ms.
QByteArray advancing(double step, qint64 from, qint64 to, qint64 by)
{
    QByteArray script;
    for (qint64 ms = from; ms <= to; ms += by)
        script += after(step, stats(ms));
    return script;
}

// A process that has ended and been reaped no longer exists.
bool process_gone(qint64 pid)
{
    return support::process_gone(pid);
}

// n characters of readable text with a line end every 60, different all along.
QString numbered_text(int n)
{
    QString text;
    for (int i = 0; text.size() < n; ++i)
        text += QStringLiteral("%1 ").arg(i, 4, 10, QLatin1Char('0')) + (i % 12 == 11 ? "\n" : "");
    return text.left(n);
}

// The last n Unicode characters (code points) of a text.
QString last_code_points(const QString &text, int n)
{
    const QList<uint> ucs4 = text.toUcs4();
    const QList<uint> tail = ucs4.mid(qMax<qsizetype>(0, ucs4.size() - n));
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(tail.constData()), tail.size());
}

long max_rss_kib()
{
#if defined(Q_OS_WIN)
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return long(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

// Starts the worker and waits until its "finished" has reached the recorder.
bool run_to_end(EncodingThread &thread, BatchRecorder &recorder)
{
    thread.start();
    return QTest::qWaitFor([&] { return recorder.done; }, 20000) && thread.wait(5000);
}

} // namespace

class TestEncodingThread : public StandInEngineTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void result_of_one_job_data();
    void result_of_one_job();
    void child_gets_the_command_line_as_arguments();
    void child_stdin_is_the_null_device();
    void flood_of_output_keeps_memory_bounded();
    void batch_reports_every_job_in_order();
    void cancel_during_job_two_of_five_data();
    void cancel_during_job_two_of_five();
    void cancelled_worker_reports_a_job_as_cancelled();
    void cancel_before_start();
    void empty_job_list();
    void silent_child_is_killed_at_the_limit_and_the_next_job_runs();
    void progress_of_a_job_data();
    void progress_of_a_job();
    void progress_belongs_to_the_running_job();
    void progress_is_coalesced();
    void stall_guard_data();
    void stall_guard();
    void output_of_a_job_that_did_not_succeed_data();
    void output_of_a_job_that_did_not_succeed();
    void output_that_cannot_take_its_name();
    void output_that_is_its_own_input_is_never_removed_data();
    void output_that_is_its_own_input_is_never_removed();
    void destroying_a_running_worker_ends_its_child();
    void ffmpeg_not_on_path_data();
    void ffmpeg_not_on_path();
    void child_that_cannot_start();
    void output_that_is_an_input_is_not_run_data();
    void output_that_is_an_input_is_not_run();
    void two_jobs_with_one_output_data();
    void two_jobs_with_one_output();
    void unfinished_file_never_takes_a_batch_file_data();
    void unfinished_file_never_takes_a_batch_file();
    void skip_existing_outputs_data();
    void skip_existing_outputs();
    void missing_output_folder_data();
    void missing_output_folder();
    void cause_comes_beside_the_message();
    void end_named_for_what_it_was_data();
    void end_named_for_what_it_was();
    void refused_before_ffmpeg_runs_data();
    void refused_before_ffmpeg_runs();
    void the_file_at_fault_is_named_data();
    void the_file_at_fault_is_named();
    void original_date_data();
    void original_date();
    void batch_waits_while_the_disk_is_full_data();
    void batch_waits_while_the_disk_is_full();
    void batch_waits_while_a_folder_is_gone_data();
    void batch_waits_while_a_folder_is_gone();
    void batch_waits_while_the_older_output_is_in_use();
    void folders_of_the_layout_are_made_when_written();
    void folder_of_the_layout_never_made_where_the_drive_was();
    void skip_existing_with_the_layout_kept();
    void layout_deeper_than_the_classic_windows_limit();
#if !defined(Q_OS_WIN)
    void names_that_differ_in_letter_case_data();
    void names_that_differ_in_letter_case();
#endif
    void child_is_in_a_job_that_ends_with_the_application();
    void child_ends_when_the_application_is_killed();

private:
    // A job for the stand-in whose behaviour files sit beside in(name).
    EncodingJob job(const QString &name) const { return mp3_job(in(name)); }
    // Tells the stand-in what to do when its input is in(name): "write" (content to
    // the output file), "writes" ("from <input>" to the output file) and "script"
    // (steps made by after() and hang, carried out) come first, then "stderr" (content
    // to standard error), "code" (exit status), "sleep" (hang until ended), "signal"
    // (end by that signal, on Windows as a crash), "flood" (MiB of text to standard
    // error), "stdout" (bytes to standard output), "readstdin" (read standard input to
    // its end and say in <input>.stdin what it was), "job" (say in <input>.job which
    // job object the process is in).
    void behave(const QString &name, const char *what, const QByteArray &content = QByteArray())
    {
        const QByteArray kind(what);
        QString order;
        if (kind == "stderr") {
            QVERIFY(write_file(in(name) + ".stderr", content));
            order = QStringLiteral("stderr_file {input}.stderr");
        } else if (kind == "code") {
            order = QStringLiteral("exit ") + QString::fromLatin1(content);
        } else if (kind == "sleep") {
            order = QStringLiteral("hang 30");
        } else if (kind == "signal" || kind == "flood" || kind == "stdout") {
            order = QString::fromLatin1(kind + ' ' + content);
        } else if (kind == "script") {
            QVERIFY(write_file(in(name) + ".script", content));
            order = QStringLiteral("script {input}.script");
        } else if (kind == "write") {
            order = QStringLiteral("output ") + stand_in::escaped(content);
        } else if (kind == "writes") {
            order = QStringLiteral("output from {input}\\n");
        } else if (kind == "readstdin" || kind == "job") {
            order = kind == "job" ? QStringLiteral("job {input}.job") : QStringLiteral("stdin {input}.stdin");
        } else {
            QFAIL(what);
        }
        QVERIFY(add_section(name, order));
    }
};

void TestEncodingThread::initTestCase()
{
    keep_path();
}

void TestEncodingThread::init()
{
    QVERIFY(make_folder(QString::fromLatin1(every_run)));
}

void TestEncodingThread::cleanup()
{
    remove_folder();
}

void TestEncodingThread::result_of_one_job_data()
{
    QTest::addColumn<QByteArray>("error_text");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");

    const QString e = QStringLiteral("FFmpeg error: ");
    const QString text499 = numbered_text(499);
    const QString text2000 = numbered_text(2000);

    QTest::newRow("exit 0") << QByteArray() << QByteArray("code") << QByteArray("0") << true << "Success";
    QTest::newRow("exit 0 with error text") << QByteArray("warning: odd input\n") << QByteArray("code")
                                            << QByteArray("0") << true << "Success";
    QTest::newRow("exit 1") << QByteArray("in.wav: Invalid data found when processing input\n")
                            << QByteArray("code") << QByteArray("1") << false
                            << e + "in.wav: Invalid data found when processing input\n";
    QTest::newRow("exit 255") << QByteArray("Exiting normally, received signal 2.\n") << QByteArray("code")
                              << QByteArray("255") << false << e + "Exiting normally, received signal 2.\n";
    QTest::newRow("exit 1, no error text") << QByteArray() << QByteArray("code") << QByteArray("1") << false
                                           << e + "Unknown error";
    QTest::newRow("499 characters are reported whole")
        << text499.toUtf8() << QByteArray("code") << QByteArray("1") << false << e + text499;
    QTest::newRow("500 characters are reported whole")
        << text2000.right(500).toUtf8() << QByteArray("code") << QByteArray("1") << false << e + text2000.right(500);
    QTest::newRow("2000 characters are cut to the last 500")
        << text2000.toUtf8() << QByteArray("code") << QByteArray("1") << false << e + text2000.right(500);
    QTest::newRow("CR LF line ends become LF")
        << QByteArray("first line\r\nsecond line\r\n") << QByteArray("code") << QByteArray("1") << false
        << e + "first line\nsecond line\n";
    QTest::newRow("lone CR line ends become LF")
        << QByteArray("frame=  1\rframe=  2\rdone\n") << QByteArray("code") << QByteArray("1") << false
        << e + "frame=  1\nframe=  2\ndone\n";
    QTest::newRow("CR CR LF is two line ends") << QByteArray("a\r\r\nb") << QByteArray("code") << QByteArray("1")
                                               << false << e + "a\n\nb";
    QTest::newRow("CR LF counts as one character")
        << QByteArray("ab\r\n").repeated(600) << QByteArray("code") << QByteArray("1") << false
        << e + QString("ab\n").repeated(600).right(500);
    QTest::newRow("two-byte characters counted as characters")
        << QString(2000, QChar(0xE9)).toUtf8() << QByteArray("code") << QByteArray("1") << false
        << e + QString(500, QChar(0xE9));
    QTest::newRow("three-byte characters counted as characters")
        << QString(1000, QChar(0x6F22)).toUtf8() << QByteArray("code") << QByteArray("1") << false
        << e + QString(500, QChar(0x6F22));
    const QString emoji = QStringLiteral("\U0001F600");
    QTest::newRow("emoji counted as one character each")
        << emoji.repeated(1000).toUtf8() << QByteArray("code") << QByteArray("1") << false
        << e + emoji.repeated(500);
    QTest::newRow("tail never begins with half an emoji")
        << (emoji.repeated(300) + QString(201, 'b')).toUtf8() << QByteArray("code") << QByteArray("1") << false
        << e + emoji.repeated(299) + QString(201, 'b');
    const QString mixed = QStringLiteral("a\u00e9\u6f22\U0001F3AC\r\nz\r").repeated(150);
    QString mixed_lf = mixed;
    mixed_lf.replace("\r\n", "\n").replace('\r', '\n');
    QTest::newRow("mixed widths and line ends")
        << mixed.toUtf8() << QByteArray("code") << QByteArray("1") << false << e + last_code_points(mixed_lf, 500);
    QTest::newRow("a byte that is not UTF-8 keeps the rest of the text")
        << QByteArray("bad \xff byte\n") << QByteArray("code") << QByteArray("1") << false
        << e + QStringLiteral("bad \ufffd byte\n");
    QTest::newRow("crash is a failure") << QByteArray("about to crash\n") << QByteArray("signal")
                                        << QByteArray("SEGV") << false << e + "about to crash\n";
    QTest::newRow("killed without error text is a failure")
        << QByteArray() << QByteArray("signal") << QByteArray("KILL") << false << e + "Unknown error";
}

void TestEncodingThread::result_of_one_job()
{
    QFETCH(QByteArray, error_text);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, content);
    QFETCH(bool, success);
    QFETCH(QString, message);

    if (!error_text.isEmpty())
        behave("clip.wav", "stderr", error_text);
    behave("clip.wav", file.constData(), content);

    EncodingThread worker({});
    QCOMPARE(worker.encode_file(job("clip.wav")), Result(success, message));
    QVERIFY(process_gone(pid_of("clip.wav")));
}

void TestEncodingThread::child_gets_the_command_line_as_arguments()
{
    QVERIFY(QDir().mkpath(in("my clips")));
    // Characters that a shell or the Windows command line would take for their own.
#if defined(Q_OS_WIN)
    const QString name = QStringLiteral("it's %PATH% ^a^ & (clip) ü 🎬.mkv");
#else
    const QString name = QStringLiteral("it's \"a\" $(clip) & ü 🎬.mkv");
#endif
    const EncodingJob clip = Job(QStringLiteral("mov"), in("my clips/" + name), in("my clips/out file_encoded.mov"))
                                 .video(QStringLiteral("copy"))
                                 .size(640, 360)
                                 .fps(QStringLiteral("29.97"));
    EncodingThread worker({});
    QCOMPARE(worker.encode_file(clip), Result(true, "Success"));
    // The job's own list, but for the file FFmpeg writes first.
    QStringList expected = build_command(clip).mid(1);
    expected.last() = unfinished_path(clip.output_file);
    QCOMPARE(stand_in::runs_in(clip.input_file + ".args"), QList<QStringList>{expected});
}

void TestEncodingThread::child_stdin_is_the_null_device()
{
    // This process's own standard input becomes a pipe that never ends: a child
    // that inherited it would block reading it until the time limit.
#if defined(Q_OS_WIN)
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    QVERIFY(CreatePipe(&read_end, &write_end, &inheritable, 0));
    const HANDLE saved_stdin = GetStdHandle(STD_INPUT_HANDLE);
    QVERIFY(SetStdHandle(STD_INPUT_HANDLE, read_end));
    const auto restore = qScopeGuard([&] {
        SetStdHandle(STD_INPUT_HANDLE, saved_stdin);
        CloseHandle(read_end);
        CloseHandle(write_end);
    });
    const QByteArray null_device("char"); // the NUL device
#else
    int fds[2];
    QCOMPARE(pipe2(fds, O_CLOEXEC), 0);
    const int saved_stdin = dup(0);
    QVERIFY(saved_stdin >= 0);
    QCOMPARE(dup2(fds[0], 0), 0);
    ::close(fds[0]);
    const auto restore = qScopeGuard([&] {
        dup2(saved_stdin, 0);
        ::close(saved_stdin);
        ::close(fds[1]);
    });
    const QByteArray null_device("/dev/null");
#endif

    behave("reader.wav", "readstdin");
    EncodingThread worker({});
    worker.set_time_limit(10s);
    QCOMPARE(worker.encode_file(job("reader.wav")), Result(true, "Success"));
    QCOMPARE(read_file(in("reader.wav.stdin")).trimmed(), null_device);
}

void TestEncodingThread::flood_of_output_keeps_memory_bounded()
{
    // 200 MiB of error text and 50 MB of standard output: the message is still the
    // exact last 500 characters, and neither stream is held in memory.
    const QString end = QStringLiteral("Last words \u00e9\u6f22\U0001F3AC\r\n").repeated(15);
    behave("loud.wav", "flood", "200");
    behave("loud.wav", "stdout", "50000000");
    behave("loud.wav", "stderr", end.toUtf8());
    behave("loud.wav", "code", "1");

    const long before = max_rss_kib();
    EncodingThread worker({});
    worker.set_time_limit(60s);
    const Result result = worker.encode_file(job("loud.wav"));
    const long grown_kib = max_rss_kib() - before;

    QString end_lf = end;
    end_lf.replace("\r\n", "\n");
    const QString expected = QString(500 - int(end_lf.toUcs4().size()), 'x') + end_lf;
    QCOMPARE(result, Result(false, "FFmpeg error: " + expected));
#if defined(Q_OS_WIN)
    // Qt's pipe reader on Windows reads on in the background however far its reader
    // lags behind, and under Wine the worker's reads lag far behind such a flood.
    QEXPECT_FAIL("", "On Windows (seen under Wine) the toolkit holds a flood of error text in memory", Continue);
#endif
    QVERIFY2(grown_kib < 32 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(grown_kib)));
}

void TestEncodingThread::batch_reports_every_job_in_order()
{
    behave("a.wav", "code", "0");
    behave("b.wav", "stderr", "b.wav: Invalid data\r\n");
    behave("b.wav", "code", "3");
    behave("c.wav", "signal", "KILL");
    behave("d.wav", "stderr", "just a warning\n");
    behave("e.wav", "code", "1");
    const QStringList names{"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"};
    QList<EncodingJob> jobs;
    for (const QString &name : names)
        jobs << job(name);

    EncodingThread worker(jobs);
    BatchRecorder recorder(worker);
    QSignalSpy started(&worker, &EncodingThread::job_started);
    QSignalSpy completed(&worker, &EncodingThread::job_complete);
    QSignalSpy all(&worker, &EncodingThread::all_complete);
    QSignalSpy finished(&worker, &QThread::finished);
    QVERIFY(run_to_end(worker, recorder));

    QCOMPARE(recorder.events, QStringList({
                                  "started 1/5 a.wav",
                                  "complete a_encoded.mp3 true 1 Success",
                                  "started 2/5 b.wav",
                                  "complete b_encoded.mp3 false 2 FFmpeg error: b.wav: Invalid data\n",
                                  "started 3/5 c.wav",
                                  "complete c_encoded.mp3 false 3 FFmpeg error: Unknown error",
                                  "started 4/5 d.wav",
                                  "complete d_encoded.mp3 true 4 Success",
                                  "started 5/5 e.wav",
                                  "complete e_encoded.mp3 false 5 FFmpeg error: Unknown error",
                                  "all_complete",
                                  "finished",
                              }));
    QCOMPARE(started.count(), 5);
    QCOMPARE(completed.count(), 5);
    QCOMPARE(all.count(), 1);
    QCOMPARE(finished.count(), 1);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(started.at(i), QVariantList({i + 1, 5, names.at(i)}));
        QCOMPARE(completed.at(i).at(0).toString(), jobs.at(i).output_file);
        QCOMPARE(completed.at(i).at(3).toInt(), i + 1);
        QVERIFY(process_gone(pid_of(names.at(i))));
    }
}

void TestEncodingThread::cancel_during_job_two_of_five_data()
{
    QTest::addColumn<bool>("from_job_started");
    QTest::newRow("from the UI thread while the child runs") << false;
    // Before the child of job 2 exists, so the cancel finds no child to kill: that
    // child is still ended at once instead of sleeping out its time.
    QTest::newRow("from job_started, before the child is recorded") << true;
}

void TestEncodingThread::cancel_during_job_two_of_five()
{
    QFETCH(bool, from_job_started);
    behave("b.wav", "sleep");
    QList<EncodingJob> jobs;
    for (const char *name : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"})
        jobs << job(name);

    EncodingThread worker(jobs);
    if (from_job_started) {
        connect(
            &worker, &EncodingThread::job_started, &worker,
            [&worker](int current) {
                if (current == 2)
                    worker.cancel();
            },
            Qt::DirectConnection);
    }
    BatchRecorder recorder(worker);
    QSignalSpy completed(&worker, &EncodingThread::job_complete);
    worker.start();
    if (!from_job_started) {
        QTRY_VERIFY_WITH_TIMEOUT(ran("b.wav"), 10000);
        worker.cancel();
    }
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 10000);
    QVERIFY(worker.wait(5000));
    worker.cancel(); // once more, after the end: nothing happens

    QCOMPARE(recorder.events, QStringList({
                                  "started 1/5 a.wav",
                                  "complete a_encoded.mp3 true 1 Success",
                                  "started 2/5 b.wav",
                                  "complete b_encoded.mp3 false 2 Cancelled by user",
                                  "all_complete",
                                  "finished",
                              }));
    QCOMPARE(completed.count(), 2);
    QCOMPARE(completed.at(1), QVariantList({jobs.at(1).output_file, false, "Cancelled by user", 2}));
    QCOMPARE(recorder.kinds, (QList<JobKind>{JobKind::converted, JobKind::cancelled}));
    // Neither a success nor a cancel names a cause.
    QCOMPARE(recorder.causes, (QStringList{QString(), QString()}));
    if (!from_job_started)
        QVERIFY(ran("b.wav"));
    if (ran("b.wav"))
        QVERIFY(process_gone(pid_of("b.wav")));
    QVERIFY(!ran("c.wav") && !ran("d.wav") && !ran("e.wav"));
}

void TestEncodingThread::cancelled_worker_reports_a_job_as_cancelled()
{
    // Whatever the child's exit status, a job of a cancelled worker is cancelled.
    EncodingThread worker({});
    worker.cancel();
    QCOMPARE(worker.encode_file(job("a.wav")), Result(false, "Cancelled by user"));
    if (ran("a.wav"))
        QVERIFY(process_gone(pid_of("a.wav")));
}

void TestEncodingThread::cancel_before_start()
{
    EncodingThread worker({job("a.wav"), job("b.wav")});
    BatchRecorder recorder(worker);
    worker.cancel();
    QVERIFY(run_to_end(worker, recorder));
    QCOMPARE(recorder.events, QStringList({"all_complete", "finished"}));
    QVERIFY(!ran("a.wav"));
}

void TestEncodingThread::empty_job_list()
{
    EncodingThread worker({});
    BatchRecorder recorder(worker);
    QSignalSpy all(&worker, &EncodingThread::all_complete);
    QVERIFY(run_to_end(worker, recorder));
    QCOMPARE(recorder.events, QStringList({"all_complete", "finished"}));
    QCOMPARE(all.count(), 1);
}

void TestEncodingThread::silent_child_is_killed_at_the_limit_and_the_next_job_runs()
{
    QCOMPARE(EncodingThread({}).time_limit(), std::chrono::milliseconds(1h));

    behave("a.wav", "sleep");
    behave("a.wav", "stderr", "some progress\n");
    EncodingThread worker({job("a.wav"), job("b.wav")});
    // Far shorter than a's hang, and long enough for b's whole run even where
    // starting a program is slow (a loaded machine, Wine).
    worker.set_time_limit(5s);
    BatchRecorder recorder(worker);
    QVERIFY(run_to_end(worker, recorder));

    QCOMPARE(recorder.events, QStringList({
                                  "started 1/2 a.wav",
                                  "complete a_encoded.mp3 false 1 Encoding timed out (over 1 hour)",
                                  "started 2/2 b.wav",
                                  "complete b_encoded.mp3 true 2 Success",
                                  "all_complete",
                                  "finished",
                              }));
    QVERIFY(process_gone(pid_of("a.wav")));
}

void TestEncodingThread::destroying_a_running_worker_ends_its_child()
{
    behave("a.wav", "sleep");
    auto worker = std::make_unique<EncodingThread>(QList<EncodingJob>{job("a.wav"), job("b.wav")});
    worker->start();
    QTRY_VERIFY_WITH_TIMEOUT(ran("a.wav"), 10000);
    worker.reset();
    QVERIFY(process_gone(pid_of("a.wav")));
    QVERIFY(!ran("b.wav"));
}

void TestEncodingThread::ffmpeg_not_on_path_data()
{
    QTest::addColumn<bool>("present_but_not_executable");
    QTest::newRow("no ffmpeg anywhere on PATH") << false;
#if defined(Q_OS_WIN)
    QTest::newRow("ffmpeg on PATH has no program extension") << true;
#else
    QTest::newRow("ffmpeg on PATH is not executable") << true;
#endif
}

void TestEncodingThread::ffmpeg_not_on_path()
{
    QFETCH(bool, present_but_not_executable);
    if (present_but_not_executable) {
#if defined(Q_OS_WIN)
        QVERIFY(install_stand_in(QString::fromLatin1(every_run), QStringLiteral("ffmpeg")));
#else
        QVERIFY(QFile::setPermissions(in("bin/ffmpeg"), QFile::ReadOwner | QFile::WriteOwner));
#endif
        qputenv("PATH", QFile::encodeName(QDir::toNativeSeparators(in("bin"))));
    } else {
        QVERIFY(QDir().mkpath(in("empty")));
        qputenv("PATH", QFile::encodeName(in("empty")));
    }

    EncodingThread worker({job("a.wav"), job("b.wav"), job("c.wav")});
    BatchRecorder recorder(worker);
    QVERIFY(run_to_end(worker, recorder));
    QCOMPARE(recorder.events, QStringList({
                                  "started 1/3 a.wav",
                                  "complete a_encoded.mp3 false 1 " + not_found,
                                  "started 2/3 b.wav",
                                  "complete b_encoded.mp3 false 2 " + not_found,
                                  "started 3/3 c.wav",
                                  "complete c_encoded.mp3 false 3 " + not_found,
                                  "all_complete",
                                  "finished",
                              }));
}

void TestEncodingThread::child_that_cannot_start()
{
    // Found on PATH, but the system cannot run it: the platform's own description.
    const QString program = in("bin/") + stand_in::program_name();
    QVERIFY(QFile::remove(program));
#if defined(Q_OS_WIN)
    QVERIFY(write_file(program, "This is no program.\r\n"));
#else
    QVERIFY(write_file(program, "#!/nonexistent/interpreter\n"));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
#endif
    EncodingThread worker({});
    const Result result = worker.encode_file(job("a.wav"));
    QCOMPARE(result.first, false);
    QVERIFY2(!result.second.isEmpty() && result.second != not_found
                 && !result.second.startsWith("FFmpeg error"),
             qPrintable(result.second));
}

void TestEncodingThread::output_that_is_an_input_is_not_run_data()
{
    // Job 1 writes <output>; job 2 reads <input>; both name the file x_encoded.mp3.
    // How files are told apart (links, parent references, letter case) is the plan's,
    // tested in engine_batch_plan; here the worker leaves the job out and the file whole.
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("input");
    QTest::newRow("same spelling") << "x_encoded.mp3" << "x_encoded.mp3";
    QTest::newRow("its own input") << "x.wav" << "x_encoded.mp3";
}

void TestEncodingThread::output_that_is_an_input_is_not_run()
{
    QFETCH(QString, output);
    QFETCH(QString, input);
    QVERIFY(QDir().mkpath(in("sub")));
    QVERIFY(write_file(in("x.wav"), "wave"));
    QVERIFY(write_file(in("x_encoded.mp3"), "precious"));
#if !defined(Q_OS_WIN)
    QVERIFY(QFile::link(in("x_encoded.mp3"), in("link.mp3")));
    QVERIFY(QFile::link(dir->path(), in("linked")));
#endif

    EncodingJob first = job("x.wav");
    first.output_file = in(output);
    EncodingJob second = job(input);
    second.output_file = in("x_encoded_encoded.mp3");
    EncodingThread worker({first, second});
    BatchRecorder recorder(worker);
    QVERIFY(run_to_end(worker, recorder));

    QCOMPARE(recorder.events,
             QStringList({
                 "started 1/2 x.wav",
                 "skipped 1",
                 "complete " + QFileInfo(output).fileName() + " false 1 " + job_messages::overwrites_input(),
                 "started 2/2 " + QFileInfo(input).fileName(),
                 "complete x_encoded_encoded.mp3 true 2 Success",
                 "all_complete",
                 "finished",
             }));
    QCOMPARE(recorder.causes.first(),
             QStringLiteral("the output file is also an input file of this batch, so it was left untouched"));
    QVERIFY(!ran("x.wav"));
    QCOMPARE(read_file(in("x_encoded.mp3")), QByteArray("precious"));
}

void TestEncodingThread::unfinished_file_never_takes_a_batch_file_data()
{
    // The batch's jobs as "input>output" (paths in the test folder); which jobs are left
    // out, by 1-based position; the rest run. The files named as inputs exist.
    QTest::addColumn<QStringList>("jobs");
    QTest::addColumn<QList<int>>("left_out");
    QTest::newRow("an input is another job's unfinished file")
        << QStringList{"a.wav>a_encoded.mp3", "a_encoded.tarnwhistle-part.mp3>b_encoded.mp3"} << QList<int>{1};
    QTest::newRow("outputs that only look alike") << QStringList{"a.wav>c.mp3", "b.wav>c.mp4", "d.wav>c_part.mp3"}
                                                  << QList<int>{};
}

void TestEncodingThread::unfinished_file_never_takes_a_batch_file()
{
    QFETCH(QStringList, jobs);
    QFETCH(QList<int>, left_out);
    QVERIFY(QDir().mkpath(in("sub")));
    QList<EncodingJob> batch;
    for (const QString &paths : jobs) {
        const QString input = input_of(paths);
        QVERIFY(write_file(in(input), "input " + input.toUtf8()));
        EncodingJob one = job(input);
        one.output_file = in(paths.section('>', 1));
        batch << one;
    }
    EncodingThread worker(batch);
    BatchRecorder recorder(worker);
    QVERIFY(run_to_end(worker, recorder));

    for (int i = 0; i < batch.size(); ++i) {
        const EncodingJob &one = batch.at(i);
        const QString name = QFileInfo(unfinished_path(one.output_file)).fileName();
        const QString complete = recorder.events.filter(QStringLiteral(" %1 ").arg(i + 1)).filter("complete").value(0);
        if (left_out.contains(i + 1)) {
            QVERIFY2(complete.endsWith(job_messages::unfinished_name_taken(name)), qPrintable(complete));
            QVERIFY2(recorder.events.contains(QStringLiteral("skipped %1").arg(i + 1)), qPrintable(complete));
            QVERIFY(!ran(input_of(jobs.at(i))));
        } else {
            QVERIFY2(complete.endsWith(" true " + QString::number(i + 1) + " Success"), qPrintable(complete));
        }
    }
    // Every input is there as it was.
    for (const QString &paths : jobs) {
        const QString input = input_of(paths);
        QCOMPARE(read_file(in(input)), "input " + input.toUtf8());
    }
}

void TestEncodingThread::skip_existing_outputs_data()
{
    // Which outputs exist before the batch of a.wav, b.wav and c.wav (b's as a folder
    // when so named), whether the box is on, and the jobs the stand-in then runs.
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<QStringList>("run");
    QTest::newRow("off: every file again") << QStringList{"a", "c"} << false << QStringList{"a.wav", "b.wav", "c.wav"};
    QTest::newRow("on: only the missing") << QStringList{"a", "c"} << true << QStringList{"b.wav"};
    QTest::newRow("on, an older output beside an interrupted run's file is converted again")
        << QStringList{"a", "b", "b part", "c"} << true << QStringList{"b.wav"};
}

void TestEncodingThread::skip_existing_outputs()
{
    QFETCH(QStringList, existing);
    QFETCH(bool, skip);
    QFETCH(QStringList, run);

    QList<EncodingJob> batch;
    for (const char *name : {"a.wav", "b.wav", "c.wav"}) {
        QVERIFY(write_file(in(name), "wave"));
        batch << job(name);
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
    behave("b.wav", "write", "new");
    EncodingThread worker(batch);
    worker.set_skip_existing(skip);
    BatchRecorder recorder(worker);
    QVERIFY(run_to_end(worker, recorder));

    QStringList ran_now;
    for (const char *name : {"a.wav", "b.wav", "c.wav"}) {
        if (ran(name))
            ran_now << name;
    }
    QCOMPARE(ran_now, run);
    for (int i = 0; i < batch.size(); ++i) {
        const QString name = QFileInfo(batch.at(i).output_file).fileName();
        const QString input = QFileInfo(batch.at(i).input_file).fileName();
        if (run.contains(input)) {
            QVERIFY(!recorder.events.contains(QStringLiteral("skipped %1").arg(i + 1)));
            continue;
        }
        // Left out as a success, announced as not run; the earlier result untouched.
        QVERIFY(recorder.events.contains(QStringLiteral("skipped %1").arg(i + 1)));
        QVERIFY(recorder.events.contains(QStringLiteral("complete %1 true %2 %3")
                                             .arg(name)
                                             .arg(i + 1)
                                             .arg(job_messages::already_converted())));
        QCOMPARE(recorder.kinds.at(i), JobKind::already_converted);
        // Its cause stays empty: the lane fills one in for a failure only, not for a
        // job left out as already converted.
        QCOMPARE(recorder.causes.at(i), QString());
        QCOMPARE(read_file(batch.at(i).output_file), QByteArray("an earlier result"));
    }
    if (run.contains("b.wav") && !existing.contains("b folder"))
        QCOMPARE(read_file(batch.at(1).output_file), QByteArray("new"));
    // An interrupted run's file was written again and moved over its output.
    for (const EncodingJob &one : std::as_const(batch))
        QVERIFY(!QFile::exists(unfinished_path(one.output_file)));
}

void TestEncodingThread::missing_output_folder_data()
{
    // The output folder, gone since it was chosen: whether it can be made again.
    QTest::addColumn<bool>("can_make");
    QTest::newRow("made again") << true;
    QTest::newRow("cannot be made") << false;
}

void TestEncodingThread::missing_output_folder()
{
    QFETCH(bool, can_make);
    // A file where a folder above the output folder would have to be.
    QVERIFY(write_file(in("blocked"), "a file"));
    const QString folder = in(can_make ? "gone/out" : "blocked/out");
    QList<EncodingJob> batch;
    for (const char *name : {"a.wav", "b.wav"}) {
        QVERIFY(write_file(in(name), "wave"));
        EncodingJob one = job(name);
        one.output_file = QDir(folder).filePath(QFileInfo(one.output_file).fileName());
        batch << one;
    }
    EncodingJob beside = job("c.wav");
    QVERIFY(write_file(in("c.wav"), "wave"));
    batch << beside;

    EncodingThread worker(batch);
    BatchRecorder recorder(worker);
    QStringList folder_failures;
    connect(&worker, &EncodingThread::output_folder_failed, this,
            [&](const QString &path, const QString &reason) { folder_failures << path + " | " + reason; });
    QVERIFY(run_to_end(worker, recorder));

    QVERIFY(ran("c.wav"));
    QCOMPARE(QFileInfo(folder).isDir(), can_make);
    if (can_make) {
        QVERIFY(folder_failures.isEmpty());
        QVERIFY(ran("a.wav") && ran("b.wav"));
        QVERIFY(QFile::exists(batch.at(0).output_file) && QFile::exists(batch.at(1).output_file));
        return;
    }
    // Said once, with the system's reason; its files fail with it and never run.
    QCOMPARE(folder_failures.size(), 1);
    QVERIFY2(folder_failures.first().startsWith(QDir::toNativeSeparators(folder) + " | "),
             qPrintable(folder_failures.first()));
    const QString reason = folder_failures.first().section(" | ", 1);
    QVERIFY(!reason.isEmpty());
    QVERIFY(!ran("a.wav") && !ran("b.wav"));
    for (int i = 0; i < 2; ++i) {
        QVERIFY2(recorder.events.contains(QStringLiteral("complete %1 false %2 %3")
                                              .arg(QFileInfo(batch.at(i).output_file).fileName())
                                              .arg(i + 1)
                                              .arg(job_messages::output_folder(reason))),
                 qPrintable(recorder.events.join('\n')));
    }
}

void TestEncodingThread::cause_comes_beside_the_message()
{
    // The cause comes early; encoder statistics and the closing words fill the last
    // 500 characters after it.
    QByteArray text = "[3gp @ 0x55d0] Could not find tag for codec mp3 in stream #1, codec not currently supported "
                      "in container\nCould not write header for output file #0 (incorrect codec parameters ?): "
                      "Invalid argument\nError initializing output stream 0:0 -- \n";
    for (int i = 0; i < 20; ++i)
        text += "[libmp3lame @ 0x55d1] 3 frames left in the queue on closing\n[aac @ 0x55d2] Qavg: 64848.375\n";
    text += "Conversion failed!\n";
    behave("a.wav", "stderr", text);
    behave("a.wav", "code", "1");
    EncodingThread worker({job("a.wav")});
    BatchRecorder recorder(worker);
    QVERIFY(run_to_end(worker, recorder));
    // The message is as it always was: FFmpeg's last 500 characters.
    const QString message = "FFmpeg error: " + QString::fromUtf8(text).right(500);
    QCOMPARE(recorder.events.at(1), "complete a_encoded.mp3 false 1 " + message);
    QCOMPARE(recorder.kinds, QList<JobKind>{JobKind::failed});
    QCOMPARE(recorder.causes,
             QStringList{"Could not find tag for codec mp3 in stream #1, codec not currently supported in container"});
}

void TestEncodingThread::end_named_for_what_it_was_data()
{
    // What the stand-in ffmpeg does and what the stand-in ffprobe says of its file.
    QTest::addColumn<QByteArray>("error_text");
    QTest::addColumn<QByteArray>("how");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("ffprobe");
    QTest::addColumn<JobKind>("kind");
    QTest::addColumn<QString>("cause");

    const QByteArray description = banner("00:00:10.00") + stats(1490) + '\r';
#if !defined(Q_OS_WIN)
    // The out-of-memory killer, a user's kill: its banner and statistics are no cause.
    QTest::newRow("killed from outside") << description << QByteArray("signal") << QByteArray("KILL") << QString()
                                         << JobKind::failed << "FFmpeg was stopped by signal 9 (Killed)";
#endif
    QTest::newRow("the file not closed, exit 0")
        << description + "Error closing file {unfinished}: Input/output error\n" << QByteArray("code")
        << QByteArray("0") << QString() << JobKind::failed << "Input/output error";
    QTest::newRow("exit 0, and ffprobe cannot open the file")
        << description << QByteArray("code") << QByteArray("0")
        << "exit 1\nstderr {input}: moov atom not found\\n\n" << JobKind::failed
        << "the output is incomplete (moov atom not found)";
    QTest::newRow("exit 0, and ffprobe opens it") << description << QByteArray("code") << QByteArray("0")
                                                  << QString() << JobKind::converted << QString();
}

void TestEncodingThread::end_named_for_what_it_was()
{
    // However a conversion ends, the older output stays unless the new file is sound,
    // and nothing is left under the unfinished name.
    QFETCH(QByteArray, error_text);
    QFETCH(QByteArray, how);
    QFETCH(QByteArray, value);
    QFETCH(QString, ffprobe);
    QFETCH(JobKind, kind);
    QFETCH(QString, cause);
    const EncodingJob clip = job("clip.wav");
    QVERIFY(write_file(clip.output_file, "older"));
    const QString unfinished = unfinished_path(clip.output_file);
    behave("clip.wav", "write", "new");
    behave("clip.wav", "stderr", error_text.replace("{unfinished}", unfinished.toUtf8()));
    behave("clip.wav", how.constData(), value);
    QVERIFY(stand_in::set_ffprobe_orders(in("bin"), ffprobe));

    EncodingThread worker({clip});
    BatchRecorder recorder(worker);
    QVERIFY(run_to_end(worker, recorder));
    QCOMPARE(recorder.kinds, QList<JobKind>{kind});
    QCOMPARE(recorder.causes, QStringList{cause});
    QCOMPARE(read_file(clip.output_file), QByteArray(kind == JobKind::converted ? "new" : "older"));
    QVERIFY(!QFile::exists(unfinished));
}

void TestEncodingThread::refused_before_ffmpeg_runs_data()
{
    // What the input is, or how long its output's name: whether FFmpeg runs, and the
    // cause of a job it does not run for.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("cause");

    const QString bytes = name_unit() == NameUnit::bytes ? QStringLiteral("bytes") : QStringLiteral("characters");
#if !defined(Q_OS_WIN)
    // FFmpeg would wait at its open until something writes to it.
    QTest::newRow("a FIFO") << "pipe.wav" << "not a regular file";
#endif
    QTest::newRow("an output name too long for the folder")
        << QString(250, 'a') + ".wav"
        << QStringLiteral("the output's name is too long for this folder (262 %1, at most %2)")
               .arg(bytes)
               .arg(name_limit(QDir::tempPath()));
    // The output's name fits; its unfinished name, 17 longer, is shortened to fit.
    QTest::newRow("234 ASCII letters") << QString(222, 'b') + ".wav" << QString();
#if !defined(Q_OS_WIN)
    // Where names are counted in bytes: 231 of them (Windows counts UTF-16 units).
    QTest::newRow("77 Japanese letters") << QString(77, QChar(0x3042)) + ".wav" << QString();
#endif
}

void TestEncodingThread::refused_before_ffmpeg_runs()
{
    QFETCH(QString, input);
    QFETCH(QString, cause);
    if (input == QLatin1String("pipe.wav")) {
#if !defined(Q_OS_WIN)
        QCOMPARE(::mkfifo(QFile::encodeName(in(input)).constData(), 0600), 0);
#endif
    } else {
        QVERIFY(write_file(in(input), "wave"));
    }
    // The stand-in's own files beside so long an input would be too long themselves.
    QVERIFY(stand_in::set_orders(in("bin"), QStringLiteral("log {dir}/args.log\n")));
    EncodingThread worker({job(input)});
    BatchRecorder recorder(worker);
    QVERIFY(run_to_end(worker, recorder));
    const QList<QStringList> runs = stand_in::runs_in(in("bin/args.log"));
    if (!cause.isEmpty()) {
        QCOMPARE(recorder.kinds, QList<JobKind>{JobKind::failed});
        QCOMPARE(recorder.causes, QStringList{cause});
        QCOMPARE(runs.size(), 0);
        return;
    }
    QVERIFY2(recorder.kinds == QList<JobKind>{JobKind::converted}, qPrintable(recorder.events.join(QLatin1Char('\n'))));
    QCOMPARE(runs.size(), 1);
    const QString written = QFileInfo(runs.at(0).last()).fileName();
    QVERIFY(is_unfinished_name(written));
    QVERIFY2(name_length(written) <= name_limit(dir->path()), qPrintable(written));
    QVERIFY(QFile::exists(job(input).output_file));
}

void TestEncodingThread::the_file_at_fault_is_named_data()
{
    // What FFmpeg says, and which file the end of the batch then names.
    QTest::addColumn<QByteArray>("error_text");
    QTest::addColumn<QString>("named");
    QTest::newRow("the input gone") << QByteArray("{input}: No such file or directory\n") << "clip.wav";
    QTest::newRow("the output refused") << QByteArray("{unfinished}: Permission denied\n") << "clip_encoded.mp3";
    QTest::newRow("nothing named, as a refused codec") << QByteArray("[mp3 @ 0x5] Unsupported sample rate\n"
                                                                     "Conversion failed!\n")
                                                       << "clip_encoded.mp3";
}

void TestEncodingThread::the_file_at_fault_is_named()
{
    QFETCH(QByteArray, error_text);
    QFETCH(QString, named);
    const EncodingJob clip = job("clip.wav");
    QVERIFY(write_file(clip.input_file, "wave"));
    behave("clip.wav", "stderr",
           error_text.replace("{input}", clip.input_file.toUtf8())
               .replace("{unfinished}", unfinished_path(clip.output_file).toUtf8()));
    behave("clip.wav", "code", "1");
    EncodingThread worker({clip});
    BatchRecorder recorder(worker);
    BatchOutcome outcome(1);
    QObject::connect(&worker, &EncodingThread::job_finished, &recorder.context,
                     [&](int, const JobResult &result) { outcome.record(clip, result); });
    QVERIFY(run_to_end(worker, recorder));
    QVERIFY2(outcome.first_failure().startsWith(named + ": "), qPrintable(outcome.first_failure()));
}

void TestEncodingThread::original_date_data()
{
    QTest::addColumn<bool>("input_there");
    QTest::newRow("the original's date") << true;
    // The stand-in converts an input that is not there; its date cannot be read, which
    // is a note and never a failure.
    QTest::newRow("no date to give") << false;
}

void TestEncodingThread::original_date()
{
    QFETCH(bool, input_there);
    const QDateTime then(QDate(2001, 2, 3), QTime(4, 5, 6));
    if (input_there) {
        QVERIFY(write_file(in("a.wav"), "RIFF"));
        QFile input(in("a.wav"));
        QVERIFY(input.open(QIODevice::ReadWrite) && input.setFileTime(then, QFileDevice::FileModificationTime));
    }
    EncodingJob dated = job("a.wav");
    dated.keep_dates = true;
    EncodingThread worker({dated});
    BatchRecorder recorder(worker);
    QStringList notes;
    QObject::connect(&worker, &EncodingThread::job_finished, &recorder.context,
                     [&notes](int, const JobResult &result) { notes = result.notes; });
    QVERIFY(run_to_end(worker, recorder));
    QCOMPARE(recorder.kinds, QList<JobKind>{JobKind::converted});
    QVERIFY(QFileInfo::exists(dated.output_file));
    if (input_there) {
        QCOMPARE(QFileInfo(dated.output_file).lastModified(), then);
        QCOMPARE(notes, QStringList());
    } else {
        QVERIFY(QFileInfo(dated.output_file).lastModified() > then);
        QCOMPARE(notes, QStringList{"The converted file keeps today's date: the original's date cannot be read"});
    }
}

void TestEncodingThread::batch_waits_while_the_disk_is_full_data()
{
    // What the user does while the batch waits: frees space and resumes, resumes with
    // the disk still full first, or cancels.
    QTest::addColumn<QString>("then");
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("space freed, then Resume") << "free" << QByteArray("1");
    QTest::newRow("Resume with the disk still full, then space freed") << "still full" << QByteArray("1");
    QTest::newRow("Cancel") << "cancel" << QByteArray("1");
    // FFmpeg 5.1 when only its index does not fit, as in an mp4: the same words, exit 0.
    QTest::newRow("FFmpeg exits with 0 all the same") << "free" << QByteArray("0");
}

void TestEncodingThread::batch_waits_while_the_disk_is_full()
{
    QFETCH(QString, then);
    QFETCH(QByteArray, code);
    QList<EncodingJob> batch;
    for (const char *name : {"a.wav", "b.wav"}) {
        QVERIFY(write_file(in(name), "wave"));
        batch << job(name);
    }
    // As FFmpeg 5.1 reports a full disk: early, then its statistics.
    const QString unfinished = unfinished_path(batch.at(0).output_file);
    QByteArray report = "size=     1kB time=00:00:01.00 bitrate=1.0kbits/s speed=10x    \r"
                        "av_interleaved_write_frame(): No space left on device\n"
                        "Error writing trailer of " + unfinished.toUtf8() + ": No space left on device\n";
    for (int i = 0; i < 20; ++i)
        report += "[libmp3lame @ 0x55d1] lame: output buffer too small\n[aac @ 0x55d2] Qavg: 64848.375\n";
    report += "Conversion failed!\n";
    behave("a.wav", "write", "half of it");
    behave("a.wav", "stderr", report);
    behave("a.wav", "code", code);

    EncodingThread worker(batch);
    BatchRecorder recorder(worker);
    worker.start();
    const QString held = "held 1 disk_full " + QDir::toNativeSeparators(dir->path());
    QTRY_COMPARE_WITH_TIMEOUT(recorder.events.count(held), 1, 20000);
    // Paused as by "Pause", the file not reported, its unfinished file gone (the space
    // it took is free again), nothing further started.
    QVERIFY(worker.paused());
    QCOMPARE(recorder.events, (QStringList{"started 1/2 a.wav", held}));
    QCOMPARE(recorder.holds.value(0).kind, BatchHold::Kind::disk_full);
    QCOMPARE(BatchHold::status_text(recorder.holds.value(0)),
             "Paused: the disk of " + QDir::toNativeSeparators(dir->path())
                 + " is full. Free some space, then press Resume.");
    QVERIFY(!QFile::exists(unfinished));
    QVERIFY(!ran("b.wav"));

    QStringList expected{"started 1/2 a.wav", held};
    if (then == "cancel") {
        worker.cancel();
        QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 20000);
        QVERIFY(worker.wait(5000));
        expected << "complete a_encoded.mp3 false 1 Cancelled by user" << "all_complete" << "finished";
        QCOMPARE(recorder.events, expected);
        QCOMPARE(recorder.kinds, QList<JobKind>{JobKind::cancelled});
        QVERIFY(!ran("b.wav"));
        return;
    }
    if (then == "still full") {
        // Runs the file again from its beginning, and waits again with the same words.
        worker.resume();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.events.count(held), 2, 20000);
        expected << "started 1/2 a.wav" << held;
        QCOMPARE(recorder.events, expected);
        QVERIFY(worker.paused());
    }
    // Space freed: the stand-in now converts the file.
    QVERIFY(install_stand_in(QString::fromLatin1(every_run)));
    behave("a.wav", "write", "whole");
    worker.resume();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 20000);
    QVERIFY(worker.wait(5000));
    expected << "started 1/2 a.wav" << "complete a_encoded.mp3 true 1 Success" << "started 2/2 b.wav"
             << "complete b_encoded.mp3 true 2 Success" << "all_complete" << "finished";
    QCOMPARE(recorder.events, expected);
    QCOMPARE(read_file(batch.at(0).output_file), QByteArray("whole"));
    QVERIFY(!worker.paused());
}

void TestEncodingThread::batch_waits_while_a_folder_is_gone_data()
{
    // Which folder of the second job goes away after the first job.
    QTest::addColumn<QString>("gone");
    QTest::newRow("its output folder") << "out";
    QTest::newRow("its input's folder") << "src";
}

void TestEncodingThread::batch_waits_while_a_folder_is_gone()
{
    QFETCH(QString, gone);
    QVERIFY(QDir().mkpath(in("out")) && QDir().mkpath(in("src")));
    QVERIFY(write_file(in("a.wav"), "wave") && write_file(in("src/b.wav"), "wave"));
    const QList<EncodingJob> batch{mp3_job(in("a.wav"), in("out")), mp3_job(in("src/b.wav"), in("out"))};
    EncodingThread worker(batch);
    BatchRecorder recorder(worker);
    // Held between the two files.
    QVERIFY(start_held_after_job(worker, recorder, 1, 20000));
    // The folder goes away, as with a drive unplugged; its files with it.
    QVERIFY(QDir(in(gone)).removeRecursively());
    worker.resume();

    const QString held = "held 2 folder_unreachable " + QDir::toNativeSeparators(in(gone));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.events.contains(held), 20000);
    QVERIFY(worker.paused());
    QCOMPARE(BatchHold::status_text(recorder.holds.value(0)),
             "Paused: " + QDir::toNativeSeparators(in(gone)) + " is not reachable. Reconnect it, then press Resume.");
    QVERIFY(!ran("src/b.wav"));
    // Never made again: that would put the files where the drive was.
    QVERIFY(!QFileInfo::exists(in(gone)));

    // Back again.
    QVERIFY(QDir().mkpath(in(gone)));
    if (gone == "src")
        QVERIFY(write_file(in("src/b.wav"), "wave"));
    worker.resume();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 20000);
    QVERIFY(worker.wait(5000));
    QCOMPARE(recorder.events, (QStringList{"started 1/2 a.wav", "complete a_encoded.mp3 true 1 Success",
                                           "started 2/2 b.wav", held, "started 2/2 b.wav",
                                           "complete b_encoded.mp3 true 2 Success", "all_complete", "finished"}));
    QVERIFY(QFile::exists(batch.at(1).output_file));
}

namespace {

// A batch of the stand-in's files inside in("Album") with the folders' layout kept in
// in("out"), as the window plans it.
QList<EncodingJob> mirrored_batch(const QDir &dir, const QStringList &names)
{
    QList<ListedFile> files;
    for (const QString &name : names)
        files.append({dir.filePath(QStringLiteral("Album/") + name), dir.filePath(QStringLiteral("Album"))});
    return plan_outputs(files, mp3_job(QString()), dir.filePath(QStringLiteral("out")), true,
                        [](const QString &) { return FileSystemRules{}; })
        .jobs;
}

} // namespace

void TestEncodingThread::folders_of_the_layout_are_made_when_written()
{
    // Three discs; the third's output the check refused; a folder without media files.
    for (const char *name : {"Album/CD1/a.wav", "Album/CD2/b.wav", "Album/CD3/c.wav"}) {
        QVERIFY(QDir().mkpath(QFileInfo(in(name)).absolutePath()));
        QVERIFY(write_file(in(name), "wave"));
    }
    QVERIFY(QDir().mkpath(in("Album/Scans")) && QDir().mkpath(in("out")));
    const QList<EncodingJob> batch = mirrored_batch(QDir(dir->path()), {"CD1/a.wav", "CD2/b.wav", "CD3/c.wav"});
    QCOMPARE(batch.at(1).output_file, QDir::toNativeSeparators(in("out/Album/CD2/b_encoded.mp3")));
    EncodingThread worker(batch);
    worker.set_problems({{2, OutputProblem::Kind::name_refused, QStringLiteral("the name is refused")}});
    BatchRecorder recorder(worker);
    QVERIFY(start_held_after_job(worker, recorder, 1, 20000));
    // Only the folder of the output written so far.
    QVERIFY(QFile::exists(batch.at(0).output_file));
    QVERIFY(!QFileInfo::exists(in("out/Album/CD2")));
    worker.resume();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 20000);
    QVERIFY(worker.wait(5000));

    QVERIFY(QFile::exists(batch.at(1).output_file));
    QVERIFY(!ran("Album/CD3/c.wav"));
    QCOMPARE(QDir(in("out/Album")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{"CD1", "CD2"}));
    QCOMPARE(recorder.events.mid(recorder.events.size() - 4, 2),
             (QStringList{"skipped 3", "complete c_encoded.mp3 false 3 Skipped: the name is refused"}));
    QCOMPARE(recorder.kinds.last(), JobKind::not_run);
    QCOMPARE(recorder.causes.last(), QStringLiteral("the name is refused"));
}

void TestEncodingThread::folder_of_the_layout_never_made_where_the_drive_was()
{
    for (const char *name : {"Album/CD1/a.wav", "Album/CD2/b.wav"}) {
        QVERIFY(QDir().mkpath(QFileInfo(in(name)).absolutePath()));
        QVERIFY(write_file(in(name), "wave"));
    }
    QVERIFY(QDir().mkpath(in("out")));
    const QList<EncodingJob> batch = mirrored_batch(QDir(dir->path()), {"CD1/a.wav", "CD2/b.wav"});
    EncodingThread worker(batch);
    BatchRecorder recorder(worker);
    QVERIFY(start_held_after_job(worker, recorder, 1, 20000));
    // The output folder goes away with its drive before the second disc's folder is made.
    QVERIFY(QDir(in("out")).removeRecursively());
    worker.resume();

    const QString held = "held 2 folder_unreachable " + QDir::toNativeSeparators(in("out"));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.events.contains(held), 20000);
    QVERIFY(!ran("Album/CD2/b.wav"));
    QVERIFY(!QFileInfo::exists(in("out")));

    // The drive is back: the folder is made, and the file written.
    QVERIFY(QDir().mkpath(in("out")));
    worker.resume();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 20000);
    QVERIFY(worker.wait(5000));
    QVERIFY(QFile::exists(batch.at(1).output_file));
    QCOMPARE(recorder.events.mid(recorder.events.size() - 4),
             (QStringList{"started 2/2 b.wav", "complete b_encoded.mp3 true 2 Success", "all_complete", "finished"}));
}

void TestEncodingThread::skip_existing_with_the_layout_kept()
{
    // An earlier run converted the first disc and was cut off during the second's.
    for (const char *name : {"Album/CD1/01.wav", "Album/CD2/01.wav"}) {
        QVERIFY(QDir().mkpath(QFileInfo(in(name)).absolutePath()));
        QVERIFY(write_file(in(name), "wave"));
    }
    const QList<EncodingJob> batch = mirrored_batch(QDir(dir->path()), {"CD1/01.wav", "CD2/01.wav"});
    for (const EncodingJob &job : batch) {
        QVERIFY(QDir().mkpath(QFileInfo(job.output_file).absolutePath()));
        QVERIFY(write_file(job.output_file, "older"));
    }
    QVERIFY(write_file(unfinished_path(batch.at(1).output_file), "a piece"));
    behave("01.wav", "write", "new");
    EncodingThread worker(batch);
    worker.set_skip_existing(true);
    BatchRecorder recorder(worker);
    QVERIFY(run_to_end(worker, recorder));
    QCOMPARE(recorder.kinds, (QList<JobKind>{JobKind::already_converted, JobKind::converted}));
    QCOMPARE(read_file(batch.at(0).output_file), QByteArray("older"));
    QCOMPARE(read_file(batch.at(1).output_file), QByteArray("new"));
    QVERIFY(!QFileInfo::exists(unfinished_path(batch.at(1).output_file)));
}

void TestEncodingThread::layout_deeper_than_the_classic_windows_limit()
{
    // Folders whose output path passes Windows' classic 260 characters: made, written by
    // FFmpeg and moved into place through their long form.
    const QString deep = QStringList(5, QString(60, QLatin1Char('d'))).join(QLatin1Char('/'));
    const QString name = "Album/" + deep + "/01.wav";
    QVERIFY(QDir().mkpath(QFileInfo(in(name)).absolutePath()));
    QVERIFY(write_file(in(name), "wave"));
    QVERIFY(QDir().mkpath(in("out")));
    const QList<EncodingJob> batch = mirrored_batch(QDir(dir->path()), {deep + "/01.wav"});
    QVERIFY(batch.at(0).output_file.size() > 300);
    behave("01.wav", "write", "new");
    EncodingThread worker(batch);
    BatchRecorder recorder(worker);
    QVERIFY(run_to_end(worker, recorder));
    QVERIFY2(recorder.kinds == QList<JobKind>{JobKind::converted}, qPrintable(recorder.events.join('\n')));
    QCOMPARE(read_file(batch.at(0).output_file), QByteArray("new"));
    QVERIFY(!QFileInfo::exists(unfinished_path(batch.at(0).output_file)));
}

void TestEncodingThread::batch_waits_while_the_older_output_is_in_use()
{
#if defined(HOLD_OPEN)
    // Another program holds the older output open without letting others delete it,
    // as a media player does: the finished conversion cannot take its name.
    const EncodingJob clip = job("clip.wav");
    const QString unfinished = unfinished_path(clip.output_file);
    QVERIFY(write_file(clip.input_file, "wave") && write_file(clip.output_file, "older"));
    behave("clip.wav", "write", "new");
    QProcess holder;
    holder.start(QStringLiteral(HOLD_OPEN), {QDir::toNativeSeparators(clip.output_file), QDir::toNativeSeparators(in("release"))});
    QVERIFY2(holder.waitForStarted(30000), qPrintable(holder.errorString()));
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += holder.readAllStandardOutput()).contains("holding"), 30000);

    EncodingThread worker({clip});
    BatchRecorder recorder(worker);
    worker.start();
    const QString held = QStringLiteral("held 1 file_in_use clip_encoded.mp3");
    QTRY_COMPARE_WITH_TIMEOUT(recorder.events.count(held), 1, 60000);
    QVERIFY(worker.paused());
    QCOMPARE(BatchHold::status_text(recorder.holds.value(0)),
             QStringLiteral("Paused: clip_encoded.mp3 is in use by another program. Close it, then press Resume."));
    // The finished conversion is kept while the batch waits, the older output untouched.
    QCOMPARE(read_file(unfinished), QByteArray("new"));
    QCOMPARE(read_file(clip.output_file), QByteArray("older"));
    // Still held: waits again, without converting anew.
    worker.resume();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.events.count(held), 2, 60000);

    QVERIFY(write_file(in("release"), QByteArray()));
    QVERIFY(holder.waitForFinished(30000));
    QCOMPARE(holder.exitCode(), 0);
    worker.resume();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 60000);
    QVERIFY(worker.wait(5000));
    QCOMPARE(recorder.events, (QStringList{"started 1/1 clip.wav", held, held,
                                           "complete clip_encoded.mp3 true 1 Success", "all_complete", "finished"}));
    QCOMPARE(read_file(clip.output_file), QByteArray("new"));
    QVERIFY(!QFile::exists(unfinished));
    QCOMPARE(stand_in::runs_in(clip.input_file + ".args").size(), 1);
#else
    QSKIP("Windows refuses to replace a file another program holds open; elsewhere it can be replaced");
#endif
}

void TestEncodingThread::child_is_in_a_job_that_ends_with_the_application()
{
#if defined(Q_OS_WIN)
    // The job object kills what still runs in it when the application's handle to it
    // closes, which the system does however the application ends.
    behave("a.wav", "job");
    EncodingThread worker({});
    QCOMPARE(worker.encode_file(job("a.wav")), Result(true, "Success"));
    const QByteArray membership = read_file(in("a.wav.job")).trimmed();
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) {
        // Wine (8.0) answers every question about a job's limits with "none set". The
        // child is in a job all the same, which it did not inherit from this process,
        // and that the job ends it is what the next test shows.
        BOOL this_in_job = TRUE;
        QVERIFY(IsProcessInJob(GetCurrentProcess(), nullptr, &this_in_job));
        QVERIFY(!this_in_job);
        QVERIFY2(membership == "kill-on-close" || membership == "job (limits 0)", membership.constData());
    } else {
        QCOMPARE(membership, QByteArray("kill-on-close"));
    }
#else
    QSKIP("Windows ties the child to the application with a job object; Linux with its parent-death signal");
#endif
}

void TestEncodingThread::child_ends_when_the_application_is_killed()
{
    // A process of its own runs the worker on a job whose child hangs; that process
    // is then killed without any chance to clean up, as a crash or the task manager
    // would end the application.
    behave("a.wav", "sleep");
    QProcess application;
    application.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(WORKER_HOST)));
    application.setArguments({in("a.wav")});
    application.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    application.start();
    QVERIFY2(application.waitForStarted(30000), qPrintable(application.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(pid_of("a.wav") > 0, 30000);
    const qint64 child = pid_of("a.wav");
    QVERIFY(!support::process_ended(child));

    application.kill();
    QVERIFY(application.waitForFinished(30000));
    QTRY_VERIFY2_WITH_TIMEOUT(support::process_ended(child),
                              qPrintable(QStringLiteral("the child %1 outlived the application").arg(child)), 20000);
}

void TestEncodingThread::progress_of_a_job_data()
{
    // script: what the stand-in writes, and when; duration: the duration every report
    // carries; reported: the positions the child reports, in order, as they are to be
    // reported (clamped). Each report is one of them, in order, and the last is last.
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<QList<qint64>>("reported");

    QList<qint64> every_quarter;
    for (qint64 ms = 0; ms <= 2000; ms += 250)
        every_quarter << ms;
    QTest::newRow("positions in order, with the input's duration")
        << after(0, banner("00:00:02.00")) + advancing(0.15, 0, 1750, 250)
               + after(0.15, "size= 24kB time=00:00:02.00 bitrate= 65.1kbits/s speed=1.01x    \n")
        << qint64(2000) << every_quarter;
    QTest::newRow("clamped to the duration")
        << after(0, banner("00:00:01.00")) + advancing(0.15, 400, 1900, 500) << qint64(1000)
        << QList<qint64>{400, 900, 1000, 1000};
    QTest::newRow("the last position comes just before the end")
        << after(0, banner("00:00:02.00")) + after(0.15, stats(1000)) + after(0.03, stats(2000)) << qint64(2000)
        << QList<qint64>{1000, 2000};
    QTest::newRow("duration N/A") << after(0, banner("N/A")) + advancing(0.15, 300, 900, 300) << qint64(-1)
                                  << QList<qint64>{300, 600, 900};
    QTest::newRow("no banner at all") << advancing(0.15, 300, 900, 300) << qint64(-1)
                                      << QList<qint64>{300, 600, 900};
    QTest::newRow("garbage, overlong and unreadable lines are ignored")
        << after(0, banner("00:00:02.00")) + after(0.15, stats(500))
               + after(0.15, "\xff\xfe garbage time=junk size= time=00:99:00.00\n")
               + after(0.15, QByteArray(10000, 'x') + " time=00:00:01.90 \r") + after(0.15, stats(1000))
               + after(0.15, "size=  0kB time=N/A bitrate=N/A speed=N/A    \r")
               + after(0.15, "size=  0kB time=-00:00:00.02 bitrate=N/A\r") + after(0.15, stats(1500))
        << qint64(2000) << QList<qint64>{500, 1000, 1500};
}

void TestEncodingThread::progress_of_a_job()
{
    QFETCH(QByteArray, script);
    QFETCH(qint64, duration);
    QFETCH(QList<qint64>, reported);

    behave("clip.wav", "script", script);
    EncodingThread worker({job("clip.wav")});
    BatchRecorder recorder(worker, BatchRecorder::with_progress);
    QVERIFY(run_to_end(worker, recorder));

    // Every report between the job's start and its end.
    const QStringList events = recorder.events;
    QVERIFY2(!recorder.progress.isEmpty(), qPrintable(events.join('\n')));
    QCOMPARE(events.size(), recorder.progress.size() + 4);
    QCOMPARE(events.first(), "started 1/1 clip.wav");
    QCOMPARE(events.mid(events.size() - 3),
             QStringList({"complete clip_encoded.mp3 true 1 Success", "all_complete", "finished"}));

    // Before the first statistics line, a known duration may be reported at 0.
    const QList<qint64> allowed = QList<qint64>{0} + reported;
    qsizetype matched = -1;
    for (const BatchRecorder::Report &report : recorder.progress) {
        QCOMPARE(report.current, 1);
        QCOMPARE(report.duration_ms, duration);
        const qsizetype at = allowed.indexOf(report.position_ms, matched + 1);
        QVERIFY2(at > matched, qPrintable(QStringLiteral("%1 out of order or never reported, in:\n%2")
                                              .arg(report.position_ms)
                                              .arg(events.join('\n'))));
        matched = at;
    }
    QCOMPARE(recorder.progress.last().position_ms, reported.last());
}

void TestEncodingThread::progress_belongs_to_the_running_job()
{
    // a reports and succeeds, b reports and fails, c reports nothing.
    behave("a.wav", "script", after(0, banner("00:00:03.00")) + advancing(0.15, 1000, 3000, 1000));
    behave("b.wav", "script", after(0, stats(700)));
    behave("b.wav", "code", "1");
    EncodingThread worker({job("a.wav"), job("b.wav"), job("c.wav")});
    BatchRecorder recorder(worker, BatchRecorder::with_progress);
    QVERIFY(run_to_end(worker, recorder));

    // The events with each job's run of progress reports as one line.
    QStringList outline;
    int running = 0;
    for (const QString &event : recorder.events) {
        if (event.startsWith("progress ")) {
            QVERIFY2(running > 0 && event.startsWith(QStringLiteral("progress %1 ").arg(running)),
                     qPrintable(event + " outside its job, in:\n" + recorder.events.join('\n')));
            if (outline.last() != event.left(10))
                outline << event.left(10);
            continue;
        }
        if (event.startsWith("started "))
            running = event.mid(8, 1).toInt();
        else if (event.startsWith("complete "))
            running = 0;
        outline << event.section(' ', 0, 1);
    }
    QCOMPARE(outline, QStringList({"started 1/3", "progress 1", "complete a_encoded.mp3", "started 2/3",
                                   "progress 2", "complete b_encoded.mp3", "started 3/3", "complete c_encoded.mp3",
                                   "all_complete", "finished"}));
    QVERIFY(recorder.events.contains("progress 1 3000/3000"));
    QVERIFY(recorder.events.contains("progress 2 700/-1"));
}

void TestEncodingThread::progress_is_coalesced()
{
    // Bursts of 400 statistics lines, each written on its own, a quarter of a second
    // apart: the reports come at most about ten a second, and the last position is
    // among them.
    QByteArray script = after(0, banner("N/A"));
    for (int burst = 0; burst < 6; ++burst) {
        script += after(0.25, QByteArray());
        for (int i = burst * 400; i < (burst + 1) * 400; ++i)
            script += after(0, QStringLiteral("size= 1kB time=00:%1:%2.%3 x\r")
                                   .arg(i / 6000, 2, 10, QLatin1Char('0'))
                                   .arg(i / 100 % 60, 2, 10, QLatin1Char('0'))
                                   .arg(i % 100, 2, 10, QLatin1Char('0'))
                                   .toLatin1());
    }
    behave("loud.wav", "script", script);

    EncodingThread worker({job("loud.wav")});
    QMutex mutex;
    QList<qint64> at_ms, positions;
    QElapsedTimer clock;
    clock.start();
    connect(
        &worker, &EncodingThread::job_progress, &worker,
        [&](int, qint64 position) {
            QMutexLocker lock(&mutex);
            at_ms << clock.elapsed();
            positions << position;
        },
        Qt::DirectConnection);
    BatchRecorder recorder(worker);
    QVERIFY(run_to_end(worker, recorder));
    QCOMPARE(recorder.events.at(1), "complete loud_encoded.mp3 true 1 Success");

    QMutexLocker lock(&mutex);
    QVERIFY(!positions.isEmpty());
    QCOMPARE(positions.last(), qint64(2399 * 10));
    QVERIFY(std::is_sorted(positions.begin(), positions.end()));
    // Reports at least 100 ms apart, the last one (handed on at the end) aside.
    const qint64 span_ms = at_ms.last() - at_ms.first();
    QVERIFY2(positions.size() <= span_ms / 100 + 3,
             qPrintable(QStringLiteral("%1 reports in %2 ms").arg(positions.size()).arg(span_ms)));
}

void TestEncodingThread::stall_guard_data()
{
    // With a limit of 1.5 s. A child that is not stopped ends with exit status 0.
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("message");

    const QByteArray start = after(0, banner("00:00:30.00"));
    const auto again = [](const QByteArray &line) { return after(0.2, line).repeated(100); };
    QTest::newRow("advances for more than three times the limit")
        << start + advancing(0.2, 0, 25000, 1000) << "Success";
    QTest::newRow("advances past the input's stated duration")
        << after(0, banner("00:00:01.00")) + advancing(0.2, 0, 25000, 1000) << "Success";
    QTest::newRow("slow: a hundredth of a second at a time") << start + advancing(0.2, 0, 250, 10) << "Success";
    QTest::newRow("reports nothing") << hang << timed_out;
    QTest::newRow("prints its banner, then nothing") << start + hang << timed_out;
    QTest::newRow("advances, then hangs") << start + advancing(0.2, 0, 1000, 500) + hang
                                          << timed_out;
    QTest::newRow("statistics go on, the position stops")
        << start + advancing(0.2, 0, 1000, 500) + again(stats(1000)) << timed_out;
    QTest::newRow("statistics go on without a time")
        << start + again("size=   0kB time=N/A bitrate=N/A speed=N/A    \r") << timed_out;
    QTest::newRow("the position only goes back") << start + after(0.2, stats(20000)) + again(stats(1000))
                                                 << timed_out;
    QTest::newRow("garbage goes on") << start + again("time=soon \r") << timed_out;
}

void TestEncodingThread::stall_guard()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, message);

    behave("clip.wav", "script", script);
    EncodingThread worker({job("clip.wav")});
    worker.set_time_limit(1500ms);
    BatchRecorder recorder(worker);
    worker.start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 60000);
    QVERIFY(worker.wait(5000));
    QCOMPARE(recorder.events.at(1), QStringLiteral("complete clip_encoded.mp3 %1 1 %2")
                                        .arg(message == "Success" ? "true" : "false", message));
    QCOMPARE(recorder.kinds, QList<JobKind>{message == "Success" ? JobKind::converted : JobKind::timed_out});
    QVERIFY(process_gone(pid_of("clip.wav")));
}

void TestEncodingThread::output_of_a_job_that_did_not_succeed_data()
{
    // had_output: an older output, two days old, is there before the job; stale: an
    // unfinished file of a killed run is there; writes: the stand-in writes `written`
    // to the file it is told to write; ending: how the job ends. Afterwards the
    // output's name holds the new result after a success and the older output, byte for
    // byte and untouched, after anything else; no unfinished file is left either way.
    QTest::addColumn<bool>("had_output");
    QTest::addColumn<bool>("stale");
    QTest::addColumn<bool>("writes");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("ending");

    const QByteArray half("half-written");
    QTest::newRow("created, then failed") << false << false << true << half << "fails";
    QTest::newRow("created, then cancelled") << false << false << true << half << "cancelled";
    QTest::newRow("created, then timed out") << false << false << true << half << "times out";
    QTest::newRow("created empty, then failed") << false << false << true << QByteArray() << "fails";
    QTest::newRow("older output, written, then failed") << true << false << true << half << "fails";
    QTest::newRow("older output, written, then cancelled") << true << false << true << half << "cancelled";
    QTest::newRow("older output, written, then timed out") << true << false << true << QByteArray() << "times out";
    QTest::newRow("older output, nothing written, failed") << true << false << false << half << "fails";
    QTest::newRow("older output, nothing written, cancelled") << true << false << false << half << "cancelled";
    QTest::newRow("a killed run's file, then failed") << true << true << false << half << "fails";
    QTest::newRow("a killed run's file, then cancelled") << false << true << true << half << "cancelled";
    QTest::newRow("a success") << false << false << true << QByteArray("encoded") << "succeeds";
    QTest::newRow("a success replaces an older output") << true << false << true << QByteArray("encoded")
                                                        << "succeeds";
    QTest::newRow("a success replaces a killed run's file") << true << true << true << QByteArray("encoded")
                                                            << "succeeds";
    QTest::newRow("no output, a failure") << false << false << false << half << "fails";
}

void TestEncodingThread::output_of_a_job_that_did_not_succeed()
{
    QFETCH(bool, had_output);
    QFETCH(bool, stale);
    QFETCH(bool, writes);
    QFETCH(QByteArray, written);
    QFETCH(QString, ending);

    const EncodingJob clip = job("clip.wav");
    const QString unfinished = unfinished_path(clip.output_file);
    const QByteArray older("older good result\n");
    if (had_output) {
        QVERIFY(write_file(clip.output_file, older));
        QFile file(clip.output_file);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    }
    if (stale)
        QVERIFY(write_file(unfinished, "left by a run that was killed"));
    if (writes)
        behave("clip.wav", "write", written);
    if (ending == "fails")
        behave("clip.wav", "code", "1");
    else if (ending != "succeeds")
        behave("clip.wav", "sleep");
    const QDateTime older_time = QFileInfo(clip.output_file).lastModified();
    const FileStamp older_stamp = FileStamp::of(clip.output_file);
    QStringList files = QDir(dir->path()).entryList(QDir::Files);

    EncodingThread worker({clip});
    // Long enough for the stand-in to write its file first, also under Wine.
    worker.set_time_limit(ending == "times out" ? 2s : 30s);
    BatchRecorder recorder(worker);
    worker.start();
    if (ending == "cancelled") {
        // Once the stand-in has written its file, or has started when it does not (its
        // process id is written after its arguments, so both notes are whole).
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(clip.input_file + ".args") && ran("clip.wav")
                                     && (!writes || (QFile::exists(unfinished) && read_file(unfinished) == written)),
                                 10000);
        worker.cancel();
    }
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done, 20000);
    QVERIFY(worker.wait(5000));

    const QString message = ending == "fails"       ? "FFmpeg error: Unknown error"
                            : ending == "cancelled" ? "Cancelled by user"
                            : ending == "times out" ? timed_out
                                                    : "Success";
    QCOMPARE(recorder.events.at(1), QStringLiteral("complete clip_encoded.mp3 %1 1 %2")
                                        .arg(ending == "succeeds" ? "true" : "false", message));
    // The stand-in was told to write the unfinished file, never the output itself.
    QCOMPARE(stand_in::runs_in(clip.input_file + ".args").value(0).last(), unfinished);
    QVERIFY(!QFile::exists(unfinished));
    const bool kept = ending == "succeeds" || had_output;
    QCOMPARE(QFile::exists(clip.output_file), kept);
    if (ending == "succeeds") {
        QCOMPARE(read_file(clip.output_file), written);
    } else if (had_output) {
        QCOMPARE(read_file(clip.output_file), older);
        QCOMPARE(QFileInfo(clip.output_file).lastModified(), older_time);
        QVERIFY(FileStamp::of(clip.output_file) == older_stamp);
    }
    // Nothing but the output went or came, apart from the stand-in's own notes.
    files << "clip.wav.pid" << "clip.wav.args" << "runs.log";
    files.removeAll(QFileInfo(unfinished).fileName());
    if (kept)
        files << QFileInfo(clip.output_file).fileName();
    files.removeDuplicates();
    files.sort();
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files, QDir::Name), files);
}

void TestEncodingThread::output_that_cannot_take_its_name()
{
    // The output's name is a folder: the finished conversion cannot be moved there.
    const EncodingJob clip = job("clip.wav");
    QVERIFY(QDir().mkpath(clip.output_file));
    QVERIFY(write_file(QDir(clip.output_file).filePath("inside"), "kept"));
    behave("clip.wav", "write", "encoded");
    EncodingThread worker({});
    const Result result = worker.encode_file(clip);
    QCOMPARE(result.first, false);
    QVERIFY2(result.second.startsWith("Could not save the converted file under its name: "), qPrintable(result.second));
    QVERIFY(!QFile::exists(unfinished_path(clip.output_file)));
    QVERIFY(QFileInfo(clip.output_file).isDir());
    QCOMPARE(read_file(QDir(clip.output_file).filePath("inside")), QByteArray("kept"));
}

void TestEncodingThread::output_that_is_its_own_input_is_never_removed_data()
{
    // The job's input, and its output; run on its own (the batch skips such jobs), the
    // stand-in writes over the file it is told to write and fails.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("input_after");
    QTest::newRow("the output is the input: FFmpeg never writes it") << "x.wav" << "x.wav" << QByteArray("the input");
    QTest::newRow("the unfinished file is the input: written, never removed")
        << "x.tarnwhistle-part.wav" << "x.wav" << QByteArray("ruined");
}

void TestEncodingThread::output_that_is_its_own_input_is_never_removed()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QByteArray, input_after);

    QVERIFY(write_file(in(input), "the input"));
    EncodingJob same = job(input);
    same.output_file = in(output);
    QCOMPARE(unfinished_path(in("x.wav")), in("x.tarnwhistle-part.wav"));
    behave(input, "write", "ruined");
    behave(input, "code", "1");
    EncodingThread worker({});
    QCOMPARE(worker.encode_file(same), Result(false, "FFmpeg error: Unknown error"));
    QCOMPARE(read_file(in(input)), input_after);
}

void TestEncodingThread::two_jobs_with_one_output_data()
{
    // Inputs as given (relative ones from the test folder) and the output folder,
    // empty for beside the input. The first and the third input name one output; the
    // second is any other file.
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("out_dir");
    QTest::addColumn<bool>("output_exists");

    QTest::newRow("two folders, one output folder")
        << QStringList{"media/tone.wav", "media/other.wav", "other/tone.flac"} << "out" << false;
    QTest::newRow("an output left by an earlier batch")
        << QStringList{"media/tone.wav", "media/other.wav", "other/tone.flac"} << "out" << true;
}

void TestEncodingThread::two_jobs_with_one_output()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, out_dir);
    QFETCH(bool, output_exists);

    // Relative names are taken from the current folder, by the worker and by FFmpeg.
    const QString saved_current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir->path()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(saved_current); });
    for (const char *folder : {"media", "other", "out", "a"})
        QVERIFY(QDir().mkpath(in(folder)));
#if !defined(Q_OS_WIN)
    QVERIFY(QFile::link(in("media"), in("linked")));
#endif

    QList<EncodingJob> jobs;
    for (const QString &input : inputs) {
        QVERIFY(write_file(in(input), "sound"));
        behave(input, "writes");
        const std::optional<QString> folder = out_dir.isEmpty() ? std::nullopt : std::optional<QString>(out_dir);
        jobs << Job(QStringLiteral("mp3"), input, output_path_for(input, folder, QStringLiteral("mp3")))
                    .audio(QStringLiteral("mp3"))
                    .audio_only();
    }
    const QString output = jobs.at(0).output_file;
    if (output_exists)
        QVERIFY(write_file(output, "from an earlier batch"));

    EncodingThread worker(jobs);
    BatchRecorder recorder(worker);
    QVERIFY(run_to_end(worker, recorder));

    const QString name = QFileInfo(output).fileName();
    QCOMPARE(recorder.events,
             QStringList({
                 "started 1/3 " + QFileInfo(inputs.at(0)).fileName(),
                 "complete " + name + " true 1 Success",
                 "started 2/3 other.wav",
                 "complete other_encoded.mp3 true 2 Success",
                 "started 3/3 " + QFileInfo(inputs.at(2)).fileName(),
                 "skipped 3",
                 "complete " + name + " false 3 " + job_messages::same_output(inputs.at(0)),
                 "all_complete",
                 "finished",
             }));
    QCOMPARE(recorder.kinds, (QList<JobKind>{JobKind::converted, JobKind::converted, JobKind::not_run}));
    QCOMPARE(job_messages::same_output(inputs.at(0)),
             "Skipped: another file of this batch writes the same output (" + inputs.at(0) + ")");
    // The entry says "Not run: " and its cause: the reason alone, not "Skipped: " again.
    QCOMPARE(recorder.causes.last(), "another file of this batch writes the same output (" + inputs.at(0) + ")");
    // The first job's result is what FFmpeg wrote for it, and FFmpeg never saw the third.
    QCOMPARE(read_file(output), "from " + QFile::encodeName(inputs.at(0)) + "\n");
    QCOMPARE(read_file(in("runs.log")), QFile::encodeName(inputs.at(0) + "\n" + inputs.at(1) + "\n"));
}

#if !defined(Q_OS_WIN)
void TestEncodingThread::names_that_differ_in_letter_case_data()
{
    // Two inputs and the output folder (empty: beside each input). Here letter case
    // tells files apart, so each gets an output of its own.
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("out_dir");
    QTest::newRow("Tone.wav and tone.wav") << QStringList{"media/Tone.wav", "media/tone.wav"} << "";
}

void TestEncodingThread::names_that_differ_in_letter_case()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, out_dir);
    const QString saved_current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir->path()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(saved_current); });
    for (const char *folder : {"media", "Media", "other", "out"})
        QVERIFY(QDir().mkpath(in(folder)));

    QList<EncodingJob> jobs;
    for (const QString &input : inputs) {
        QVERIFY(write_file(in(input), "sound"));
        behave(input, "writes");
        const std::optional<QString> folder = out_dir.isEmpty() ? std::nullopt : std::optional<QString>(out_dir);
        jobs << Job(QStringLiteral("mp3"), input, output_path_for(input, folder, QStringLiteral("mp3")))
                    .audio(QStringLiteral("mp3"))
                    .audio_only();
    }
    QVERIFY(jobs.at(0).output_file != jobs.at(1).output_file);

    EncodingThread worker(jobs);
    BatchRecorder recorder(worker);
    QVERIFY(run_to_end(worker, recorder));
    QCOMPARE(recorder.events,
             QStringList({
                 "started 1/2 " + QFileInfo(inputs.at(0)).fileName(),
                 "complete " + QFileInfo(jobs.at(0).output_file).fileName() + " true 1 Success",
                 "started 2/2 " + QFileInfo(inputs.at(1)).fileName(),
                 "complete " + QFileInfo(jobs.at(1).output_file).fileName() + " true 2 Success",
                 "all_complete",
                 "finished",
             }));
    // Two outputs, each with its own input's result.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(read_file(jobs.at(i).output_file), "from " + QFile::encodeName(inputs.at(i)) + "\n");
}
#endif

QTEST_GUILESS_MAIN(TestEncodingThread)
#include "test_encoding_thread.moc"
