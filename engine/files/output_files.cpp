// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/output_files.h"

#include "engine/files/system_path.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <filesystem>
#include <system_error>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Marks the unfinished file plainly as unfinished and as Tarnwhistle's. Fixed: a file
// left by a killed run is recognised by it and replaced by the next run.
const QLatin1String unfinished_marker(".tarnwhistle-part");

qsizetype name_start(const QString &path)
{
    qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
#if defined(Q_OS_WIN)
    slash = qMax(slash, path.lastIndexOf(QLatin1Char('\\')));
#endif
    return slash + 1;
}

std::atomic<void (*)(FileStep, const QString &)> step_watcher{nullptr};

void step_taken(FileStep step, const QString &path)
{
    if (const auto watcher = step_watcher.load())
        watcher(step, path);
}

#if !defined(Q_OS_WIN)
// Asks the system to put the file's (or folder's) data on disk now. Best effort: a file
// system that cannot is no reason to fail a conversion that is complete.
void sync_to_disk(const QString &path, int flags, FileStep step)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::fsync(fd) == 0)
        step_taken(step, path);
    ::close(fd);
}
#endif

} // namespace

QString unfinished_path(const QString &output_file, int longest_name)
{
    const qsizetype start = name_start(output_file);
    const qsizetype found = output_file.lastIndexOf(QLatin1Char('.'));
    // A name with no extension (or only a leading dot) gets the marker at its end.
    const qsizetype dot = found <= start ? output_file.size() : found;
    const QString folder = output_file.left(start);
    QString stem = output_file.mid(start, dot - start);
    const QString extension = output_file.mid(dot);
    const QString tail = unfinished_marker + extension;
    if (name_length(stem + tail) <= longest_name)
        return folder + stem + tail;

    // Too long for the file system: the front of the output's name, then a short mark
    // of the whole name, so that outputs that begin alike keep their own names.
    const QString mark = QLatin1Char('~')
                         + QString::fromLatin1(QCryptographicHash::hash(output_file.mid(start).toUtf8(),
                                                                        QCryptographicHash::Sha1)
                                                   .toHex()
                                                   .left(8));
    // Cut whole characters (a surrogate pair stays together) until it fits; a limit too
    // small even for the marker gets the shortest name there is.
    while (!stem.isEmpty() && name_length(stem + mark + tail) > longest_name) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return folder + stem + mark + tail;
}

std::optional<NameTooLong> name_too_long(const QString &output_file, int longest_name)
{
    const qsizetype length = name_length(output_file.mid(name_start(output_file)));
    if (length <= longest_name)
        return std::nullopt;
    return NameTooLong{length, longest_name};
}

bool is_unfinished_name(const QString &path)
{
    const QString name = path.mid(name_start(path));
    return name.endsWith(unfinished_marker) || name.contains(unfinished_marker + QLatin1Char('.'));
}

QString replace_file(const QString &from, const QString &to, bool *in_use)
{
    if (in_use)
        *in_use = false;
#if defined(Q_OS_WIN)
    const std::wstring source = QDir::toNativeSeparators(system_path(from)).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(system_path(to)).toStdWString();
    const HANDLE file = CreateFileW(source.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        if (FlushFileBuffers(file))
            step_taken(FileStep::file_on_disk, from);
        CloseHandle(file);
    }
    if (!MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        // An older output that another program has open without letting others delete
        // it: refused as a sharing violation, or as access denied.
        if (in_use && (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION
                       || (error == ERROR_ACCESS_DENIED && QFileInfo(to).isFile() && QFileInfo(to).isWritable())))
            *in_use = true;
        return qt_error_string(int(error));
    }
    step_taken(FileStep::move, to);
    return QString();
#else
    // Without this a power cut soon after the move could leave the output's name on a
    // file whose data never reached the disk.
    sync_to_disk(from, O_RDONLY, FileStep::file_on_disk);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return qt_error_string(errno);
    step_taken(FileStep::move, to);
    sync_to_disk(QFileInfo(to).absolutePath(), O_RDONLY | O_DIRECTORY, FileStep::folder_on_disk);
    return QString();
#endif
}

void watch_file_steps(void (*watcher)(FileStep step, const QString &path))
{
    step_watcher = watcher;
}

QString create_folder(const QString &path)
{
#if defined(Q_OS_WIN)
    const std::filesystem::path folder(QDir::toNativeSeparators(system_path(path)).toStdWString());
#else
    const std::filesystem::path folder(QFile::encodeName(path).toStdString());
#endif
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return qt_error_string(error.value());
    if (!QFileInfo(path).isDir())
        return QCoreApplication::translate("EncodingThread", "Not a directory");
    return QString();
}

QString file_key(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    QString key = canonical;
    if (key.isEmpty()) {
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        key = folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : QDir(folder).filePath(info.fileName());
    }
#if defined(Q_OS_WIN)
    return key.toCaseFolded();
#else
    return key;
#endif
}
