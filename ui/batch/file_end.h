// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/results/job_result.h"

#include <QString>

#include <optional>
#include <utility>

// One file's end, as the controller handles it once: the worker reports it twice, typed
// (job_finished, with the file's position) and just after that in words (job_complete,
// with the output and the count of files ended), and FileEnds joins the two.
struct FileEnd {
    // The file's 0-based index in the batch.
    int index = -1;
    JobResult result;
    QString output_file;
    // How many files of the batch have ended so far, in the order they ended, this one
    // included.
    int completed = 0;
};

// Joins each file's two reports of its end into one FileEnd. Pure.
class FileEnds
{
public:
    // A new batch: no typed end waits.
    void clear() { typed.reset(); }
    // The typed end of the file at `index` (0-based), which its end in words follows.
    void finished(int index, const JobResult &result) { typed = {index, result}; }
    // The end in words: of the file whose typed end came just before; a report without
    // one is taken by its flag and message, and is the file at the count's place (as
    // with one file at a time).
    FileEnd complete(const QString &output_file, bool success, const QString &message, int completed)
    {
        FileEnd end;
        if (typed) {
            end.index = typed->first;
            end.result = std::move(typed->second);
            typed.reset();
        } else {
            end.index = completed - 1;
            end.result = JobResult{success ? JobKind::converted : JobKind::failed, message, QString()};
        }
        end.output_file = output_file;
        end.completed = completed;
        return end;
    }

private:
    std::optional<std::pair<int, JobResult>> typed;
};
