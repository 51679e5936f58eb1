// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// The media file extensions, lower case and without the dot, in the order the open
// dialog's "Media Files" filter lists them: every format the window writes, then the
// common camera, phone, download and disc kinds. The one list behind both the dialog's
// filter and the files a dropped folder contributes.
const QStringList &media_extensions();

// The name patterns of the media filter: "*.mp4 *.mkv ... *.aif".
QString media_name_patterns();

// Whether the file name's last extension is one of media_extensions(). Case is
// ignored ("CLIP.MP4" is a media file), as users of any desktop expect.
bool has_media_extension(const QString &path);

// The files a folder search passed over because they are not media (by their
// extension): how many, and their extensions (".txt", lower case; "" for none), each
// once, the most frequent first, then in the order of their names.
struct LeftOutFiles {
    int count = 0;
    QStringList extensions;

    void add(const QString &path);

private:
    QList<int> counts;
};

// The media files inside a folder and all of its subfolders, sorted by path (folder by
// folder, so a folder's files stay together). Hidden files and folders are left out,
// as the open dialog leaves them out, and so are the unfinished files a conversion that
// was cut off left behind; links to folders are not followed. When `stop` is given and
// says so, the search ends early with what it has found. The other files found are
// counted in `left_out` when it is given.
QStringList media_files_in(const QString &dir, const std::function<bool()> &stop = {},
                           LeftOutFiles *left_out = nullptr);

// Whether the path names something that is there but is neither a regular file (or a
// link to one) nor a folder: a FIFO, a socket, a device. FFmpeg would wait at the open
// of a FIFO until something writes to it, or read a device without end.
bool is_special_file(const QString &path);

// A file of the list, and the folder it was added from when it came from a search of
// one (dropped, or chosen with "Add Folder..."): its root, as dropped. Empty for a file
// added on its own.
struct ListedFile {
    QString path;
    QString root;
};

// Whether any of the URLs names a local file or folder.
bool has_local_files(const QList<QUrl> &urls);

// The files a drop of these URLs adds to the file list, in the order dropped: a local
// file as it is, a local folder as media_files_in() of it, each of those with the
// folder as its root. URLs that are not local files (web addresses, ...) and local
// paths that do not exist add nothing. `stop` as for media_files_in(); the files of
// dropped folders that are not media are counted in `left_out` when it is given (a
// file dropped itself is always added).
QList<ListedFile> files_from_drop(const QList<QUrl> &urls, const std::function<bool()> &stop = {},
                                  LeftOutFiles *left_out = nullptr);
