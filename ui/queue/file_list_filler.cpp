// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/queue/file_list_filler.h"

#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>

namespace {

// Entries made between two looks at the clock.
constexpr int entries_per_look = 64;

} // namespace

FileListFiller::FileListFiller(QListWidget *list, const ProbedFiles *probed, QObject *parent)
    : QObject(parent), list(list), probed(probed)
{
    turn.setSingleShot(true);
    turn.setInterval(0);
    connect(&turn, &QTimer::timeout, this, &FileListFiller::fill);
    connect(&scan, &FolderScan::scanned, this, &FileListFiller::on_scanned);
}

void FileListFiller::add(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    QList<ListedFile> files;
    files.reserve(paths.size());
    for (const QString &path : paths)
        files.append({path, QString()});
    parts.append({true, files, 0});
    turn.start();
}

void FileListFiller::add_dropped(const QList<QUrl> &urls)
{
    parts.append({false, {}, 0});
    scan.scan(urls);
}

void FileListFiller::cancel()
{
    scan.cancel();
    parts.clear();
    turn.stop();
}

// Scans end in the order they were given: this one belongs to the first part waiting.
void FileListFiller::on_scanned(const QList<ListedFile> &files)
{
    for (Part &part : parts) {
        if (!part.ready) {
            part.ready = true;
            part.files = files;
            break;
        }
    }
    turn.start();
}

void FileListFiller::fill()
{
    QElapsedTimer spent;
    spent.start();
    QStringList piece;
    while (!parts.isEmpty() && parts.first().ready && spent.elapsed() < turn_ms) {
        Part &part = parts.first();
        const qsizetype end = std::min(part.files.size(), part.next + entries_per_look);
        for (; part.next < end; ++part.next) {
            // Listed, and handed to FFmpeg, as the system writes paths (backslashes on
            // Windows), so the list, the log and FFmpeg's own messages show them alike.
            const ListedFile &file = part.files.at(part.next);
            const QString path = QDir::toNativeSeparators(file.path);
            list->addItem(new QueueEntry(path, probed, QDir::toNativeSeparators(file.root)));
            piece << path;
        }
        if (part.next >= part.files.size())
            parts.removeFirst();
    }
    if (!piece.isEmpty())
        emit added(piece);
    if (!parts.isEmpty() && parts.first().ready)
        turn.start();
    else if (parts.isEmpty())
        emit done();
}
