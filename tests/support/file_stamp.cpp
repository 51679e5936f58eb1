// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_stamp.h"

#include <QFile>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#else
#include <QDateTime>
#include <QFileInfo>
#endif

// Reads a path's metadata, never its content, into a stamp that can be compared with a later one
// to notice a change.
FileStamp FileStamp::of(const QString &path)
{
    FileStamp stamp;
#if defined(Q_OS_UNIX)
    struct stat st {};
    // stat follows symbolic links, so the stamp describes the target. Any failure, not only a
    // missing file, returns the stamp as constructed.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    constexpr qint64 ns = 1000 * 1000 * 1000;
    stamp.exists = true;
    stamp.regular = S_ISREG(st.st_mode);
    stamp.size = qint64(st.st_size);
#if defined(Q_OS_DARWIN)
    stamp.modified_ns = qint64(st.st_mtimespec.tv_sec) * ns + st.st_mtimespec.tv_nsec;
    stamp.changed_ns = qint64(st.st_ctimespec.tv_sec) * ns + st.st_ctimespec.tv_nsec;
#else
    // Widened to 64 bits before multiplying, so a narrower time_t cannot overflow; 2 s and 5 ns
    // give 2000000005.
    stamp.modified_ns = qint64(st.st_mtim.tv_sec) * ns + st.st_mtim.tv_nsec;
    stamp.changed_ns = qint64(st.st_ctim.tv_sec) * ns + st.st_ctim.tv_nsec;
#endif
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return stamp;
    stamp.exists = true;
    stamp.regular = info.isFile();
    stamp.size = info.size();
    // Milliseconds scaled to nanoseconds: changes within one millisecond look the same here.
    // Device and inode stay unset.
    stamp.modified_ns = info.lastModified().toMSecsSinceEpoch() * 1000 * 1000;
    stamp.changed_ns = info.metadataChangeTime().toMSecsSinceEpoch() * 1000 * 1000;
#endif
    return stamp;
}

// A file replaced by another of equal size and modification time still differs by inode or change
// time where those are filled in.
bool operator==(const FileStamp &a, const FileStamp &b)
{
    return a.exists == b.exists && a.regular == b.regular && a.size == b.size && a.modified_ns == b.modified_ns
           && a.changed_ns == b.changed_ns && a.device == b.device && a.inode == b.inode;
}
