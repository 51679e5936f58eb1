// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/batch_queue.h"

#include <utility>

// Keeps one state per list entry and, in job_entries, which entry each file of the current batch
// belongs to, since a retry runs only some of them. A full batch maps every file to the entry at
// its own position; set() then records states as files run, and end() settles them and collects
// the entries that begin_retry() takes up.
void BatchQueue::begin(const QList<EncodingJob> &batch_jobs, bool skip_existing, int files_at_once)
{
    jobs = batch_jobs;
    skip = skip_existing;
    at_once = files_at_once;
    shown = QList<EntryState>(jobs.size(), EntryState{EntryState::Kind::waiting});
    hidden.clear();
    retry_entries.clear();
    job_entries.clear();
    job_entries.reserve(jobs.size());
    for (int entry = 0; entry < jobs.size(); ++entry)
        job_entries.append(entry);
}

QList<EncodingJob> BatchQueue::retry_jobs() const
{
    QList<EncodingJob> again;
    for (const int entry : retry_entries)
        again.append(jobs.at(entry));
    return again;
}

QList<EncodingJob> BatchQueue::begin_retry()
{
    QList<EncodingJob> again;
    if (retry_entries.isEmpty())
        return again;
    // The states the settings' change took away come back with it.
    if (shown.isEmpty())
        shown = std::exchange(hidden, {});
    // The jobs are read before the exchange empties retry_entries. With entries 1 and 3 to retry,
    // job_entries becomes {1, 3}, so the retry's second file is entry 3.
    again = retry_jobs();
    job_entries = std::exchange(retry_entries, {});
    for (const int entry : std::as_const(job_entries))
        shown[entry] = EntryState{EntryState::Kind::waiting};
    return again;
}

void BatchQueue::set(int index, const EntryState &status)
{
    const int entry = entry_of(index);
    // An index without an entry, or states already forgotten, makes this a no-op.
    if (entry >= 0 && entry < shown.size())
        shown[entry] = status;
}

void BatchQueue::end()
{
    // Runs before the collection below, which judges entries by their final kind.
    for (const int entry : std::as_const(job_entries)) {
        if (entry < shown.size() && shown.at(entry).kind == EntryState::Kind::waiting)
            shown[entry].kind = EntryState::Kind::not_started;
    }
    retry_entries.clear();
    // Walking the entries in ascending order keeps a retry in list order.
    for (int entry = 0; entry < shown.size(); ++entry) {
        if (shown.at(entry).worth_retrying())
            retry_entries.append(entry);
    }
}

QString BatchQueue::output_of(int entry) const
{
    return entry >= 0 && entry < jobs.size() ? jobs.at(entry).output_file : QString();
}

bool BatchQueue::forget_statuses()
{
    // A second call must stop here, or it would overwrite the hidden states with an empty list.
    if (shown.isEmpty())
        return false;
    hidden = std::exchange(shown, {});
    return true;
}

bool BatchQueue::forget_all()
{
    if (jobs.isEmpty())
        return false;
    *this = BatchQueue();
    return true;
}

EntryState BatchQueue::status_of(const JobResult &result, qint64 elapsed_ms)
{
    EntryState status;
    status.cause = result.cause;
    status.message = result.message;
    status.kept = result.kept;
    switch (result.kind) {
    case JobKind::converted:
        status.kind = EntryState::Kind::converted;
        // Only a converted file records its running time; other kinds leave the field at its
        // default.
        status.elapsed_ms = elapsed_ms;
        break;
    case JobKind::failed:
        status.kind = EntryState::Kind::failed;
        break;
    case JobKind::timed_out:
        status.kind = EntryState::Kind::timed_out;
        break;
    case JobKind::cancelled:
        status.kind = EntryState::Kind::cancelled;
        break;
    case JobKind::not_run:
        status.kind = EntryState::Kind::not_run;
        break;
    case JobKind::already_converted:
        status.kind = EntryState::Kind::already_converted;
        break;
    }
    return status;
}
