// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/bench_util.h"

#include "engine/worker/encoding_thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace bench {

// Supplies the benchmark programs with clocks, result output, prepared jobs and input files, and a
// timed run of a worker thread. Times here are milliseconds as doubles, and only the difference
// between two now_ms readings has a meaning. Helpers that cannot set up their files or links end
// the process through fail, so callers get no error code to test. use_standin_ffmpeg has to run
// before the worker starts, since it works by changing this process's PATH.
double now_ms()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

namespace {

double cpu_ms(clockid_t clock)
{
    timespec spent{};
    clock_gettime(clock, &spent);
    // For example, 2 s and 500000000 ns give 2000 + 500 = 2500 ms.
    return double(spent.tv_sec) * 1e3 + double(spent.tv_nsec) / 1e6;
}

} // namespace

double thread_cpu_ms()
{
    return cpu_ms(CLOCK_THREAD_CPUTIME_ID);
}

// Sums all threads of this process, so it can exceed the elapsed time; child processes such as
// ffmpeg are not counted.
double process_cpu_ms()
{
    return cpu_ms(CLOCK_PROCESS_CPUTIME_ID);
}

void print(const char *key, double value)
{
    std::printf("%s %.4f\n", key, value);
    // Output to a pipe is buffered in blocks, so each figure is flushed at once and survives a
    // later crash.
    std::fflush(stdout);
}

void fail(const QString &what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    // std::exit does not unwind the stack, so destructors of the callers' local objects do not
    // run.
    std::exit(1);
}

void use_standin_ffmpeg(const QTemporaryDir &dir)
{
    const QString standin = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_standin");
    if (!QFile::exists(standin))
        fail(QStringLiteral("missing ") + standin);
    if (!QFile::link(standin, dir.filePath(QStringLiteral("ffmpeg")))
        || !QFile::link(standin, dir.filePath(QStringLiteral("ffprobe"))))
        fail(QStringLiteral("cannot link the stand-in ffmpeg and ffprobe into ") + dir.path());
    // The old PATH stays behind the new entry, so other programs are still found.
    qputenv("PATH", (dir.path() + QLatin1Char(':')).toLocal8Bit() + qgetenv("PATH"));
}

EncodingJob audio_job(const QString &input, const QString &output_dir)
{
    EncodingJob job;
    job.input_file = input;
    job.output_file = output_path_for(input, output_dir, QStringLiteral("mp3"));
    job.format = QStringLiteral("mp3");
    job.audio_codec = QStringLiteral("mp3");
    job.audio_bitrate = QStringLiteral("192k");
    job.sample_rate = QStringLiteral("44100");
    job.bit_depth = QStringLiteral("16");
    job.audio_only = true;
    return job;
}

QList<EncodingJob> audio_jobs(const QStringList &inputs, const QString &output_dir)
{
    QList<EncodingJob> jobs;
    jobs.reserve(inputs.size());
    for (const QString &input : inputs)
        jobs.append(audio_job(input, output_dir));
    return jobs;
}

QStringList numbered_paths(const QString &dir, int count, const QString &suffix)
{
    QStringList paths;
    paths.reserve(count);
    // Zero padding to five digits makes name order equal number order up to 99999.
    for (int i = 1; i <= count; ++i)
        paths.append(QStringLiteral("%1/in_%2.%3").arg(dir).arg(i, 5, 10, QLatin1Char('0')).arg(suffix));
    return paths;
}

void make_sine_inputs(const QStringList &paths, double seconds)
{
    if (paths.isEmpty())
        return;
    const QString first = paths.first();
    // Only the first path's folder is created; the folders of the others must exist already.
    QDir().mkpath(QFileInfo(first).absolutePath());
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds), first});
    if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        fail(QStringLiteral("ffmpeg could not make ") + first);
    for (qsizetype i = 1; i < paths.size(); ++i) {
        // QFile::copy refuses to overwrite, so a file left from an earlier run is removed first.
        QFile::remove(paths.at(i));
        if (!QFile::copy(first, paths.at(i)))
            fail(QStringLiteral("cannot copy to ") + paths.at(i));
    }
}

double run_to_finished(EncodingThread &thread)
{
    QEventLoop loop;
    // Connected before the start so that a very short run is not missed: the quit is queued to
    // this thread and waits for exec. Slots queued here earlier by the worker run before it.
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
    const double start = now_ms();
    thread.start();
    loop.exec();
    return now_ms() - start;
}

} // namespace bench
