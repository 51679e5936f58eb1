// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/media_files.h"

#include "engine/files/output_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

// Path order folder by folder: the separator sorts before every other character, so
// "a/z.mp3" comes before "a-b/c.mp3" and each folder's files stay together.
bool path_less(const QString &a, const QString &b)
{
    // Only the length both paths share can be compared character by character; past it one path is
    // the start of the other, and length decides.
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const QChar x = a.at(i);
        const QChar y = b.at(i);
        if (x == y)
            continue;
        // Tested ahead of the plain character order, in which "-" comes before "/" and would put
        // "a-b/c.mp3" in front of "a/z.mp3".
        if (x == QLatin1Char('/'))
            return true;
        if (y == QLatin1Char('/'))
            return false;
        return x < y;
    }
    // The shorter path comes first. Equal paths give false both ways round, which std::sort
    // requires of its comparison.
    return a.size() < b.size();
}

// An empty result stands for "not a local file", and both callers test for it.
QString local_path(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

const QStringList &media_extensions()
{
    // Every format the window writes, then the kinds cameras, phones, downloads and
    // discs give, video before sound.
    static const QStringList extensions = {
        QStringLiteral("mp4"),  QStringLiteral("mkv"),  QStringLiteral("avi"),  QStringLiteral("mov"),
        QStringLiteral("webm"), QStringLiteral("flv"),  QStringLiteral("wmv"),  QStringLiteral("mpeg"),
        QStringLiteral("mpg"),  QStringLiteral("m4v"),  QStringLiteral("3gp"),  QStringLiteral("mp3"),
        QStringLiteral("wav"),  QStringLiteral("flac"), QStringLiteral("aac"),  QStringLiteral("m4a"),
        QStringLiteral("ogg"),  QStringLiteral("aiff"), QStringLiteral("aif"),
        // Video: Ogg, Matroska, MPEG transport and disc streams, camera, phone and
        // download kinds.
        QStringLiteral("ogv"),  QStringLiteral("ts"),   QStringLiteral("mts"),  QStringLiteral("m2ts"),
        QStringLiteral("vob"),  QStringLiteral("3g2"),  QStringLiteral("f4v"),  QStringLiteral("asf"),
        QStringLiteral("divx"), QStringLiteral("dv"),   QStringLiteral("mxf"),  QStringLiteral("rm"),
        QStringLiteral("rmvb"), QStringLiteral("y4m"),  QStringLiteral("nut"),
        // Sound.
        QStringLiteral("opus"), QStringLiteral("oga"),  QStringLiteral("mka"),  QStringLiteral("wma"),
        QStringLiteral("ac3"),  QStringLiteral("eac3"), QStringLiteral("dts"),  QStringLiteral("amr"),
        QStringLiteral("ape"),  QStringLiteral("wv"),   QStringLiteral("caf"),  QStringLiteral("aifc"),
        QStringLiteral("m4b"),  QStringLiteral("mp2"),  QStringLiteral("mpga"), QStringLiteral("au"),
        QStringLiteral("snd"),  QStringLiteral("spx"),  QStringLiteral("tta"),  QStringLiteral("mpc"),
        QStringLiteral("ra"),
    };
    // A function's static lives until the program ends, so callers may keep the reference.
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
    // Cut down to the file name first, so that a dot in a folder's name ("clips.mp4/readme") is
    // not taken for an extension.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Without this, a dot at -1 would make mid(0) below test the whole name, and a file called
    // just "mp3" would pass as media.
    if (dot < 0)
        return false;
    return media_extensions().contains(name.mid(dot + 1), Qt::CaseInsensitive);
}

void LeftOutFiles::add(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 starts a hidden name and no extension: ".profile" is counted under "",
    // "Notes.TXT" under ".txt".
    const QString extension = dot > 0 ? name.mid(dot).toLower() : QString();
    ++count;
    // An extension and its count share one index in two lists. A new extension enters at the end
    // with 0, and the increment below makes that 1.
    qsizetype at = extensions.indexOf(extension);
    if (at < 0) {
        extensions.append(extension);
        counts.append(0);
        at = extensions.size() - 1;
    }
    // This is the one count that changes, so the other entries are still in order and moving this
    // one forward is enough. With .jpg 2 and .txt 1, another .txt makes a tie and stays second by
    // name; the next makes it 3 and moves it to the front.
    ++counts[at];
    // Kept in order, the most frequent first, then by name.
    while (at > 0
           && (counts.at(at) > counts.at(at - 1)
               || (counts.at(at) == counts.at(at - 1) && extensions.at(at) < extensions.at(at - 1)))) {
        // Both lists are swapped alike, or an extension would show another one's count.
        extensions.swapItemsAt(at, at - 1);
        counts.swapItemsAt(at, at - 1);
        --at;
    }
}

QStringList media_files_in(const QString &dir, const std::function<bool()> &stop, LeftOutFiles *left_out)
{
    QStringList files;
    QDirIterator it(QDir::cleanPath(dir), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext() && !(stop && stop())) {
        const QString path = it.next();
        // A killed run's unfinished file is no input: the next run replaces it.
        if (is_unfinished_name(path))
            continue;
        if (has_media_extension(path))
            files << path;
        else if (left_out)
            left_out->add(path);
    }
    // QDirIterator promises no order. A search that was stopped early is sorted too.
    std::sort(files.begin(), files.end(), path_less);
    return files;
}

bool is_special_file(const QString &path)
{
    const QFileInfo info(path);
    // QFileInfo follows links, so a link to a FIFO counts as special, while a broken link does not
    // exist and gives false.
    return info.exists() && !info.isFile() && !info.isDir();
}

bool has_local_files(const QList<QUrl> &urls)
{
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return !local_path(url).isEmpty(); });
}

QList<ListedFile> files_from_drop(const QList<QUrl> &urls, const std::function<bool()> &stop, LeftOutFiles *left_out)
{
    QList<ListedFile> files;
    for (const QUrl &url : urls) {
        const QString path = local_path(url);
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        if (info.isDir()) {
            // Cleaned the same way as media_files_in() cleans its folder, so each file's path
            // begins with its root: "/music/" becomes "/music".
            const QString root = QDir::cleanPath(path);
            for (const QString &file : media_files_in(path, stop, left_out))
                files.append({file, root});
        } else if (info.exists()) {
            // Whatever exists and is no folder is taken without a look at its extension, a FIFO
            // included; is_special_file() tells those apart.
            files.append({path, QString()});
        }
    }
    return files;
}
