// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media_files.h"

#include "engine/output_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

// Path order folder by folder: the separator sorts before every other character, so
// "a/z.mp3" comes before "a-b/c.mp3" and each folder's files stay together.
bool path_less(const QString &a, const QString &b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const QChar x = a.at(i);
        const QChar y = b.at(i);
        if (x == y)
            continue;
        // "a/z.mp3" and "a-b/c.mp3" first differ at index 1, where plain character order would put
        // "-" (0x2D) before "/" (0x2F).
        if (x == QLatin1Char('/'))
            return true;
        if (y == QLatin1Char('/'))
            return false;
        return x < y;
    }
    // One path is the start of the other, or they are equal: the shorter goes first, and equal
    // paths give false, as std::sort requires.
    return a.size() < b.size();
}

QString local_path(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

const QStringList &media_extensions()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList extensions = {
        QStringLiteral("mp4"), QStringLiteral("mkv"),  QStringLiteral("avi"),  QStringLiteral("mov"),
        QStringLiteral("flv"), QStringLiteral("wmv"),  QStringLiteral("mpeg"), QStringLiteral("mpg"),
        QStringLiteral("m4v"), QStringLiteral("3gp"),  QStringLiteral("mp3"),  QStringLiteral("wav"),
        QStringLiteral("flac"), QStringLiteral("aac"), QStringLiteral("m4a"),  QStringLiteral("ogg"),
        QStringLiteral("aiff"), QStringLiteral("aif"),
    };
    return extensions;
}

QString media_name_patterns()
{
    QStringList patterns;
    for (const QString &extension : media_extensions())
        patterns << QStringLiteral("*.") + extension;
    return patterns.join(QLatin1Char(' '));
}

bool has_media_extension(const QString &path)
{
    // Only the file name is searched, so a dot in a folder's name does not count. "a.tar.mp3" is
    // judged by "mp3"; "clip." has an empty extension, which is not in the list.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    return media_extensions().contains(name.mid(dot + 1), Qt::CaseInsensitive);
}

QStringList media_files_in(const QString &dir, const std::function<bool()> &stop)
{
    QStringList files;
    // The cleaned folder is the start of each path found, in the same form as the root
    // files_from_drop() stores with it.
    QDirIterator it(QDir::cleanPath(dir), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext() && !(stop && stop())) {
        const QString path = it.next();
        // A killed run's unfinished file is no input: the next run replaces it.
        if (has_media_extension(path) && !is_unfinished_name(path))
            files << path;
    }
    // The iterator promises no order. A search cut short is sorted as well.
    std::sort(files.begin(), files.end(), path_less);
    return files;
}

bool has_local_files(const QList<QUrl> &urls)
{
    // Existence is not checked here, so a true answer can still lead to an empty list from
    // files_from_drop().
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return !local_path(url).isEmpty(); });
}

QList<ListedFile> files_from_drop(const QList<QUrl> &urls, const std::function<bool()> &stop)
{
    QList<ListedFile> files;
    for (const QUrl &url : urls) {
        const QString path = local_path(url);
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        if (info.isDir()) {
            const QString root = QDir::cleanPath(path);
            for (const QString &file : media_files_in(path, stop))
                files.append({file, root});
        } else if (info.exists()) {
            // A file dropped on its own is taken whatever its extension, and one dropped twice is
            // listed twice.
            files.append({path, QString()});
        }
    }
    return files;
}
