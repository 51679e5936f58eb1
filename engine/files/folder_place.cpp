// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/folder_place.h"

#include "engine/files/system_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#else
#include <cerrno>
#include <sys/stat.h>
#endif

namespace {

#if defined(Q_OS_WIN)
// The answers of a folder that is gone or whose drive or share is.
bool means_unreachable(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETWORK_UNREACHABLE:
        return true;
    default:
        return false;
    }
}
#else
bool means_unreachable(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case EIO:
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case ENODEV:
    case ENXIO:
        return true;
    default:
        return false;
    }
}

// The topmost folder at or above `path` on `device`.
QString mount_root_of(const QString &path, dev_t device)
{
    QString root = QDir::cleanPath(path);
    for (;;) {
        const QString parent = QFileInfo(root).path();
        struct stat info;
        if (parent == root || ::stat(QFile::encodeName(parent).constData(), &info) != 0 || info.st_dev != device)
            return root;
        root = parent;
    }
}
#endif

} // namespace

std::optional<FolderPlace> FolderPlace::of(const QString &folder)
{
#if defined(Q_OS_WIN)
    // Asked by name, without opening the folder: its attributes, then the serial number
    // of the volume that holds it.
    const std::wstring path =
        QDir::toNativeSeparators(system_path(QFileInfo(folder).absoluteFilePath())).toStdWString();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return means_unreachable(GetLastError()) ? std::nullopt : std::optional<FolderPlace>(FolderPlace{});
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    wchar_t volume[MAX_PATH + 1] = {};
    DWORD serial = 0;
    if (!GetVolumePathNameW(path.c_str(), volume, MAX_PATH + 1)
        || !GetVolumeInformationW(volume, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
        return FolderPlace{};
    return FolderPlace{serial, QString()};
#else
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    struct stat info;
    if (::stat(QFile::encodeName(absolute).constData(), &info) != 0) {
        if (means_unreachable(errno))
            return std::nullopt;
        return FolderPlace{};
    }
    if (!S_ISDIR(info.st_mode))
        return std::nullopt;
    const QString canonical = QFileInfo(absolute).canonicalFilePath();
    return FolderPlace{quint64(info.st_dev), mount_root_of(canonical.isEmpty() ? absolute : canonical, info.st_dev)};
#endif
}

bool FolderPlace::still_reachable(const QString &folder, FolderPlace &then)
{
    const std::optional<FolderPlace> now = of(folder);
    if (!now)
        return false;
    if (then.device == 0 || now->device == 0 || now->device == then.device)
        return true;
    // Another device: the folder left behind where a drive was (its mount root is a
    // folder above), unless a drive is mounted there again.
    if (then.mount_root.isEmpty() || now->mount_root != then.mount_root)
        return false;
    then = *now;
    return true;
}
