// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/job/encoding_job.h"
#include "engine/results/job_result.h"
#include "ui/batch/entry_state.h"

#include <QList>
#include <QString>

// Where each entry of the file list stands in the batches made from it: the jobs one
// full batch made, one per entry, the state of each entry, which entries the running
// batch runs, and which ones a second try would run again (those that failed, timed
// out, were cancelled or never started) with the jobs, skip choice and files at once
// they had.
// Jobs are known by their 0-based index within the running batch, entries by their
// 0-based place in the list.
class BatchQueue
{
public:
    // A full batch of `jobs`, one per entry, running `files_at_once` files at once:
    // every entry waiting.
    void begin(const QList<EncodingJob> &jobs, bool skip_existing, int files_at_once = 1);
    // A second try: the jobs it runs, and their entries waiting again; the other
    // entries keep their state. Empty when there is nothing to try again.
    QList<EncodingJob> begin_retry();
    bool can_retry() const { return !retry_entries.isEmpty(); }
    // The jobs begin_retry() would run, without starting them.
    QList<EncodingJob> retry_jobs() const;
    bool skip_existing() const { return skip; }
    int files_at_once() const { return at_once; }

    // The state of the entry of the running batch's job at `index`.
    void set(int index, const EntryState &status);
    // The entry of the job at `index`, -1 for none.
    int entry_of(int index) const { return job_entries.value(index, -1); }
    // The running batch has ended: its entries still waiting were not started, and
    // the second try is worked out.
    void end();

    // The states of the entries, one per entry of the last full batch; empty before
    // one or once forgotten.
    const QList<EntryState> &statuses() const { return shown; }
    QString output_of(int entry) const;
    // The settings changed: the states go, the second try stays (and brings them back).
    // False when there were none.
    bool forget_statuses();
    // The list changed: everything goes. False when there was nothing.
    bool forget_all();

    // How an entry stands whose job ended as `result` after `elapsed_ms`.
    static EntryState status_of(const JobResult &result, qint64 elapsed_ms);

private:
    QList<EncodingJob> jobs;
    bool skip = false;
    int at_once = 1;
    QList<EntryState> shown;
    QList<EntryState> hidden;
    QList<int> job_entries;
    QList<int> retry_entries;
};
