// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// The media file extensions, lower case and without the dot, in the order the open
// dialog's "Media Files" filter lists them. The one list behind both the dialog's
// filter and the files a dropped folder contributes.
const QStringList &media_extensions();

// The name patterns of the media filter: "*.mp4 *.mkv ... *.aif".
QString media_name_patterns();

// Whether the file name's last extension is one of media_extensions(). Case is
// ignored ("CLIP.MP4" is a media file), as users of any desktop expect.
bool has_media_extension(const QString &path);

// The media files inside a folder and all of its subfolders, sorted by path (folder by
// folder, so a folder's files stay together). Hidden files and folders are left out,
// as the open dialog leaves them out, and so are the unfinished files a conversion that
// was cut off left behind; links to folders are not followed. When `stop` is given and
// says so, the search ends early with what it has found.
QStringList media_files_in(const QString &dir, const std::function<bool()> &stop = {});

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
// paths that do not exist add nothing. `stop` as for media_files_in().
QList<ListedFile> files_from_drop(const QList<QUrl> &urls, const std::function<bool()> &stop = {});
