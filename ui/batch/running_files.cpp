// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch/running_files.h"

#include <algorithm>
#include <utility>

// Tracks the batch's running files in a map by index, with one view in `bar` and the others in
// their entries' `beside`; view_of() finds a running one in either place. start() places a view,
// and end() removes the entry and moves the next view into the bar. A running view sits in one
// place only, so estimates() counts its file once.
RunningFiles::RunningFiles(RunClock::Now now) : now(now), bar(now) {}

void RunningFiles::begin(int at_once)
{
    count = std::max(at_once, 1);
    files.clear();
    bar.clear();
    bar_index = -1;
}

void RunningFiles::start(int index, const QString &name, bool paused)
{
    // An entry left by a hold is kept, with its log lines; only its name is renewed.
    auto [it, added] = files.try_emplace(index, File{name, RunningFile(now), {}, std::nullopt});
    if (!added)
        it->second.name = name;
    if (RunningFile *again = view_of(index)) {
        again->start(index, paused);
    } else if (!bar.running()) {
        bar.start(index, paused);
        bar_index = index;
    } else {
        it->second.beside.start(index, paused);
    }
}

qint64 RunningFiles::end(int index, bool success, bool skipped)
{
    File ended{QString(), RunningFile(now), {}, std::nullopt};
    if (const auto it = files.find(index); it != files.end()) {
        // Taken out first, so the search below for the next view can't find the file that ends.
        ended = std::move(it->second);
        files.erase(it);
    }
    if (ended.beside.running()) {
        ended.beside.end(success, skipped);
        return ended.beside.elapsed_ms();
    }
    const auto next = std::find_if(files.begin(), files.end(), [](const auto &file) {
        return file.second.beside.running();
    });
    // With file 2 in the bar and 3 beside it, an end for 7, which has no view, returns 0 and
    // leaves both running.
    if (bar_index != index && next != files.end())
        return 0;
    bar.end(success, skipped);
    const qint64 elapsed = bar.elapsed_ms();
    if (next != files.end()) {
        // The view moves with its clock and estimate, so its time counts on. The fresh one left
        // behind isn't running, or estimates() would list the file twice.
        bar = std::exchange(next->second.beside, RunningFile(now));
        bar_index = next->first;
    }
    return elapsed;
}

void RunningFiles::held(int index, bool stopped)
{
    if (const auto it = files.find(index); it != files.end())
        it->second.due_percent.reset();
    if (RunningFile *view = view_of(index); view && stopped)
        view->end(false, false);
}

RunningFile *RunningFiles::view_of(int index)
{
    // The index stays set after the bar's file ends, so it alone doesn't prove that the file runs.
    if (bar_index == index && bar.running())
        return &bar;
    const auto it = files.find(index);
    return it != files.end() && it->second.beside.running() ? &it->second.beside : nullptr;
}

QString RunningFiles::name(int index) const
{
    const auto it = files.find(index);
    return it == files.end() ? QString() : it->second.name;
}

void RunningFiles::pause()
{
    bar.pause();
    for (auto &[index, file] : files)
        file.beside.pause();
}

void RunningFiles::resume()
{
    bar.resume();
    for (auto &[index, file] : files)
        file.beside.resume();
}

QList<BatchEstimate::Running> RunningFiles::estimates() const
{
    QList<BatchEstimate::Running> running_now;
    if (bar.running())
        running_now.append({bar_index, bar.elapsed_ms(), bar.time_left_ms()});
    for (const auto &[index, file] : files) {
        if (file.beside.running())
            running_now.append({index, file.beside.elapsed_ms(), file.beside.time_left_ms()});
    }
    return running_now;
}

bool RunningFiles::keep_line(int index, const QString &text)
{
    const auto it = files.find(index);
    if (!several() || it == files.end())
        return false;
    it->second.lines.append(text);
    return true;
}

// The lines go with the entry, so they have to be taken before end() erases it.
QStringList RunningFiles::take_lines(int index)
{
    const auto it = files.find(index);
    return it == files.end() ? QStringList() : std::exchange(it->second.lines, {});
}

QStringList RunningFiles::take_all_lines()
{
    QStringList lines;
    for (auto &[index, file] : files)
        lines += std::exchange(file.lines, {});
    return lines;
}

void RunningFiles::percent_changed(int index, int percent)
{
    // A newer percentage replaces one not taken yet: 40 and then 41 give only 41.
    if (const auto it = files.find(index); it != files.end())
        it->second.due_percent = percent;
}

QList<QPair<int, int>> RunningFiles::take_percentages()
{
    QList<QPair<int, int>> due;
    for (auto &[index, file] : files) {
        if (file.due_percent)
            due.append({index, *std::exchange(file.due_percent, std::nullopt)});
    }
    return due;
}
