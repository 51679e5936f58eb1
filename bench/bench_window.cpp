// SPDX-License-Identifier: GPL-3.0-or-later
// Window benchmarks: what EncoderWindow adds on the UI thread, against EncodingThread
// alone, and how the application comes up after the splash hold. Runs on any Qt
// platform; bench/run.sh uses the offscreen one.
//
//   bench_window cost window|thread COUNT
//       COUNT files through the window (start_encoding to the "Complete" box) or through
//       EncodingThread alone (start to finished), with a stand-in ffmpeg that exits at
//       once; wall_ms and per_file_ms
//   bench_window gaps window|thread COUNT SECONDS
//       COUNT real conversions of SECONDS-long sine files; the gaps between turns of the
//       UI event loop meanwhile: gap_p99_ms, gap_max_ms, gap_count
//   bench_window progress window|ignored SECONDS RATE SPEED
//       a simulated two-hour file on the shown window: RATE job_progress a second for
//       SECONDS, emitted from a thread of their own as the worker does, the position
//       moving at SPEED times real time; delivered to the window's handler or to a
//       receiver that ignores them. CPU time of the process
//       apart from the emitting thread (cpu_ms) and of the UI thread alone
//       (ui_thread_cpu_ms), the handler's own CPU time per call (handler_us), wall_ms
//   bench_window cpu SECONDS INPUT
//       the shown window converting INPUT to mkv with libx265 (real ffmpeg), everything
//       shown: the batch bar's busy pattern, the file bar, its text and the batch's time
//       left. The process's own CPU time (FFmpeg's is its own) over SECONDS while the
//       file converts and over SECONDS while the batch is paused, in % of one core:
//       converting_cpu_pct, paused_cpu_pct; frames of the busy pattern meanwhile. A file
//       that converts in less (too short for this machine) is measured over the time it
//       ran, given as ran_out_ms, and not paused
//   bench_window cpu_at_once SECONDS K COPIES INPUT
//       the shown window converting K times COPIES copies of INPUT (a long sound) to mp3,
//       K files at once (real ffmpeg), everything shown: the process's own CPU time over
//       SECONDS once the batch's time left is shown (converting_cpu_pct; the UI thread's
//       alone: ui_thread_cpu_pct, the rest is the worker's reading of FFmpeg's output),
//       and how many files ran at once meanwhile at the least and on average
//       (running_files, running_files_mean). A batch that ends before SECONDS have passed
//       (the copies converted too fast for this machine) is measured over the time it
//       ran, given as ran_out_ms
//   bench_window estimate CHANGE INPUT...
//       the inputs converted one after another by EncodingThread (to mkv with libx265,
//       FLAC inputs to mp3 as at the window's start-up settings),
//       the time left estimated as the window does and taken once a second; afterwards
//       compared with the time each file and the batch really took. CHANGE is the share
//       of each input where the machine gets busier (0: never): from there to the file's
//       end FFmpeg gets half the processor time it had (see BusyMachine);
//       busier_at_ms: when that began in each file. file_within_pct: the share of
//       the file estimates from 10 % to 90 % of the input within 15 % of the truth (and
//       the same for the whole file's pace alone, the old estimate: old_file_within_pct);
//       settled_within_pct: the same for those from a tenth of the input and a minute
//       after the change on; batch_within_pct: the batch's estimates from the start
//       of the second file on within 20 %; rises: how often the file's estimate shown
//       rose by more than 10 % from one second to the next; pace_spread_pct: how much
//       slower than the fastest tenth of an input (10 % to 90 %) the slowest was, the
//       most of any file, for inputs without a change
//   bench_window drop window|plain COUNT DIR
//       COUNT empty media files made in DIR, the folder dropped on the shown window's
//       file list (window), or on a plain list that takes the drop as the window did
//       before: the folder searched and every entry added at once on the UI thread
//       (plain). From the drop until every entry is listed and painted: the longest
//       gap of the UI event loop (gap_max_ms), the wall time (wall_ms), and the growth
//       of the resident memory per listed file (rss_per_file_bytes)
//   bench_window probe COUNT
//       COUNT copies of a short sine clip added to the shown window's list and probed
//       with the real ffprobe: files probed per second (files_per_s) and the longest
//       gap of the UI event loop meanwhile (gap_max_ms)
//   bench_window startup window|bare
//       the start-up sequence of the application (splash, hold, window, show) with the
//       real window or an empty QMainWindow; ms from the end of the hold to the window
//       shown (show_ms) and to its first paint done (shown_ms)

#include "bench/bench_util.h"
#include "bench/proc_status.h"

#include "app/splash.h"
#include "engine/common/app_identity.h"
#include "engine/worker/encoding_thread.h"
#include "engine/files/media_files.h"
#include "ui/batch/batch_estimate.h"
#include "ui/batch/file_estimate.h"
#include "ui/batch/file_progress.h"
#include "ui/batch/run_clock.h"
#include "ui/queue/file_list_panel.h"
#include "ui/window/encoder_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <thread>
#include <vector>

using namespace bench;

namespace {

// Records when the "Complete" box appears and closes it, so that a batch through the
// window can be timed to its very end without anyone clicking.
class CompleteBoxCloser : public QObject
{
public:
    explicit CompleteBoxCloser(QEventLoop &loop) : loop(loop) { qApp->installEventFilter(this); }
    ~CompleteBoxCloser() override { qApp->removeEventFilter(this); }

    double shown_at = 0;
    QString title;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && shown_at == 0) {
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                shown_at = now_ms();
                title = box->windowTitle();
                QMetaObject::invokeMethod(box, [box] { box->done(QMessageBox::Ok); }, Qt::QueuedConnection);
                // Takes effect once the box has closed and its handler returned.
                loop.quit();
            }
        }
        return false;
    }

private:
    QEventLoop &loop;
};

// Samples the UI event loop with a 1 ms timer: each gap is the time between two
// firings, so a handler that keeps the loop busy shows as one long gap.
class GapSampler : public QObject
{
public:
    GapSampler()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, this, [this] { record(); });
    }
    void start()
    {
        first = last = now_ms();
        timer.start();
    }
    void stop()
    {
        timer.stop();
        record();
    }
    // The 99th percentile and the longest gap, and where the longest one ended
    // (ms after the start), to tell a slow handler from a slow end of the batch.
    void print_summary()
    {
        const auto longest = std::max_element(gaps.begin(), gaps.end());
        print("gap_max_ms", longest->first);
        print("gap_max_at_ms", longest->second);
        std::sort(gaps.begin(), gaps.end());
        const size_t p99 = std::min(gaps.size() - 1, size_t(double(gaps.size()) * 0.99));
        print("gap_p99_ms", gaps.at(p99).first);
        print("gap_count", double(gaps.size()));
    }

private:
    void record()
    {
        const double now = now_ms();
        gaps.emplace_back(now - last, now - first);
        last = now;
    }

    QTimer timer;
    double first = 0;
    double last = 0;
    std::vector<std::pair<double, double>> gaps; // length, end after start
};

void show_and_settle(QWidget &window)
{
    window.show();
    QEventLoop loop;
    for (int i = 0; i < 200 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i) {
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QCoreApplication::processEvents();
}

// Runs the files through the real window at its start-up settings and returns the
// milliseconds from start_encoding to the "Complete" box. The sampler, when given,
// runs for exactly that time.
double run_window(const QStringList &inputs, GapSampler *sampler)
{
    EncoderWindow window;
    show_and_settle(window);
    window.file_list->addItems(inputs);

    QEventLoop loop;
    CompleteBoxCloser closer(loop);
    if (sampler)
        sampler->start();
    const double start = now_ms();
    window.start_encoding();
    loop.exec();
    if (sampler)
        sampler->stop();
    const double wall = closer.shown_at - start;
    // The file bar follows within a quarter of a second.
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();

    // The log must end with the count of the whole batch, every file done, and the
    // summary that follows it; the file bar must show the last file's success.
    const int total = int(inputs.size());
    const QTextBlock summary = window.log_text->document()->lastBlock();
    const QString last = summary.previous().text();
    if (closer.title != QLatin1String("Complete") || window.progress_bar->value() != total
        || last != QStringLiteral("Completed %1/%1 files").arg(total) || !summary.text().startsWith(QLatin1String("Done: ")))
        fail(QStringLiteral("the window did not finish the batch: last log lines \"%1\", \"%2\"")
                 .arg(last, summary.text()));
    if (window.file_progress_bar->value() != FileProgress::bar_steps
        || !window.file_progress_label->text().startsWith(QStringLiteral("100% ")))
        fail(QStringLiteral("the file bar does not show the last file done: \"%1\"")
                 .arg(window.file_progress_label->text()));
    return wall;
}

// The same files through EncodingThread alone, its signals delivered to this thread
// with nothing done on them.
double run_thread(const QStringList &inputs, GapSampler *sampler)
{
    EncodingThread thread(audio_jobs(inputs, QFileInfo(inputs.first()).absolutePath()));
    int done = 0;
    QObject::connect(&thread, &EncodingThread::job_started, qApp, [] {});
    QObject::connect(&thread, &EncodingThread::job_complete, qApp, [&] { ++done; });
    QObject::connect(&thread, &EncodingThread::all_complete, qApp, [] {});
    if (sampler)
        sampler->start();
    const double wall = run_to_finished(thread);
    if (sampler)
        sampler->stop();
    if (done != inputs.size())
        fail(QStringLiteral("the worker reported %1 of %2 jobs").arg(done).arg(inputs.size()));
    return wall;
}

double run_batch(const QString &how, const QStringList &inputs, GapSampler *sampler)
{
    if (how == QLatin1String("window"))
        return run_window(inputs, sampler);
    if (how == QLatin1String("thread"))
        return run_thread(inputs, sampler);
    fail(QStringLiteral("window or thread, not ") + how);
}

int cost(const QString &how, int count)
{
    QTemporaryDir dir;
    use_standin_ffmpeg(dir);
    const double wall = run_batch(how, numbered_paths(dir.path(), count, QStringLiteral("wav")), nullptr);
    print("wall_ms", wall);
    print("per_file_ms", wall / count);
    return 0;
}

int gaps(const QString &how, int count, double seconds)
{
    QTemporaryDir dir;
    const QStringList inputs = numbered_paths(dir.path(), count, QStringLiteral("wav"));
    make_sine_inputs(inputs, seconds);
    GapSampler sampler;
    print("wall_ms", run_batch(how, inputs, &sampler));
    sampler.print_summary();
    return 0;
}

// Emits job_progress as the worker would, for the progress benchmark.
class ProgressSource : public QObject
{
    Q_OBJECT

signals:
    void job_progress(int current, qint64 position_ms, qint64 duration_ms);
};

int progress(const QString &how, double seconds, double rate, double speed)
{
    const bool handled = how == QLatin1String("window");
    if (!handled && how != QLatin1String("ignored"))
        fail(QStringLiteral("window or ignored, not ") + how);
    const int emissions = int(seconds * rate);
    const qint64 film_ms = 2 * 3600 * 1000;
    if (emissions < 1)
        fail(QStringLiteral("nothing to emit"));
    auto position_at = [&](int emission) {
        return std::min(film_ms, qint64(double(emission) / rate * speed * 1000));
    };

    EncoderWindow window;
    show_and_settle(window);
    // A file is running, as after the worker's job_started. The batch's bar then shows
    // the busy indicator, whose animation costs far more than the progress does and
    // varies by more from run to run: the bar is hidden (a new range alone does not
    // stop the animation), so that what is measured is the progress. The progress's repaints
    // then cost a paint of their own instead of joining the animation's, which makes
    // the figure an upper bound.
    window.on_job_started(1, 1, QStringLiteral("film.mkv"));
    window.progress_bar->hide();
    QCoreApplication::processEvents();

    // Both receivers do the same around the call, so that the difference is the call.
    QEventLoop loop;
    ProgressSource source;
    int delivered = 0;
    double handler_cpu = 0;
    QObject::connect(
        &source, &ProgressSource::job_progress, &window,
        [&](int current, qint64 position_ms, qint64 duration_ms) {
            const double before = thread_cpu_ms();
            if (handled)
                window.on_job_progress(current, position_ms, duration_ms);
            handler_cpu += thread_cpu_ms() - before;
            // The window shows a position within a quarter of a second: half a
            // second more lets it show the last one.
            if (++delivered == emissions)
                QTimer::singleShot(500, &loop, &QEventLoop::quit);
        },
        Qt::QueuedConnection);

    std::atomic<double> feeder_cpu{0};
    const double cpu_start = process_cpu_ms();
    const double ui_cpu_start = thread_cpu_ms();
    const double start = now_ms();
    std::thread feeder([&] {
        const auto period = std::chrono::duration<double>(1.0 / rate);
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 1; i <= emissions; ++i) {
            std::this_thread::sleep_until(begin + std::chrono::duration_cast<std::chrono::nanoseconds>(period * i));
            emit source.job_progress(1, position_at(i), film_ms);
        }
        feeder_cpu = thread_cpu_ms();
    });
    loop.exec();
    const double wall = now_ms() - start;
    const double ui_cpu = thread_cpu_ms() - ui_cpu_start;
    feeder.join();
    const double cpu = process_cpu_ms() - cpu_start - feeder_cpu;

    // The window must show the last position, or nothing when it ignored them all.
    const qint64 last = position_at(emissions);
    const int bar = window.file_progress_bar->value();
    const QString text = window.file_progress_label->text();
    const bool right = handled ? bar == FileProgress::bar_value(last, film_ms)
                                     && text.startsWith(QStringLiteral("%1% ").arg(FileProgress::percent(last, film_ms)))
                               : bar == 0 && text.endsWith(QStringLiteral(" elapsed"));
    if (!right)
        fail(QStringLiteral("the file bar shows %1 and \"%2\"").arg(bar).arg(text));

    print("wall_ms", wall);
    print("cpu_ms", cpu);
    print("ui_thread_cpu_ms", ui_cpu);
    print("handler_us", handler_cpu * 1000 / delivered);
    print("delivered", delivered);
    return 0;
}

// Runs the loop for `ms`.
void spin(double ms)
{
    QEventLoop loop;
    QTimer::singleShot(int(ms), &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the loop until `done` or `ms` have passed; whether `done` came.
template<typename Done>
bool spin_until(Done done, double ms)
{
    const double end = now_ms() + ms;
    while (!done() && now_ms() < end)
        spin(20);
    return done();
}

// For a batch that ended by itself before it had been measured for as long as asked
// (its input converted faster than that on this machine): prints how long it was
// measured for and checks that it ended as it should, every file converted.
int ran_out(EncoderWindow &window, const CompleteBoxCloser &closer, int files, double measured_ms)
{
    print("ran_out_ms", measured_ms);
    if (!spin_until([&] { return closer.shown_at > 0; }, 60000) || closer.title != QLatin1String("Complete"))
        fail(QStringLiteral("the batch ended without its \"Complete\" box"));
    spin(500);
    const QString summary = window.log_text->document()->lastBlock().text();
    if (summary != QStringLiteral("Done: %1 converted.").arg(files))
        fail(QStringLiteral("the batch ended early with \"%1\"; its log:\n%2")
                 .arg(summary, window.log_text->toPlainText().right(2000)));
    return 0;
}

int cpu(double seconds, const QString &input)
{
    EncoderWindow window;
    show_and_settle(window);
    window.file_list->addItem(input);
    window.format_combo->setCurrentText(QStringLiteral("mkv"));
    window.audio_only_check->setChecked(false);
    window.video_codec_combo->setCurrentText(QStringLiteral("libx265"));
    QTemporaryDir out;
    window.output_dir = out.path();

    QEventLoop loop;
    CompleteBoxCloser closer(loop);
    window.start_encoding();
    // Everything shown: the file's time left and the batch's.
    if (!spin_until([&] { return !window.batch_running()
                                 || (window.file_progress_label->text().contains(QStringLiteral(" left"))
                                     && window.batch_time_label->text().startsWith(QStringLiteral("about "))); },
                    120000))
        fail(QStringLiteral("no time left shown: \"%1\", \"%2\"")
                 .arg(window.file_progress_label->text(), window.batch_time_label->text()));
    spin(1000);
    if (!window.batch_running())
        return ran_out(window, closer, 1, 0);

    // Measures until `seconds` have passed or the batch has ended (the input ran out).
    auto measure = [&](const char *key) {
        const int frame = window.progress_bar->frame();
        int moves = 0;
        int last = frame;
        const double cpu_start = process_cpu_ms();
        const double start = now_ms();
        const double end = start + seconds * 1000;
        while (now_ms() < end && window.batch_running()) {
            spin(std::min(500.0, end - now_ms()));
            if (window.progress_bar->frame() != last)
                ++moves;
            last = window.progress_bar->frame();
        }
        print(key, (process_cpu_ms() - cpu_start) / (now_ms() - start) * 100);
        return std::make_pair(moves, now_ms() - start);
    };
    const auto [moving, converting_ms] = measure("converting_cpu_pct");
    // The file converted faster than the time measured: the figure covers the time there
    // was, and the paused part cannot be measured.
    if (!window.batch_running())
        return ran_out(window, closer, 1, converting_ms);
    if (!window.progress_bar->busy() || moving == 0)
        fail(QStringLiteral("the busy pattern did not move while the file converted"));
    print("pattern_moves", moving);
    window.pause_encoding();
    if (!window.batch_paused())
        fail(QStringLiteral("the batch could not be paused"));
    spin(500);
    if (measure("paused_cpu_pct").first != 0)
        fail(QStringLiteral("the busy pattern moved while paused"));
    window.cancel_encoding();
    // Waited for by polling: the box may come and go before a loop of its own would run.
    if (!spin_until([&] { return closer.shown_at > 0; }, 60000) || closer.title != QLatin1String("Complete"))
        fail(QStringLiteral("the batch did not end"));
    return 0;
}

int cpu_at_once(double seconds, int count, int per_file, const QString &input)
{
    EncoderWindow window;
    show_and_settle(window);
    QTemporaryDir out;
    // The same input PER_FILE times K under names of their own, so that no output is
    // another's and each of the K runs on to a next copy while the time is measured.
    QStringList copies;
    for (int i = 0; i < count * per_file; ++i) {
        const QString copy = out.filePath(QStringLiteral("in_%1.%2").arg(i).arg(QFileInfo(input).suffix()));
        if (!QFile::link(QFileInfo(input).absoluteFilePath(), copy))
            fail(QStringLiteral("cannot link ") + copy);
        copies.append(copy);
    }
    window.file_list->addItems(copies);
    window.output_dir = out.path();
    window.files_at_once_spin->setValue(count);

    QEventLoop loop;
    CompleteBoxCloser closer(loop);
    window.start_encoding();
    if (!spin_until([&] { return !window.batch_running()
                                 || (window.batch_time_label->text().startsWith(QStringLiteral("about "))
                                     && window.controller->running_count() >= 1); },
                    120000))
        fail(QStringLiteral("no time left shown: \"%1\"").arg(window.batch_time_label->text()));
    spin(1000);
    if (!window.batch_running())
        return ran_out(window, closer, int(copies.size()), 0);
    // Measured until `seconds` have passed or the batch has ended (its copies ran out).
    int fewest = window.controller->running_count();
    double running_sum = 0;
    int samples = 0;
    const double cpu_start = process_cpu_ms();
    const double ui_start = thread_cpu_ms();
    const double start = now_ms();
    const double end = start + seconds * 1000;
    while (now_ms() < end && window.batch_running()) {
        spin(std::min(250.0, end - now_ms()));
        if (!window.batch_running())
            break;
        fewest = std::min(fewest, window.controller->running_count());
        running_sum += window.controller->running_count();
        ++samples;
    }
    const double wall = now_ms() - start;
    print("converting_cpu_pct", (process_cpu_ms() - cpu_start) / wall * 100);
    print("ui_thread_cpu_pct", (thread_cpu_ms() - ui_start) / wall * 100);
    print("running_files", fewest);
    if (samples > 0)
        print("running_files_mean", running_sum / samples);
    if (!window.batch_running())
        return ran_out(window, closer, int(copies.size()), wall);
    if (running_sum == 0)
        fail(QStringLiteral("no file was converting while the batch ran"));
    window.cancel_encoding();
    if (!spin_until([&] { return closer.shown_at > 0; }, 60000) || closer.title != QLatin1String("Complete"))
        fail(QStringLiteral("the batch did not end"));
    return 0;
}

// The share of `values` that are true, in %.
double share_pct(const std::vector<bool> &values)
{
    if (values.empty())
        return -1;
    return 100.0 * double(std::count(values.begin(), values.end(), true)) / double(values.size());
}

// A busier machine for this process's children (FFmpeg), from start() to stop(): they
// are stopped for half of every tenth of a second, as if other work took half of the
// processor time they had. (Programs that spin beside FFmpeg do not do it reliably:
// libx265 sets its threads' processor affinity itself, so they escape taskset.)
class BusyMachine
{
public:
    ~BusyMachine() { stop(); }
    bool busy() const { return turns.joinable(); }
    void start()
    {
        stopping = false;
        turns = std::thread([this] {
            while (!stopping.load()) {
                signal_children(SIGSTOP);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                signal_children(SIGCONT);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    void stop()
    {
        if (!turns.joinable())
            return;
        stopping = true;
        turns.join();
        signal_children(SIGCONT);
    }

private:
    static void signal_children(int signal)
    {
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(tasks.filePath(task + QStringLiteral("/children")));
            if (!children.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &pid : children.readAll().split(' ')) {
                if (pid.trimmed().toInt() > 0)
                    ::kill(pid_t(pid.trimmed().toInt()), signal);
            }
        }
    }

    std::atomic<bool> stopping{false};
    std::thread turns;
};

int estimate(double change, const QStringList &inputs)
{
    QTemporaryDir out;
    QList<EncodingJob> jobs;
    for (const QString &input : inputs) {
        EncodingJob job = audio_job(input, out.path());
        // Sound alone is converted to mp3, the rest to mkv with libx265.
        if (input.endsWith(QLatin1String(".flac"))) {
            jobs.append(job);
            continue;
        }
        job.format = QStringLiteral("mkv");
        job.output_file = output_path_for(input, out.path(), job.format);
        job.audio_only = false;
        job.audio_codec = QStringLiteral("aac");
        job.video_codec = QStringLiteral("libx265");
        job.video_bitrate = QStringLiteral("2000k");
        jobs.append(job);
    }
    QList<qint64> sizes;
    for (const QString &input : inputs)
        sizes.append(QFileInfo(input).size());

    // As the window: the file's clock and estimate, the batch's estimate.
    struct Sample
    {
        int file;
        qint64 file_elapsed, batch_elapsed, position, duration, file_left, old_left, batch_left;
    };
    std::vector<Sample> samples;
    RunClock file_clock;
    RunClock batch_clock;
    FileEstimate file;
    BatchEstimate batch(sizes);
    int running = -1;
    qint64 position = 0;
    qint64 duration = -1;
    std::vector<qint64> file_total(inputs.size(), 0);
    bool all_ok = true;

    BusyMachine machine;
    EncodingThread thread(jobs);
    QObject::connect(&thread, &EncodingThread::job_started, qApp, [&](int current) {
        running = current - 1;
        position = 0;
        duration = -1;
        file_clock.start();
        file.reset();
        batch.file_started(running);
    });
    QObject::connect(&thread, &EncodingThread::job_progress, qApp, [&](int current, qint64 at, qint64 length) {
        if (current - 1 != running)
            return;
        position = at;
        duration = length;
        if (change > 0 && length > 0 && !machine.busy() && at >= qint64(change * double(length))) {
            machine.start();
            print("busier_at_ms", double(file_clock.elapsed_ms()));
        }
        file.add(file_clock.elapsed_ms(), at, length);
        batch.file_progress(running, at, length);
    });
    QObject::connect(&thread, &EncodingThread::job_complete, qApp,
                     [&](const QString &, bool success, const QString &message, int completed) {
                         if (!success) {
                             all_ok = false;
                             std::fprintf(stderr, "%s\n", qPrintable(message));
                         }
                         machine.stop();
                         file_clock.pause();
                         file_total[completed - 1] = file_clock.elapsed_ms();
                         batch.file_ended(completed - 1, success, file_clock.elapsed_ms());
                         running = -1;
                     });
    QTimer every_second;
    QObject::connect(&every_second, &QTimer::timeout, qApp, [&] {
        if (running < 0 || duration <= 0)
            return;
        const qint64 elapsed = file_clock.elapsed_ms();
        const qint64 file_left = file.time_left_ms(elapsed);
        samples.push_back({running, elapsed, batch_clock.elapsed_ms(), position, duration, file_left,
                           FileProgress::time_left_ms(elapsed, position, duration),
                           batch.time_left_ms(elapsed, file_left)});
    });
    batch_clock.start();
    every_second.start(1000);
    run_to_finished(thread);
    const qint64 batch_total = batch_clock.elapsed_ms();
    if (!all_ok)
        fail(QStringLiteral("a conversion failed"));

    std::vector<bool> file_close, old_close, settled_close, batch_close;
    int rises = 0;
    qint64 shown_before = -1;
    int file_before = -1;
    // When the input reached the change, per file.
    std::vector<qint64> changed_at(inputs.size(), -1);
    for (const Sample &s : samples) {
        if (change > 0 && changed_at[s.file] < 0 && s.position >= qint64(change * double(s.duration)))
            changed_at[s.file] = s.file_elapsed;
    }
    // TARNWHISTLE_BENCH_SAMPLES names a file for every sample: file, its time, position,
    // duration, the estimate, the old estimate, the truth, the batch's estimate, its truth.
    std::FILE *dump = qEnvironmentVariableIsSet("TARNWHISTLE_BENCH_SAMPLES")
                          ? std::fopen(qgetenv("TARNWHISTLE_BENCH_SAMPLES").constData(), "w")
                          : nullptr;
    for (const Sample &s : samples) {
        const double done = double(s.position) / double(s.duration);
        const double truth = double(file_total[s.file] - s.file_elapsed);
        if (dump)
            std::fprintf(dump, "%d %lld %lld %lld %lld %lld %.0f %lld %lld\n", s.file, s.file_elapsed, s.position,
                         s.duration, s.file_left, s.old_left, truth, s.batch_left, batch_total - s.batch_elapsed);
        auto close = [&](qint64 left, double within) {
            return left >= 0 && std::abs(double(left) - truth) <= within * std::max(truth, 1.0);
        };
        if (done >= 0.1 && done <= 0.9) {
            file_close.push_back(close(s.file_left, 0.15));
            old_close.push_back(close(s.old_left, 0.15));
            // After the change, once a tenth of the input or a minute (whichever is
            // longer) has passed; before it no estimate can know what is coming.
            const bool settled = change > 0 && changed_at[s.file] >= 0 && done - change >= 0.1
                                 && s.file_elapsed - changed_at[s.file] >= 60000;
            if (settled)
                settled_close.push_back(close(s.file_left, 0.15));
        }
        if (s.file >= 1) {
            const double left = double(batch_total - s.batch_elapsed);
            batch_close.push_back(s.batch_left >= 0 && std::abs(double(s.batch_left) - left) <= 0.2 * left);
        }
        const qint64 shown = s.file_left < 0 ? -1 : (s.file_left + 999) / 1000;
        if (s.file == file_before && shown_before > 0 && shown > shown_before * 1.1)
            ++rises;
        shown_before = shown;
        file_before = s.file;
    }
    if (dump)
        std::fclose(dump);
    // How even the machine kept FFmpeg's pace: the slowest tenth of an input from 10 % to
    // 90 % against the fastest, in % (0: all alike), the most of any file without a change.
    double spread = 0;
    for (int f = 0; f < int(inputs.size()); ++f) {
        // When the input reached each tenth, between the samples around it.
        std::vector<double> reached(10, -1);
        const Sample *before = nullptr;
        for (const Sample &s : samples) {
            if (s.file != f)
                continue;
            for (int t = 1; t <= 9; ++t) {
                const double mark = double(t) * double(s.duration) / 10;
                if (reached[t] >= 0 || double(s.position) < mark)
                    continue;
                reached[t] = double(s.file_elapsed);
                if (before && s.position > before->position)
                    reached[t] -= double(s.file_elapsed - before->file_elapsed) * (double(s.position) - mark)
                                  / double(s.position - before->position);
            }
            before = &s;
        }
        if (change > 0 || std::count(reached.begin() + 1, reached.end(), -1.0) > 0)
            continue;
        double slowest = 0, fastest = std::numeric_limits<double>::max();
        for (int t = 2; t <= 9; ++t) {
            slowest = std::max(slowest, reached[t] - reached[t - 1]);
            fastest = std::min(fastest, reached[t] - reached[t - 1]);
        }
        if (fastest > 0)
            spread = std::max(spread, 100.0 * (slowest / fastest - 1));
    }
    print("pace_spread_pct", spread);
    print("file_within_pct", share_pct(file_close));
    print("old_file_within_pct", share_pct(old_close));
    print("settled_within_pct", share_pct(settled_close));
    print("batch_within_pct", share_pct(batch_close));
    print("rises", rises);
    print("samples", double(samples.size()));
    print("wall_ms", double(batch_total));
    return 0;
}

// A plain list that takes a drop as the window did before it searched folders in the
// background: everything at once, on the UI thread.
class PlainDropList : public QListWidget
{
public:
    PlainDropList() { viewport()->setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent *event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent *event) override
    {
        for (const ListedFile &file : files_from_drop(event->mimeData()->urls()))
            addItem(QDir::toNativeSeparators(file.path));
        event->acceptProposedAction();
    }
};

int drop(const QString &how, int count, const QString &dir)
{
    QDir().mkpath(dir);
    for (const QString &path : numbered_paths(dir, count, QStringLiteral("mp3"))) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            fail(QStringLiteral("cannot make ") + path);
    }
    std::unique_ptr<EncoderWindow> window;
    std::unique_ptr<PlainDropList> plain;
    QListWidget *list = nullptr;
    if (how == QLatin1String("window")) {
        window = std::make_unique<EncoderWindow>();
        show_and_settle(*window);
        list = window->file_list;
    } else if (how == QLatin1String("plain")) {
        plain = std::make_unique<PlainDropList>();
        plain->resize(1000, 300);
        show_and_settle(*plain);
        list = plain.get();
    } else {
        fail(QStringLiteral("window or plain, not ") + how);
    }
    const long rss_before = rss_kib();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(dir)});
    GapSampler sampler;
    sampler.start();
    const double start = now_ms();
    // As a file manager drops: enter, move, drop.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QDragMoveEvent move(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    QDropEvent event(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &event);
    if (!event.isAccepted())
        fail(QStringLiteral("the drop was not taken"));
    if (!spin_until([&] { return list->count() >= count && !(window && window->file_panel->filling()); }, 600000))
        fail(QStringLiteral("%1 of %2 files listed").arg(list->count()).arg(count));
    // Once painted with every entry.
    list->scrollToBottom();
    spin(50);
    const double wall = now_ms() - start;
    sampler.stop();
    if (list->count() != count)
        fail(QStringLiteral("%1 files listed, not %2").arg(list->count()).arg(count));
    print("wall_ms", wall);
    print("rss_per_file_bytes", double(rss_kib() - rss_before) * 1024 / count);
    sampler.print_summary();
    return 0;
}

int probe(int count)
{
    QTemporaryDir dir;
    const QStringList inputs = numbered_paths(dir.path(), count, QStringLiteral("wav"));
    make_sine_inputs(inputs, 0.5);
    EncoderWindow window;
    show_and_settle(window);
    GapSampler sampler;
    sampler.start();
    const double start = now_ms();
    window.file_panel->add_paths(inputs);
    if (!spin_until([&] { return window.file_panel->probed_files().size() >= count; }, 600000))
        fail(QStringLiteral("%1 of %2 files probed").arg(window.file_panel->probed_files().size()).arg(count));
    const double wall = now_ms() - start;
    sampler.stop();
    for (const ProbeResult &result : window.file_panel->probed_files()) {
        if (result.kind != ProbeResult::Kind::media || result.duration_ms != 500)
            fail(QStringLiteral("a clip was probed as \"%1\"").arg(result.words()));
    }
    print("wall_ms", wall);
    print("files_per_s", count * 1000.0 / wall);
    sampler.print_summary();
    return 0;
}

// The start-up sequence of the application's main, timed from the end of the hold.
int startup(const QString &how)
{
    QApplication::setOrganizationName(ORG_NAME);
    QApplication::setApplicationName(APP_NAME);

    std::unique_ptr<QSplashScreen> splash = create_splash();
    if (splash)
        hold_splash(*splash);
    const double start = now_ms();

    std::unique_ptr<QMainWindow> window;
    if (how == QLatin1String("window"))
        window = std::make_unique<EncoderWindow>();
    else if (how == QLatin1String("bare"))
        window = std::make_unique<QMainWindow>();
    else
        fail(QStringLiteral("window or bare, not ") + how);

    // Done once the first paint of the window has been handled.
    QEventLoop loop;
    struct FirstPaint : QObject {
        explicit FirstPaint(QEventLoop &loop) : loop(loop) {}
        QEventLoop &loop;
        bool seen = false;
        double done_at = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && !seen) {
                seen = true;
                QTimer::singleShot(0, this, [this] {
                    done_at = now_ms();
                    loop.quit();
                });
            }
            return false;
        }
    } first_paint(loop);
    window->installEventFilter(&first_paint);

    if (splash)
        finish_splash(*splash, *window);
    window->show();
    const double shown = now_ms();

    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    if (first_paint.done_at == 0)
        fail(QStringLiteral("the window was never painted"));
    print("show_ms", shown - start);
    print("shown_ms", first_paint.done_at - start);
    print("splash", splash ? 1 : 0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == QLatin1String("cost") && args.size() == 3)
        return cost(args[1], args[2].toInt());
    if (mode == QLatin1String("gaps") && args.size() == 4)
        return gaps(args[1], args[2].toInt(), args[3].toDouble());
    if (mode == QLatin1String("progress") && args.size() == 5)
        return progress(args[1], args[2].toDouble(), args[3].toDouble(), args[4].toDouble());
    if (mode == QLatin1String("cpu") && args.size() == 3)
        return cpu(args[1].toDouble(), args[2]);
    if (mode == QLatin1String("cpu_at_once") && args.size() == 5)
        return cpu_at_once(args[1].toDouble(), args[2].toInt(), args[3].toInt(), args[4]);
    if (mode == QLatin1String("estimate") && args.size() >= 3)
        return estimate(args[1].toDouble(), args.mid(2));
    if (mode == QLatin1String("drop") && args.size() == 4)
        return drop(args[1], args[2].toInt(), args[3]);
    if (mode == QLatin1String("probe") && args.size() == 2)
        return probe(args[1].toInt());
    if (mode == QLatin1String("startup") && args.size() == 2)
        return startup(args[1]);
    std::fprintf(stderr, "usage: bench_window cost window|thread COUNT | gaps window|thread COUNT SECONDS"
                         " | progress window|ignored SECONDS RATE SPEED | cpu SECONDS INPUT | cpu_at_once SECONDS K COPIES INPUT"
                         " | estimate CHANGE INPUT..."
                         " | drop window|plain COUNT DIR | probe COUNT | startup window|bare\n");
    return 2;
}

#include "bench_window.moc"
