// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/output_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/vfs.h>

namespace {

// The file systems whose rules differ from Linux's own, by the number statfs() gives
// them (linux/magic.h), so that a batch beside its inputs in ten thousand folders asks
// the kernel once for each and reads no mount table.
QByteArray type_of(long magic)
{
    switch (static_cast<unsigned long>(magic) & 0xffffffffUL) {
    case 0x4d44UL:
        return "vfat";
    case 0x2011bab0UL:
        return "exfat";
    case 0x5346544eUL:
        return "ntfs";
    case 0x7366746eUL:
        return "ntfs3";
    case 0xff534d42UL:
        return "cifs";
    case 0xfe534d42UL:
        return "smb3";
    case 0x517bUL:
        return "smbfs";
    case 0x4244UL:
        return "hfs";
    case 0x482bUL:
        return "hfsplus";
    default:
        return QByteArray();
    }
}

// FUSE holds NTFS-3G and exFAT drives as well as SSH folders: only the mount table
// tells them apart.
constexpr unsigned long fuse_magic = 0x65735546UL;

} // namespace

FileSystemRules FileSystemRules::at(const QString &path)
{
    // The output and its folders need not exist yet: the file system is the one of the
    // nearest folder above them that does.
    QString folder = QFileInfo(QDir::fromNativeSeparators(path)).absolutePath();
    struct statfs info;
    while (::statfs(QFile::encodeName(folder).constData(), &info) != 0) {
        const QString above = QFileInfo(folder).absolutePath();
        if (above == folder)
            return of_type(QByteArray());
        folder = above;
    }
    if ((static_cast<unsigned long>(info.f_type) & 0xffffffffUL) == fuse_magic) {
        const QStorageInfo storage(folder);
        return of_type(storage.isValid() ? storage.fileSystemType() : QByteArray());
    }
    return of_type(type_of(long(info.f_type)));
}
