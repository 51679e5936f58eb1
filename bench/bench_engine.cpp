// SPDX-License-Identifier: GPL-3.0-or-later
// Engine benchmarks: what EncodingThread adds around FFmpeg.
//
//   bench_engine prepare WORKDIR COUNT SECONDS LONG_SECONDS
//       makes WORKDIR/batch/in_*.wav (COUNT sine files of SECONDS) and WORKDIR/long.flac
//       (LONG_SECONDS), and writes the same jobs' argument lists, one job a line with
//       tab-separated arguments, to WORKDIR/batch.args and WORKDIR/long.args for
//       bench_launcher
//   bench_engine args WORKDIR COUNT FILE writes the argument lists of that batch to FILE
//                                        without making inputs (for a stand-in ffmpeg)
//   bench_engine batch WORKDIR COUNT     runs the batch through EncodingThread; wall_ms
//   bench_engine flood BYTES             one job whose child writes BYTES of FFmpeg's
//                                        statistics lines to its error output; wall_ms,
//                                        rss_growth_kib and progress_reports
//   bench_engine cancel WORKDIR DELAY_MS REPS
//       REPS times: runs the long job, cancels it DELAY_MS after job_started arrives and
//       prints latency_ms from cancel() to job_complete arriving on this thread; a
//       repetition whose job converted before the cancel prints ran_out 1 instead (the
//       input was too short for this machine)
//   bench_engine check WORKDIR SHORT_SECONDS LONG_SECONDS REPS
//       converts a SHORT_SECONDS and a LONG_SECONDS sine file to mp3 through
//       encode_file() (which checks the result) and times the check of each output
//       alone REPS times: short_conversion_ms, long_conversion_ms, short_check_ms,
//       long_check_ms, one line per repetition
//   bench_engine plans FILE COUNT
//       what "Keep all tracks, subtitles and tags" costs a batch of COUNT copies of FILE
//       when it starts: plan_us, one plan and its argument list from a probe already
//       made (StreamPlan::make, build_kept_command), and command_us, build_command
//       alone; probe_ms, one probe where the window has made none (probe_and_wait,
//       one file after another as the worker does)
//   bench_engine songs DIR COUNT SECONDS
//       makes DIR/in/in_*.wav, COUNT sine songs of SECONDS
//   bench_engine at_once_args DIR FORMAT FILE
//       writes the argument lists of DIR/in's files to FORMAT (mp3, flac, or mkv with
//       libx264) into FILE, the outputs in DIR/out_FORMAT
//   bench_engine at_once DIR FORMAT K
//       converts DIR/in's files to FORMAT through EncodingThread, K files at once;
//       wall_ms, and fails unless every file was converted to a non-empty output

#include "bench/bench_util.h"
#include "bench/proc_status.h"

#include "engine/worker/encoding_thread.h"
#include "engine/probe/media_probe.h"
#include "engine/probe/result_check.h"
#include "engine/job/stream_plan.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

using namespace bench;

namespace {

QString batch_dir(const QString &workdir) { return workdir + QStringLiteral("/batch"); }
QString long_input(const QString &workdir) { return workdir + QStringLiteral("/long.flac"); }

QList<EncodingJob> batch_jobs(const QString &workdir, int count)
{
    const QString dir = batch_dir(workdir);
    return audio_jobs(numbered_paths(dir, count, QStringLiteral("wav")), dir + QStringLiteral("/out"));
}

EncodingJob long_job(const QString &workdir)
{
    return audio_job(long_input(workdir), workdir + QStringLiteral("/long_out"));
}

void write_args(const QString &path, const QList<EncodingJob> &jobs)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("cannot write ") + path);
    for (const EncodingJob &job : jobs)
        file.write(build_command(job).join(QLatin1Char('\t')).toLocal8Bit() + '\n');
}

int prepare(const QString &workdir, int count, double seconds, double long_seconds)
{
    const QList<EncodingJob> jobs = batch_jobs(workdir, count);
    QStringList inputs;
    for (const EncodingJob &job : jobs)
        inputs.append(job.input_file);
    make_sine_inputs(inputs, seconds);
    QDir().mkpath(batch_dir(workdir) + QStringLiteral("/out"));
    write_args(workdir + QStringLiteral("/batch.args"), jobs);

    // FLAC (chosen by the extension) keeps a long input small.
    make_sine_inputs({long_input(workdir)}, long_seconds);
    QDir().mkpath(workdir + QStringLiteral("/long_out"));
    write_args(workdir + QStringLiteral("/long.args"), {long_job(workdir)});
    return 0;
}

int batch(const QString &workdir, int count)
{
    EncodingThread thread(batch_jobs(workdir, count));
    int failed = 0;
    QObject::connect(&thread, &EncodingThread::job_complete, qApp,
                     [&](const QString &output, bool success, const QString &message) {
                         if (!success) {
                             ++failed;
                             std::fprintf(stderr, "%s: %s\n", qPrintable(output), qPrintable(message));
                         }
                     });
    print("wall_ms", run_to_finished(thread));
    print("failed", failed);
    return failed == 0 ? 0 : 1;
}

int flood(qint64 bytes)
{
    QTemporaryDir dir;
    use_standin_ffmpeg(dir);
    qputenv("TARNWHISTLE_BENCH_STDERR_BYTES", QByteArray::number(bytes));
    qputenv("TARNWHISTLE_BENCH_EXIT_CODE", "1");

    EncodingThread thread({audio_job(dir.filePath(QStringLiteral("in.wav")), dir.path())});
    QString message;
    QObject::connect(&thread, &EncodingThread::job_complete, qApp,
                     [&](const QString &, bool, const QString &text) { message = text; });
    int reports = 0;
    qint64 position = -1, duration = -1;
    QObject::connect(&thread, &EncodingThread::job_progress, qApp, [&](int, qint64 position_ms, qint64 duration_ms) {
        ++reports;
        position = position_ms;
        duration = duration_ms;
    });

    reset_peak_rss();
    const long before = peak_rss_kib();
    const double wall = run_to_finished(thread);
    const long growth = peak_rss_kib() - before;

    // The child's text ends in "end of flood" and a line feed; the tail must hold it,
    // with the child's lone CRs turned into LFs.
    const QString prefix = QStringLiteral("FFmpeg error: ");
    const QString tail = message.mid(prefix.size());
    if (!message.startsWith(prefix) || tail.size() != 500 || !tail.endsWith(QStringLiteral("end of flood\n"))
        || tail.contains(QLatin1Char('\r')))
        fail(QStringLiteral("unexpected message after the flood: ") + message.left(200));
    // The child's last whole statistics line reaches the duration its banner gives.
    if (reports == 0 || duration <= 0 || position != duration)
        fail(QStringLiteral("progress after the flood: %1 reports, last %2 of %3 ms").arg(reports).arg(position).arg(duration));
    print("wall_ms", wall);
    print("rss_growth_kib", growth);
    print("progress_reports", reports);
    return 0;
}

int cancel(const QString &workdir, int delay_ms, int reps)
{
    for (int rep = 0; rep < reps; ++rep) {
        EncodingThread thread({long_job(workdir)});
        double cancelled_at = 0;
        double latency = -1;
        bool converted = false;
        QString message;
        QObject::connect(&thread, &EncodingThread::job_started, qApp, [&] {
            // Tied to this repetition's worker: a job that ends first leaves no timer
            // behind for the next one.
            QTimer::singleShot(delay_ms, Qt::PreciseTimer, &thread, [&] {
                cancelled_at = now_ms();
                thread.cancel();
            });
        });
        QObject::connect(&thread, &EncodingThread::job_complete, qApp,
                         [&](const QString &, bool success, const QString &text) {
                             latency = now_ms() - cancelled_at;
                             converted = success;
                             message = text;
                         });
        run_to_finished(thread);
        // Converted to its end before the cancel took effect: no latency to measure.
        if (converted) {
            print("ran_out", 1);
            continue;
        }
        if (cancelled_at == 0 || message != QLatin1String("Cancelled by user"))
            fail(QStringLiteral("the long job was not cancelled: ") + message.left(200));
        print("latency_ms", latency);
    }
    return 0;
}

int check(const QString &workdir, double short_seconds, double long_seconds, int reps)
{
    const QString folder = workdir + QStringLiteral("/check");
    const QStringList inputs{folder + QStringLiteral("/short.wav"), folder + QStringLiteral("/long.wav")};
    make_sine_inputs({inputs.at(0)}, short_seconds);
    make_sine_inputs({inputs.at(1)}, long_seconds);
    const QList<EncodingJob> jobs = audio_jobs(inputs, folder + QStringLiteral("/out"));
    if (!QDir().mkpath(folder + QStringLiteral("/out")))
        fail(QStringLiteral("cannot make ") + folder + QStringLiteral("/out"));
    const qint64 lengths_ms[] = {qint64(short_seconds * 1000), qint64(long_seconds * 1000)};
    const char *const conversion_keys[] = {"short_conversion_ms", "long_conversion_ms"};
    const char *const check_keys[] = {"short_check_ms", "long_check_ms"};
    EncodingThread worker({});
    for (int rep = 0; rep < reps; ++rep) {
        for (int k = 0; k < 2; ++k) {
            const double start = now_ms();
            const QPair<bool, QString> result = worker.encode_file(jobs.at(k));
            const double converted = now_ms() - start;
            if (!result.first)
                fail(QStringLiteral("the conversion failed: ") + result.second.right(300));
            const double check_start = now_ms();
            const ResultVerdict verdict = ResultCheck::check(jobs.at(k).output_file, lengths_ms[k]);
            const double checked = now_ms() - check_start;
            if (verdict.kind != ResultVerdict::Kind::sound)
                fail(QStringLiteral("the output did not pass its check: ") + verdict.detail);
            print(conversion_keys[k], converted);
            print(check_keys[k], checked);
        }
    }
    return 0;
}

QList<EncodingJob> at_once_jobs(const QString &dir, const QString &format)
{
    QStringList inputs;
    for (const QFileInfo &input : QDir(dir + QStringLiteral("/in")).entryInfoList(QDir::Files, QDir::Name))
        inputs.append(input.absoluteFilePath());
    if (inputs.isEmpty())
        fail(QStringLiteral("no inputs in ") + dir + QStringLiteral("/in"));
    const QString out = dir + QStringLiteral("/out_") + format;
    QDir().mkpath(out);
    QList<EncodingJob> jobs = audio_jobs(inputs, out);
    for (EncodingJob &job : jobs) {
        job.output_file = output_path_for(job.input_file, out, format);
        job.format = format;
        if (format == QLatin1String("flac")) {
            job.audio_codec = QStringLiteral("flac");
        } else if (format == QLatin1String("mkv")) {
            job.audio_only = false;
            job.audio_codec = QStringLiteral("aac");
            job.video_codec = QStringLiteral("libx264");
            job.video_bitrate = QStringLiteral("2000k");
        }
    }
    return jobs;
}

int at_once(const QString &dir, const QString &format, int count)
{
    const QList<EncodingJob> jobs = at_once_jobs(dir, format);
    for (const EncodingJob &job : jobs)
        QFile::remove(job.output_file);
    EncodingThread thread(jobs);
    thread.set_files_at_once(count);
    int converted = 0;
    QObject::connect(&thread, &EncodingThread::job_finished, qApp, [&](int, const JobResult &result) {
        if (result.kind == JobKind::converted)
            ++converted;
        else
            std::fprintf(stderr, "%s\n", qPrintable(result.message.left(300)));
    });
    const double wall = run_to_finished(thread);
    for (const EncodingJob &job : jobs) {
        if (QFileInfo(job.output_file).size() <= 0)
            fail(QStringLiteral("no output ") + job.output_file);
    }
    if (converted != jobs.size())
        fail(QStringLiteral("%1 of %2 files converted").arg(converted).arg(jobs.size()));
    print("wall_ms", wall);
    return 0;
}

} // namespace

int plans(const QString &file, int count)
{
    const ProbeResult probe = probe_and_wait(file);
    if (probe.kind != ProbeResult::Kind::media || probe.streams.size() < 4)
        fail(QStringLiteral("the film was probed as \"%1\"").arg(probe.words()));
    EncodingJob job = audio_job(file, QFileInfo(file).absolutePath() + QStringLiteral("/plans_out"));
    job.format = QStringLiteral("mp4");
    job.audio_only = false;
    job.video_codec = QStringLiteral("libx264");
    job.keep_streams = true;
    // The results are summed so that nothing is left out as unused.
    qsizetype elements = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i)
        elements += build_kept_command(job, StreamPlan::make(job, probe)).size();
    const qint64 plan_ns = clock.nsecsElapsed();
    clock.restart();
    for (int i = 0; i < count; ++i)
        elements += build_command(job).size();
    const qint64 command_ns = clock.nsecsElapsed();
    clock.restart();
    for (int i = 0; i < count; ++i) {
        if (probe_and_wait(file).kind != ProbeResult::Kind::media)
            fail(QStringLiteral("a probe of the film failed"));
    }
    const qint64 probe_ns = clock.nsecsElapsed();
    if (elements == 0)
        fail(QStringLiteral("no arguments"));
    std::printf("plan_us %.3f\ncommand_us %.3f\nprobe_ms %.3f\n", plan_ns / 1e3 / count, command_ns / 1e3 / count,
                probe_ns / 1e6 / count);
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == QLatin1String("prepare") && args.size() == 5)
        return prepare(args[1], args[2].toInt(), args[3].toDouble(), args[4].toDouble());
    if (mode == QLatin1String("args") && args.size() == 4) {
        write_args(args[3], batch_jobs(args[1], args[2].toInt()));
        return 0;
    }
    if (mode == QLatin1String("batch") && args.size() == 3)
        return batch(args[1], args[2].toInt());
    if (mode == QLatin1String("flood") && args.size() == 2)
        return flood(args[1].toLongLong());
    if (mode == QLatin1String("cancel") && args.size() == 4)
        return cancel(args[1], args[2].toInt(), args[3].toInt());
    if (mode == QLatin1String("check") && args.size() == 5)
        return check(args[1], args[2].toDouble(), args[3].toDouble(), args[4].toInt());
    if (mode == QLatin1String("plans") && args.size() == 3)
        return plans(args[1], args[2].toInt());
    if (mode == QLatin1String("songs") && args.size() == 4) {
        make_sine_inputs(numbered_paths(args[1] + QStringLiteral("/in"), args[2].toInt(), QStringLiteral("wav")),
                         args[3].toDouble());
        return 0;
    }
    if (mode == QLatin1String("at_once_args") && args.size() == 4) {
        write_args(args[3], at_once_jobs(args[1], args[2]));
        return 0;
    }
    if (mode == QLatin1String("at_once") && args.size() == 4)
        return at_once(args[1], args[2], args[3].toInt());
    std::fprintf(stderr, "usage: bench_engine prepare WORKDIR COUNT SECONDS LONG_SECONDS | args WORKDIR COUNT FILE"
                         " | batch WORKDIR COUNT"
                         " | flood BYTES | cancel WORKDIR DELAY_MS REPS | plans FILE COUNT"
                         " | check WORKDIR SHORT_SECONDS LONG_SECONDS REPS"
                         " | songs DIR COUNT SECONDS | at_once_args DIR FORMAT FILE | at_once DIR FORMAT K\n");
    return 2;
}
