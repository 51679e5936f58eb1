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
//   bench_window startup window|bare
//       the start-up sequence of the application (splash, hold, window, show) with the
//       real window or an empty QMainWindow; ms from the end of the hold to the window
//       shown (show_ms) and to its first paint done (shown_ms)

#include "bench/bench_util.h"

#include "app/constants.h"
#include "app/splash.h"
#include "engine/encoding_thread.h"
#include "ui/encoder_window.h"
#include "ui/file_progress.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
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
    if (mode == QLatin1String("startup") && args.size() == 2)
        return startup(args[1]);
    std::fprintf(stderr, "usage: bench_window cost window|thread COUNT | gaps window|thread COUNT SECONDS"
                         " | progress window|ignored SECONDS RATE SPEED | startup window|bare\n");
    return 2;
}

#include "bench_window.moc"
