// SPDX-License-Identifier: GPL-3.0-or-later
// The time left in the running file and in the batch, and the batch's weighted share
// done, fed with simulated conversions: FFmpeg's reports twice a second of the file's
// running time, at a pace (running time per second of input) that may change part-way.

#include "ui/batch/batch_estimate.h"
#include "ui/batch/file_estimate.h"
#include "ui/batch/file_progress.h"
#include "ui/batch/run_clock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

constexpr qint64 report_ms = 500;

// A pace that changes with the share of the input done: {from share, pace} steps, the
// first from 0.
using Pace = QList<QPair<double, double>>;

double pace_at(const Pace &pace, double share)
{
    double value = pace.first().second;
    for (const auto &[from, step] : pace) {
        if (share >= from)
            value = step;
    }
    return value;
}

// How far an estimate is from the truth, as a share of the truth.
double error_of(qint64 estimate, double truth)
{
    return std::abs(double(estimate) - truth) / std::max(truth, 1.0);
}

// qint64 nanoseconds for a RunClock driven by the test.
qint64 fake_ns = 0;
qint64 fake_now()
{
    return fake_ns;
}

} // namespace

class TestEstimates : public QObject
{
    Q_OBJECT

private slots:
    void file_follows_the_pace_data();
    void file_follows_the_pace();
    void file_without_an_estimate_data();
    void file_without_an_estimate();
    void file_paused_part_way();
    void batch_time_left_data();
    void batch_time_left();
    void batch_fraction_data();
    void batch_fraction();
    void failed_file_teaches_only_what_it_converted();
    void share_of_a_file_of_unknown_length_never_runs_ahead();
    void batch_texts_data();
    void batch_texts();
    void probed_durations_weigh_from_the_start();
    void several_files_at_once_data();
    void several_files_at_once();
};

void TestEstimates::file_follows_the_pace_data()
{
    QTest::addColumn<qint64>("duration_ms");
    QTest::addColumn<Pace>("pace");
    // How far single reports stray from the pace, as a share of it (FFmpeg reports what
    // it has muxed, in bursts): reports alternate in runs of three faster and slower.
    QTest::addColumn<double>("jitter");

    QTest::newRow("even pace") << qint64(600000) << Pace{{0, 1.5}} << 0.0;
    QTest::newRow("even pace, two-hour film") << qint64(7200000) << Pace{{0, 1.2}} << 0.0;
    QTest::newRow("even and fast") << qint64(600000) << Pace{{0, 0.1}} << 0.0;
    QTest::newRow("even pace, uneven reports") << qint64(600000) << Pace{{0, 1.5}} << 0.4;
    QTest::newRow("even and fast, uneven reports") << qint64(300000) << Pace{{0, 0.2}} << 0.5;
    QTest::newRow("pace halves at half way") << qint64(600000) << Pace{{0, 1}, {0.5, 2}} << 0.0;
    QTest::newRow("pace halves at half way of a film") << qint64(7200000) << Pace{{0, 1.5}, {0.5, 3}} << 0.0;
    QTest::newRow("pace halves at half way of a short clip") << qint64(40000) << Pace{{0, 1}, {0.5, 2}} << 0.0;
    QTest::newRow("pace halves at half way, uneven reports") << qint64(600000) << Pace{{0, 1}, {0.5, 2}} << 0.4;
    QTest::newRow("the machine gets busier at 30%") << qint64(1800000) << Pace{{0, 1}, {0.3, 1.6}} << 0.0;
    QTest::newRow("the machine gets freer at 40%") << qint64(1800000) << Pace{{0, 2}, {0.4, 1}} << 0.0;
    QTest::newRow("the machine gets freer at 40%, uneven reports") << qint64(1800000) << Pace{{0, 2}, {0.4, 1}} << 0.3;
    QTest::newRow("busy for a while") << qint64(3600000) << Pace{{0, 1}, {0.3, 2}, {0.6, 1}} << 0.0;
}

// From 10 % to 90 % of the input every estimate is within 15 % of the time left at the
// pace of the moment (which no estimate can know to change), except within a tenth of
// the input or a minute (whichever is longer) after a change of pace; on an even pace
// the estimate shown each second never goes up, and with uneven reports it never goes
// up by more than 10 % from one second to the next.
void TestEstimates::file_follows_the_pace()
{
    QFETCH(qint64, duration_ms);
    QFETCH(Pace, pace);
    QFETCH(double, jitter);

    FileEstimate estimate;
    double position = 0;
    qint64 elapsed = 0;
    double changed_at_share = -1;
    qint64 changed_at_ms = 0;
    qint64 shown_before = -1;
    int checked = 0;
    int report = 0;
    while (position < double(duration_ms)) {
        const double share = position / double(duration_ms);
        const double now_pace = pace_at(pace, share);
        elapsed += report_ms;
        const double stray = (report++ / 3) % 2 ? 1 - jitter : 1 + jitter;
        const double next_share = std::min(position + double(report_ms) / now_pace * stray, double(duration_ms));
        if (pace_at(pace, next_share / double(duration_ms)) != now_pace) {
            changed_at_share = next_share / double(duration_ms);
            changed_at_ms = elapsed;
        }
        position = next_share;
        estimate.add(elapsed, qint64(position), duration_ms);

        const double done = position / double(duration_ms);
        if (done < 0.1 || done > 0.9)
            continue;
        const bool settling = changed_at_share >= 0
                              && (done - changed_at_share < 0.1 || elapsed - changed_at_ms < 60000);
        const qint64 left = estimate.time_left_ms(elapsed);
        const double truth = (double(duration_ms) - double(qint64(position))) * pace_at(pace, done);
        if (!settling) {
            ++checked;
            QVERIFY2(left >= 0 && error_of(left, truth) <= 0.15,
                     qPrintable(QStringLiteral("at %1%: %2 s estimated, %3 s left")
                                    .arg(done * 100, 0, 'f', 1)
                                    .arg(left / 1000.0)
                                    .arg(truth / 1000)));
        }
        // Between two reports the estimate stands or grows a little; at a report on an
        // even pace it never rises.
        if (pace.size() == 1 && elapsed % 1000 == 0) {
            QVERIFY2(shown_before < 0 || double(left) <= double(shown_before) * (jitter > 0 ? 1.1 : 1),
                     qPrintable(QStringLiteral("%1 ms after %2 ms").arg(left).arg(shown_before)));
            shown_before = left;
        }
    }
    QVERIFY(checked > 0);
}

void TestEstimates::file_without_an_estimate_data()
{
    QTest::addColumn<qint64>("elapsed_ms");
    QTest::addColumn<qint64>("position_ms");
    QTest::addColumn<qint64>("duration_ms");

    QTest::newRow("duration unknown") << qint64(60000) << qint64(30000) << qint64(-1);
    QTest::newRow("duration zero") << qint64(60000) << qint64(30000) << qint64(0);
    QTest::newRow("no position yet") << qint64(60000) << qint64(0) << qint64(90000);
    QTest::newRow("too early: FFmpeg is starting") << qint64(1999) << qint64(1000) << qint64(90000);
}

void TestEstimates::file_without_an_estimate()
{
    QFETCH(qint64, elapsed_ms);
    QFETCH(qint64, position_ms);
    QFETCH(qint64, duration_ms);
    FileEstimate estimate;
    QCOMPARE(estimate.time_left_ms(elapsed_ms), qint64(-1));
    estimate.add(elapsed_ms, position_ms, duration_ms);
    QCOMPARE(estimate.time_left_ms(elapsed_ms), qint64(-1));
    QCOMPARE(estimate.pace(elapsed_ms) < 0, position_ms <= 0 || elapsed_ms < FileProgress::estimate_after_ms);
}

// A file paused for an hour half-way, its time taken from the window's clock: the
// estimate after the pause is the one before it, and stays right to the end.
void TestEstimates::file_paused_part_way()
{
    const qint64 duration = 600000;
    const double pace = 1.5;
    fake_ns = 0;
    RunClock clock(&fake_now);
    clock.start();
    FileEstimate estimate;
    qint64 wall = 0;
    double position = 0;
    qint64 before_pause = -1;
    while (position < double(duration)) {
        wall += report_ms;
        fake_ns = wall * 1000000;
        if (before_pause < 0 && position >= duration / 2) {
            before_pause = estimate.time_left_ms(clock.elapsed_ms());
            clock.pause();
            wall += 3600000;
            fake_ns = wall * 1000000;
            clock.resume();
            QCOMPARE(estimate.time_left_ms(clock.elapsed_ms()), before_pause);
            continue;
        }
        position = std::min(position + report_ms / pace, double(duration));
        estimate.add(clock.elapsed_ms(), qint64(position), duration);
        const double done = position / double(duration);
        if (done >= 0.1 && done <= 0.9) {
            const qint64 left = estimate.time_left_ms(clock.elapsed_ms());
            QVERIFY2(error_of(left, (duration - position) * pace) <= 0.15, qPrintable(QString::number(left)));
        }
    }
    QVERIFY(before_pause > 0);
}

void TestEstimates::batch_time_left_data()
{
    // The files' input durations in seconds, their sizes in bytes (-1 unknown), the
    // pace of each file, whether FFmpeg reports the durations, the file from which on
    // (1-based) the estimates are checked and how close they must be, and an hour's
    // pause in that file.
    QTest::addColumn<QList<qint64>>("seconds");
    QTest::addColumn<QList<qint64>>("sizes");
    QTest::addColumn<QList<double>>("paces");
    QTest::addColumn<bool>("durations_reported");
    QTest::addColumn<int>("from_file");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<bool>("pause");

    // One source cut to different lengths: the bytes per second are about the same.
    const QList<qint64> lengths{15, 30, 45, 30};
    const QList<qint64> sizes{15 * 181000 + 4000, 30 * 181000 + 4000, 45 * 181000 + 4000, 30 * 181000 + 4000};
    QTest::newRow("similar files of different lengths")
        << lengths << sizes << QList<double>{2, 2, 2, 2} << true << 2 << 0.2 << false;
    QTest::newRow("a long batch of films")
        << QList<qint64>{5400, 7200, 3000, 6000, 4800}
        << QList<qint64>{5400 * 500000LL, 7200 * 500000LL, 3000 * 500000LL, 6000 * 500000LL, 4800 * 500000LL}
        << QList<double>{1.5, 1.5, 1.5, 1.5, 1.5} << true << 2 << 0.2 << false;
    QTest::newRow("paused in the second file")
        << lengths << sizes << QList<double>{2, 2, 2, 2} << true << 2 << 0.2 << true;
    QTest::newRow("the pace halves from the third file on")
        << lengths << sizes << QList<double>{1, 1, 2, 2} << true << 4 << 0.2 << false;
    QTest::newRow("a machine that gets busier, two files on")
        << QList<qint64>{600, 600, 600, 600, 600, 600}
        << QList<qint64>{6000000, 6000000, 6000000, 6000000, 6000000, 6000000}
        << QList<double>{1, 1, 1.5, 1.5, 1.5, 1.5} << true << 5 << 0.2 << false;
    // Sizes unknown (the files could not be read before the batch): the files waiting
    // weigh as much as the average file so far.
    QTest::newRow("equal files of unknown size")
        << QList<qint64>{60, 60, 60} << QList<qint64>{-1, -1, -1} << QList<double>{1, 1, 1} << true << 2 << 0.2
        << false;
}

void TestEstimates::batch_time_left()
{
    QFETCH(QList<qint64>, seconds);
    QFETCH(QList<qint64>, sizes);
    QFETCH(QList<double>, paces);
    QFETCH(bool, durations_reported);
    QFETCH(int, from_file);
    QFETCH(double, tolerance);
    QFETCH(bool, pause);

    const int count = int(seconds.size());
    // The time each file really takes: FFmpeg's start, then its input at its pace.
    constexpr qint64 start_up_ms = 300;
    auto file_ms = [&](int index) { return start_up_ms + double(seconds.at(index) * 1000) * paces.at(index); };

    BatchEstimate batch(sizes);
    QCOMPARE(batch.time_left_ms(0, -1), qint64(-1));
    int checked = 0;
    int close = 0;
    QStringList misses;
    fake_ns = 0;
    qint64 wall = 0;
    for (int index = 0; index < count; ++index) {
        const qint64 duration = seconds.at(index) * 1000;
        RunClock clock(&fake_now);
        clock.start();
        FileEstimate file;
        batch.file_started(index);
        double position = 0;
        bool paused = false;
        while (position < double(duration)) {
            wall += report_ms;
            fake_ns = wall * 1000000;
            const qint64 elapsed = clock.elapsed_ms();
            if (elapsed > start_up_ms)
                position = std::min(position + double(report_ms) / paces.at(index), double(duration));
            const qint64 reported = durations_reported ? duration : -1;
            file.add(elapsed, qint64(position), reported);
            batch.file_progress(index, qint64(position), reported);

            const qint64 left = batch.time_left_ms(elapsed, file.time_left_ms(elapsed));
            if (pause && index == 1 && !paused && position >= duration / 2) {
                paused = true;
                clock.pause();
                wall += 3600000;
                fake_ns = wall * 1000000;
                clock.resume();
                QCOMPARE(batch.time_left_ms(clock.elapsed_ms(), file.time_left_ms(clock.elapsed_ms())), left);
            }
            if (index + 1 < from_file)
                continue;
            double truth = start_up_ms < elapsed ? (double(duration) - position) * paces.at(index) : file_ms(index) - elapsed;
            for (int later = index + 1; later < count; ++later)
                truth += file_ms(later);
            ++checked;
            if (left >= 0 && error_of(left, truth) <= tolerance)
                ++close;
            else if (misses.size() < 5)
                misses << QStringLiteral("file %1 at %2 s: %3 s estimated, %4 s left")
                              .arg(index + 1)
                              .arg(elapsed / 1000.0)
                              .arg(left / 1000.0)
                              .arg(truth / 1000);
        }
        batch.file_ended(index, true, clock.elapsed_ms());
    }
    QVERIFY(checked > 0);
    // At least 90 % of the estimates within the tolerance.
    QVERIFY2(close * 10 >= checked * 9,
             qPrintable(QStringLiteral("%1 of %2 close; %3").arg(close).arg(checked).arg(misses.join(QStringLiteral("; ")))));
    QCOMPARE(batch.time_left_ms(0, -1), qint64(0));
}

void TestEstimates::batch_fraction_data()
{
    // Files by input seconds and size in bytes (-1 unknown), how many have ended, how
    // far the running one is in seconds (-1: none runs) and whether FFmpeg reports
    // durations; the share expected.
    QTest::addColumn<QList<qint64>>("seconds");
    QTest::addColumn<QList<qint64>>("sizes");
    QTest::addColumn<int>("ended");
    QTest::addColumn<double>("running_at");
    QTest::addColumn<bool>("durations_reported");
    QTest::addColumn<double>("fraction");

    const QList<qint64> lengths{15, 30, 45, 30};
    const QList<qint64> proportional{1500, 3000, 4500, 3000};
    QTest::newRow("nothing done") << lengths << proportional << 0 << -1.0 << true << 0.0;
    QTest::newRow("first file half-way, weighed by its size") << lengths << proportional << 0 << 7.5 << true
                                                              << 7.5 / 120;
    QTest::newRow("a short file done moves it little") << lengths << proportional << 1 << -1.0 << true << 15.0 / 120;
    QTest::newRow("a long file half-way moves it more")
        << lengths << proportional << 2 << 22.5 << true << (45.0 + 22.5) / 120;
    QTest::newRow("all done") << lengths << proportional << 4 << -1.0 << true << 1.0;
    QTest::newRow("sizes unknown: the files waiting weigh as the average")
        << lengths << QList<qint64>{-1, -1, -1, -1} << 1 << 15.0 << true << (15.0 + 15) / (15 + 30 + 2 * 22.5);
    QTest::newRow("nothing known: the files are counted")
        << lengths << QList<qint64>{-1, -1, -1, -1} << 1 << 10.0 << false << 0.25;
    QTest::newRow("durations unknown: weighed by size")
        << lengths << proportional << 2 << 10.0 << false << 4500.0 / 12000;
    QTest::newRow("one size unknown counts as an average file")
        << QList<qint64>{10, 10, 20} << QList<qint64>{1000, -1, 2000} << 1 << -1.0 << false << 1000.0 / 4500;
}

void TestEstimates::batch_fraction()
{
    QFETCH(QList<qint64>, seconds);
    QFETCH(QList<qint64>, sizes);
    QFETCH(int, ended);
    QFETCH(double, running_at);
    QFETCH(bool, durations_reported);
    QFETCH(double, fraction);

    BatchEstimate batch(sizes);
    for (int index = 0; index < ended; ++index) {
        batch.file_started(index);
        const qint64 duration = seconds.at(index) * 1000;
        batch.file_progress(index, duration, durations_reported ? duration : -1);
        batch.file_ended(index, true, duration);
    }
    if (running_at >= 0) {
        batch.file_started(ended);
        const qint64 duration = seconds.at(ended) * 1000;
        batch.file_progress(ended, qint64(running_at * 1000), durations_reported ? duration : -1);
    }
    QVERIFY2(std::abs(batch.fraction() - fraction) < 1e-6,
             qPrintable(QStringLiteral("%1 instead of %2").arg(batch.fraction()).arg(fraction)));
}

void TestEstimates::failed_file_teaches_only_what_it_converted()
{
    // Two 100 s files at one second per second of input; the first fails at 10 %.
    BatchEstimate batch({1000000, 1000000});
    batch.file_started(0);
    for (qint64 at = 1000; at <= 10000; at += 1000)
        batch.file_progress(0, at, 100000);
    batch.file_ended(0, false, 10000);
    batch.file_started(1);
    // The pace learnt is that of the 10 s converted, not of the whole file's 100 s.
    const qint64 left = batch.time_left_ms(0, -1);
    QVERIFY2(error_of(left, 100000) <= 0.2, qPrintable(QString::number(left)));
}

void TestEstimates::share_of_a_file_of_unknown_length_never_runs_ahead()
{
    // Three files of one size; the first's duration is known, the second's never is.
    BatchEstimate batch({1000, 1000, 1000});
    batch.file_started(0);
    batch.file_progress(0, 10000, 10000);
    batch.file_ended(0, true, 10000);
    batch.file_started(1);
    double last = batch.fraction();
    // The second runs three times as long as its size says: its share stops at its
    // weight, and the batch's share never goes back, also when it ends.
    for (qint64 at = 1000; at <= 30000; at += 1000) {
        batch.file_progress(1, at, -1);
        QVERIFY2(batch.fraction() >= last && batch.fraction() <= 2.0 / 3 + 1e-9,
                 qPrintable(QStringLiteral("%1 at %2 ms").arg(batch.fraction()).arg(at)));
        last = batch.fraction();
    }
    batch.file_ended(1, true, 30000);
    QVERIFY(batch.fraction() >= last - 1e-9);
}

void TestEstimates::batch_texts_data()
{
    QTest::addColumn<qint64>("left_ms");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QString>("text");
    QTest::newRow("estimating") << qint64(-1) << false << "estimating time left in this batch";
    QTest::newRow("hours") << qint64(9660000) << false << "about 2:41:00 left in this batch";
    QTest::newRow("rounded up") << qint64(59001) << false << "about 1:00 left in this batch";
    QTest::newRow("a day and more in hours") << qint64(97390000) << false << "about 27:03:10 left in this batch";
    QTest::newRow("nothing left") << qint64(0) << false << "this batch is almost done";
    QTest::newRow("finished") << qint64(9660400) << true << "this batch took 2:41:00";
}

void TestEstimates::batch_texts()
{
    QFETCH(qint64, left_ms);
    QFETCH(bool, finished);
    QFETCH(QString, text);
    QCOMPARE(finished ? BatchEstimate::finished_text(left_ms) : BatchEstimate::running_text(left_ms), text);
}

// Durations known before the batch (probed) weigh the files from the first report on,
// where their sizes would mislead: a small, long sound among large, short videos.
void TestEstimates::probed_durations_weigh_from_the_start()
{
    QTemporaryDir dir;
    const QStringList inputs{dir.filePath(QStringLiteral("film.mkv")), dir.filePath(QStringLiteral("talk.flac")),
                             dir.filePath(QStringLiteral("gone.wav"))};
    for (const auto &[path, bytes] : {std::pair{inputs.at(0), 9000}, std::pair{inputs.at(1), 1000}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    }
    const auto probed = [&](const QString &path) -> qint64 {
        return path == inputs.at(0) ? 60000 : path == inputs.at(1) ? 540000 : -1;
    };
    BatchEstimate by_size = BatchEstimate::for_inputs(inputs, {});
    BatchEstimate by_length = BatchEstimate::for_inputs(inputs, probed);
    QCOMPARE(by_length.file_count(), 3);
    for (BatchEstimate *estimate : {&by_size, &by_length}) {
        estimate->file_started(0);
        estimate->file_progress(0, 30000, 60000);
    }
    // Half the film of one minute: a tenth of the nine minutes known, against half of
    // the film's weight by size.
    QVERIFY2(by_length.fraction() < 0.1, qPrintable(QString::number(by_length.fraction())));
    QVERIFY2(by_size.fraction() > 0.2, qPrintable(QString::number(by_size.fraction())));
}

// Several files at once: each running file's share counts in the batch's, the pace is
// each child's, and the files waiting go to the children as each is free again, the
// longest running file still ending last.
void TestEstimates::several_files_at_once_data()
{
    QTest::addColumn<int>("at_once");
    // Every file of the batch, 10 s long; these run, each at the position given (s),
    // after as many seconds of its own; the others wait.
    QTest::addColumn<int>("files");
    QTest::addColumn<QList<int>>("positions");
    // Each running file's own estimate (ms), -1 for none.
    QTest::addColumn<QList<qint64>>("own_left");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<qint64>("left_ms");

    QTest::newRow("two at once, none waiting")
        << 2 << 2 << QList<int>{5, 5} << QList<qint64>{-1, -1} << 0.5 << qint64(5000);
    QTest::newRow("two at once, two waiting")
        << 2 << 4 << QList<int>{5, 5} << QList<qint64>{-1, -1} << 0.25 << qint64(15000);
    QTest::newRow("two at once, one waiting, which starts as the first ends")
        << 2 << 3 << QList<int>{5, 5} << QList<qint64>{-1, -1} << 1.0 / 3 << qint64(15000);
    QTest::newRow("the longest running file ends last")
        << 4 << 2 << QList<int>{5, 5} << QList<qint64>{2000, 8000} << 0.5 << qint64(8000);
    QTest::newRow("more children than files left")
        << 8 << 3 << QList<int>{5, 5} << QList<qint64>{-1, -1} << 1.0 / 3 << qint64(10000);
    QTest::newRow("one at a time, as before")
        << 1 << 2 << QList<int>{5} << QList<qint64>{-1} << 0.25 << qint64(15000);
}

void TestEstimates::several_files_at_once()
{
    QFETCH(int, at_once);
    QFETCH(int, files);
    QFETCH(QList<int>, positions);
    QFETCH(QList<qint64>, own_left);
    QFETCH(double, fraction);
    QFETCH(qint64, left_ms);

    BatchEstimate batch(QList<qint64>(files, -1));
    batch.set_files_at_once(at_once);
    for (int index = 0; index < files; ++index)
        batch.set_duration(index, 10000);
    QList<BatchEstimate::Running> running;
    for (int index = 0; index < positions.size(); ++index) {
        batch.file_started(index);
        batch.file_progress(index, positions.at(index) * 1000, 10000);
        running.append({index, positions.at(index) * 1000, own_left.at(index)});
    }
    QVERIFY(qAbs(batch.fraction() - fraction) < 1e-9);
    QCOMPARE(batch.time_left_ms(running), left_ms);
}

QTEST_GUILESS_MAIN(TestEstimates)
#include "test_estimates.moc"
