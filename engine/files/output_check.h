// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/job/encoding_job.h"
#include "engine/files/folder_layout.h"
#include "engine/files/media_files.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What a file system accepts as the names of files and folders.
struct FileSystemRules {
    // Names that differ only in letter case name one file.
    bool ignores_case = false;
    // Windows' rules: no device names (CON, aux.mp3, LPT1, ...), no dot or space at the
    // end of a name, none of < > : " / \ | ? * and no control characters.
    bool windows_names = false;
    // The longest name of one file or folder, and the longest whole path, each in UTF-16
    // units where its flag is set, else in bytes of UTF-8.
    int longest_name = 255;
    bool name_in_utf16 = false;
    int longest_path = 4095;
    bool path_in_utf16 = false;

    // The rules of a file system by the type the system gives it ("ext4", "vfat",
    // "exfat", "ntfs3", "fuseblk", "cifs", ...), as seen from Linux and other Unix-like
    // systems. Windows' own file systems and those Windows reads (FAT, exFAT, NTFS, and
    // network shares, which mostly lie on one) take Windows' rules and ignore case, so
    // that what is written there can be read there from Windows too.
    static FileSystemRules of_type(const QByteArray &type);
    // The rules where `path` would be written on this system, read from the file system
    // that holds it or the nearest folder above it that exists. On Windows every path
    // takes Windows' rules, with long paths allowed.
    static FileSystemRules at(const QString &path);
};

// Why a job of a batch cannot be written as planned, found before the batch starts.
struct OutputProblem {
    Q_DECLARE_TR_FUNCTIONS(OutputProblem)

public:
    enum class Kind {
        // Its output would lie inside a folder the batch's files come from.
        inside_root,
        // Its output's file system refuses a name of the output's path.
        name_refused,
        name_too_long,
        path_too_long,
        // An earlier job of the batch writes the same output, or one whose name differs
        // only in letter case on a file system that does not tell case apart.
        same_output,
    };

    // The job, 0-based.
    int job = -1;
    Kind kind = Kind::same_output;
    // What stops it, in a few words: "the name “aux_encoded.mp3” is kept by Windows for
    // a device".
    QString reason;

    // The job's result message when the batch goes on without it: "Skipped: " and the
    // reason.
    QString message() const;
};

// Checks a whole batch before it starts: which jobs would write where they must not,
// or could not. One problem per job, the first found in the order of the kinds. The
// first job of the batch that names an output keeps it. `layout_roots` holds for each
// job the root whose layout its output keeps (empty for an output written flat);
// `output_dir` is the chosen output folder (none: beside each input), below which every
// name of an output's path is new and checked (else only the file's own name);
// `rules_at` gives the rules for an output path. The names are checked as they will
// be written, so a name's length includes the unfinished file's marker.
QList<OutputProblem> check_outputs(const QList<EncodingJob> &jobs, const QStringList &layout_roots,
                                   const std::optional<QString> &output_dir,
                                   const std::function<FileSystemRules(const QString &output_file)> &rules_at);

// A batch as planned from the list: its jobs, where each root's files go, and what the
// check found.
struct OutputPlan {
    QList<EncodingJob> jobs;
    // Where each root's files go, in the order of the list; empty when the layout is
    // not kept.
    QList<RootPlace> places;
    QList<OutputProblem> problems;
};

// One job per file, top to bottom, each with `settings` (a job whose paths are
// ignored). With `keep_layout` and an output folder, each file added from a folder
// has its mirrored_output_path(), its root named by root_folder_names(); every other
// output is named by output_path_for(). Then check_outputs() of the jobs.
OutputPlan plan_outputs(const QList<ListedFile> &files, const EncodingJob &settings,
                        const std::optional<QString> &output_dir, bool keep_layout,
                        const std::function<FileSystemRules(const QString &output_file)> &rules_at);
