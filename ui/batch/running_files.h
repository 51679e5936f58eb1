// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/batch/batch_estimate.h"
#include "ui/batch/run_clock.h"
#include "ui/batch/running_file.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

// The files of the running batch that convert now, one or, with several files at once,
// side by side: each one's name, its view (the file bar shows the one of them that
// started first, the others' RunningFiles wait beside it), the log lines it has written
// since it started (with several at once they are handed on together at its end, so
// that no file's lines are mixed with another's), and its percentage not shown yet; and
// how many files the batch runs at once. A file is known by its 0-based index in the
// batch. Lives on, and is called from, one thread; reads no clock but the one given.
class RunningFiles
{
public:
    explicit RunningFiles(RunClock::Now now = &RunClock::monotonic_ns);

    // A new batch that runs `at_once` files at once (below 1 taken as 1): none runs,
    // the file bar shows none.
    void begin(int at_once);
    int at_once() const { return count; }
    // Whether the batch runs several files at once, rather than one after another.
    bool several() const { return count > 1; }

    // The file at `index` starts, named `name`; one that runs again (after a hold)
    // starts from zero where it is. The file bar takes it unless it shows another
    // running file. A paused batch holds its clock at once.
    void start(int index, const QString &name, bool paused);
    // The file at `index` has ended: it runs no more, its view stands still, and when
    // it was the file bar's, the bar goes on with the running file that started first.
    // Returns its running time. Ends the file bar's file too when no other file runs
    // beside it (its end was reported without its start).
    qint64 end(int index, bool success, bool skipped);

    // The batch holds itself at the file at `index`: its percentage not shown yet goes,
    // as its entry says why it waits, and when its conversion `stopped` (it runs again
    // from its beginning) its view stands where it got to. The other running files go
    // on as they were, the file bar's among them.
    void held(int index, bool stopped);

    // The view of the running file at `index`: the file bar's or one beside it; null
    // when it does not run.
    RunningFile *view_of(int index);
    // The file the file bar shows: the one running, or how the last one ended.
    RunningFile &shown() { return bar; }
    const RunningFile &shown() const { return bar; }

    // How many files run, the first of them (the one started first; -1 when none) and
    // a running file's name.
    int size() const { return int(files.size()); }
    int first() const { return files.empty() ? -1 : files.begin()->first; }
    QString name(int index) const;

    // Holds and goes on with every running file's time.
    void pause();
    void resume();
    // Every running file, as the batch's time left takes them.
    QList<BatchEstimate::Running> estimates() const;

    // A line of the running file at `index` for its block, with several files at once;
    // false, keeping nothing, when the line goes to the log at once.
    bool keep_line(int index, const QString &text);
    // The block of the file at `index`, taken; then those of every file still running,
    // in their order.
    QStringList take_lines(int index);
    QStringList take_all_lines();

    // The running file at `index` shows `percent` now, not shown on its entry yet.
    void percent_changed(int index, int percent);
    // The percentages not shown yet of the files still running, by index, taken.
    QList<QPair<int, int>> take_percentages();

private:
    struct File {
        QString name;
        // Its view while the file bar shows another file.
        RunningFile beside;
        QStringList lines;
        // The percentage not shown yet.
        std::optional<int> due_percent;
    };

    RunClock::Now now;
    int count = 1;
    // The running files, by index.
    std::map<int, File> files;
    // The file bar's file and its index (-1 for none).
    RunningFile bar;
    int bar_index = -1;
};
