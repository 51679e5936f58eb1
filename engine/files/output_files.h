// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/files/name_limit.h"

#include <QString>

#include <optional>

// A job's FFmpeg never writes under the output's own name. It writes the unfinished
// file beside it, and only a complete result is moved over the output's name, in one
// step: whatever happens meanwhile (a failure, a cancel, a crash, a power cut), the
// output's name holds either the older file or the new complete one.

// The name the job writes while it converts, in the output's own folder, with the
// output's extension last so that FFmpeg picks the same format by it:
// "/out/film_encoded.mkv" gives "/out/film_encoded.tarnwhistle-part.mkv". Written in
// the same form as the output (separators, relative or absolute).
// A name that would be longer than `longest_name` (in name_unit()s, see name_limit.h)
// keeps as much of the output's name as fits, followed by "~" and eight letters that
// stand for the whole output name, before the marker and the extension: the unfinished
// names of two outputs stay apart, and the one of an output that fits fits too.
QString unfinished_path(const QString &output_file, int longest_name = default_name_limit);

// An output name longer than its folder's file system takes: its length and the
// limit, in name_unit()s.
struct NameTooLong {
    qsizetype length = 0;
    int limit = 0;
};

// Whether the output's file name is longer than `longest_name` (the limit of its
// folder's file system, name_limit()).
std::optional<NameTooLong> name_too_long(const QString &output_file, int longest_name);

// Whether a file name (or path) is an unfinished file of Tarnwhistle's, by its name.
bool is_unfinished_name(const QString &path);

// Moves the complete file `from` over `to` in one step, replacing a file of that name,
// with its contents on disk before the move and the move on disk after it. Empty when
// done, else the system's reason; `from` is then left where it was. `in_use`, when
// given, tells whether the move was refused because another program holds `to` open
// (Windows: a sharing violation; never elsewhere, where an open file can be replaced).
QString replace_file(const QString &from, const QString &to, bool *in_use = nullptr);

// One step replace_file() has the system take.
enum class FileStep {
    // The file's data is on disk (fsync, FlushFileBuffers).
    file_on_disk,
    // The file has its new name (rename, MoveFileExW).
    move,
    // The folder's entries, the new name among them, are on disk (fsync of the folder;
    // on Windows the move is written through instead).
    folder_on_disk,
};

// Calls `watcher` after each step replace_file() has the system take successfully, with
// the path it was taken on (the file, its new name, the folder), in the thread that
// calls replace_file(); null stops watching. For tests of the steps' order.
void watch_file_steps(void (*watcher)(FileStep step, const QString &path));

// Creates the folder and any missing folders above it. Empty when it exists
// afterwards, else the system's reason.
QString create_folder(const QString &path);

// One spelling per file, also for a file that does not exist yet (an output): the
// canonical path of an existing file; else its name in the canonical path of its
// folder, so that "./a/../tone.wav", "tone.wav" and the name reached through a linked
// folder are one file before and after it is written; else the clean absolute path.
// Windows file names are one file whatever their letter case.
QString file_key(const QString &path);
