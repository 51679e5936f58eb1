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
//   bench_window startup window|bare
//       the start-up sequence of the application (splash, hold, window, show) with the
//       real window or an empty QMainWindow; ms from the end of the hold to the window
//       shown (show_ms) and to its first paint done (shown_ms)

#include "bench/bench_util.h"

#include "app/constants.h"
#include "app/splash.h"
#include "engine/encoding_thread.h"
#include "ui/encoder_window.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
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
    QCoreApplication::processEvents();

    // The log must end with the count of the whole batch, every file done, and the
    // summary that follows it.
    const int total = int(inputs.size());
    const QTextBlock summary = window.log_text->document()->lastBlock();
    const QString last = summary.previous().text();
    if (closer.title != QLatin1String("Complete") || window.progress_bar->value() != total
        || last != QStringLiteral("Completed %1/%1 files").arg(total) || !summary.text().startsWith(QLatin1String("Done: ")))
        fail(QStringLiteral("the window did not finish the batch: last log lines \"%1\", \"%2\"")
                 .arg(last, summary.text()));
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
    if (mode == QLatin1String("startup") && args.size() == 2)
        return startup(args[1]);
    std::fprintf(stderr, "usage: bench_window cost window|thread COUNT | gaps window|thread COUNT SECONDS"
                         " | startup window|bare\n");
    return 2;
}
