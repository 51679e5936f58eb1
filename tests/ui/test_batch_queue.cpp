// SPDX-License-Identifier: GPL-3.0-or-later
// Where each entry stands across a batch and its second try: every entry waiting at
// the start, the not-started ones at a cancelled end, the second try running exactly
// the entries that did not get converted with their own jobs, states gone with a
// change of the settings and back with the second try, and everything gone with a
// change of the list.

#include "ui/batch/batch_queue.h"

#include <QtTest>

using Kind = EntryState::Kind;

namespace {

QList<EncodingJob> jobs_of(const QStringList &names, const QString &bitrate)
{
    QList<EncodingJob> jobs;
    for (const QString &name : names) {
        EncodingJob job;
        job.input_file = QStringLiteral("/in/") + name;
        job.output_file = QStringLiteral("/out/") + name + QStringLiteral(".mp3");
        job.audio_bitrate = bitrate;
        jobs.append(job);
    }
    return jobs;
}

QList<Kind> kinds(const QList<EntryState> &statuses)
{
    QList<Kind> list;
    for (const EntryState &status : statuses)
        list << status.kind;
    return list;
}

JobResult ended(JobKind kind)
{
    return JobResult{kind, QStringLiteral("message"), QStringLiteral("cause")};
}

} // namespace

class TestBatchQueue : public QObject
{
    Q_OBJECT

private slots:
    void batch_and_second_try();
    void forgotten();
};

void TestBatchQueue::batch_and_second_try()
{
    BatchQueue entries;
    entries.begin(jobs_of({"a", "b", "c", "d", "e", "f"}, QStringLiteral("192k")), true);
    QCOMPARE(kinds(entries.statuses()), QList<Kind>(6, Kind::waiting));
    entries.set(0, BatchQueue::status_of(ended(JobKind::converted), 61000));
    entries.set(1, BatchQueue::status_of(ended(JobKind::failed), 0));
    entries.set(2, BatchQueue::status_of(ended(JobKind::timed_out), 0));
    entries.set(3, BatchQueue::status_of(ended(JobKind::not_run), 0));
    entries.set(4, BatchQueue::status_of(ended(JobKind::cancelled), 0));
    entries.end();
    QCOMPARE(kinds(entries.statuses()), (QList<Kind>{Kind::converted, Kind::failed, Kind::timed_out, Kind::not_run,
                                                     Kind::cancelled, Kind::not_started}));
    QCOMPARE(entries.statuses().at(0).short_text(), QStringLiteral("Converted in 1:01"));
    QCOMPARE(entries.statuses().at(1).cause, QStringLiteral("cause"));
    QVERIFY(entries.can_retry());

    // The settings change: the states go, the second try stays.
    QVERIFY(entries.forget_statuses());
    QVERIFY(entries.statuses().isEmpty());
    QVERIFY(entries.can_retry());
    const QList<EncodingJob> again = entries.begin_retry();
    QStringList inputs;
    for (const EncodingJob &job : again) {
        inputs << job.input_file;
        QCOMPARE(job.audio_bitrate, QStringLiteral("192k"));
    }
    QCOMPARE(inputs, (QStringList{"/in/b", "/in/c", "/in/e", "/in/f"}));
    QVERIFY(entries.skip_existing());
    QCOMPARE(kinds(entries.statuses()), (QList<Kind>{Kind::converted, Kind::waiting, Kind::waiting, Kind::not_run,
                                                     Kind::waiting, Kind::waiting}));
    // The second job of the second try (index 1) is entry 2 (c).
    QCOMPARE(entries.entry_of(1), 2);
    entries.set(0, BatchQueue::status_of(ended(JobKind::converted), 1000));
    entries.end();
    QCOMPARE(kinds(entries.statuses()), (QList<Kind>{Kind::converted, Kind::converted, Kind::not_started,
                                                     Kind::not_run, Kind::not_started, Kind::not_started}));
    QCOMPARE(entries.output_of(4), QStringLiteral("/out/e.mp3"));
    QVERIFY(entries.can_retry());
}

void TestBatchQueue::forgotten()
{
    BatchQueue entries;
    QVERIFY(!entries.forget_all());
    QVERIFY(!entries.forget_statuses());
    entries.begin(jobs_of({"a"}, QStringLiteral("192k")), false);
    entries.end();
    QVERIFY(entries.can_retry());
    QVERIFY(entries.forget_all());
    QVERIFY(!entries.can_retry());
    QVERIFY(entries.statuses().isEmpty());
    QVERIFY(entries.begin_retry().isEmpty());
    QCOMPARE(entries.output_of(0), QString());
}

QTEST_GUILESS_MAIN(TestBatchQueue)
#include "test_batch_queue.moc"
