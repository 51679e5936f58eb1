// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The folders' layout kept in the output folder. A file added from a folder (dropped,
// or chosen with "Add Folder...") remembers that folder, its root; with the layout
// kept its output goes to "<output folder>/<the root's name>/<its folders below the
// root>/<name>_encoded.<format>", so that "Album/CD1/01 Intro.wav" and
// "Album/CD2/01 Intro.wav" never meet. Pure: reads no files.

// A path in one spelling: forward slashes, no "." or "..", no trailing slash but at
// the top of a drive or of the file system.
QString clean_path(const QString &path);

// Where the files of one root go.
struct RootPlace {
    // The root as listed (native separators).
    QString root;
    // The folder in the output folder that holds its files (native separators).
    QString folder;
};

// The folder name a root has in the output folder: its own name ("Album" for
// "/music/Album/"), the drive's letter for the top of a drive ("E" for "E:\"), "root"
// for "/".
QString root_folder_name(const QString &root);

// The names of the roots in the output folder, by root as given: each root's own name,
// or, where several roots have one name (letter case aside, as some file systems do
// not tell case apart), the first in path order keeps it and the others are named
// "Album (2)", "Album (3)", ..., passing over names that another root has of its own.
// The names follow from the set of roots alone, whatever their order and however
// often one is given: the same drop gets the same names at every run.
QHash<QString, QString> root_folder_names(const QStringList &roots);

// The output of `input`, a file inside `root`: `output_dir`, the root's name there,
// the folders from the root down to the input, then the output file name of
// output_path_for(); in native separators. An input that does not lie below `root`
// gets output_path_for()'s flat output in `output_dir`.
QString mirrored_output_path(const QString &input, const QString &root, const QString &root_name,
                             const QString &output_dir, const QString &format);
