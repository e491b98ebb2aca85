/*
 * Works on folders and their entries relative to a descriptor the caller already holds, so
 * replacing part of a path meanwhile does not redirect the work. A walk starts at open(), goes
 * down with enterOwn(), and the resulting handle serves the listing, checking, creating and
 * removing functions. No state is kept between calls; a handle that is not open makes them return
 * early.
 */
#include "host/Folders.h"

#include <QDebug>
#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Folders {

FileHandle open(const QString &path)
{
    return FileHandle(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

FileHandle enterOwn(const FileHandle &at, const QString &name, bool create)
{
    if (!at.isOpen())
        return {};
    const QByteArray native = QFile::encodeName(name);
    // A failed mkdirat is only logged, and EEXIST not even that: the open below decides whether
    // there is a usable folder.
    if (create && ::mkdirat(at.get(), native.constData(), S_IRWXU) != 0 && errno != EEXIST)
        qDebug().noquote() << "cannot create the folder" << name << ":" << qt_error_string(errno);
    FileHandle folder(::openat(at.get(), native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info = {};
    // The owner is read from the open descriptor, not the name, so it belongs to the very folder
    // returned.
    if (!folder.isOpen() || ::fstat(folder.get(), &info) != 0 || info.st_uid != ::geteuid())
        return {};
    return folder;
}

QStringList subfolders(const FileHandle &folder)
{
    QStringList names;
    if (!folder.isOpen())
        return names;
    // closedir also closes the descriptor under the listing, so it gets a duplicate and the
    // caller's handle stays open. Both share one read position, hence the rewind before reading.
    const int fd = ::dup(folder.get());
    if (fd < 0)
        return names;
    DIR *listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return names;
    }
    ::rewinddir(listing);
    while (const dirent *entry = ::readdir(listing)) {
        bool isFolder = entry->d_type == DT_DIR;
        // Some file systems leave the type unknown; such an entry is looked up itself.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info = {};
            isFolder = ::fstatat(folder.get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
        }
        if (isFolder)
            names.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(listing);
    return names;
}

bool hasEntry(const FileHandle &folder, const QString &name)
{
    struct stat info = {};
    return folder.isOpen()
        && ::fstatat(folder.get(), QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool hasNonLink(const FileHandle &folder, const QString &name)
{
    struct stat info = {};
    return folder.isOpen()
        && ::fstatat(folder.get(), QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
        && !S_ISLNK(info.st_mode);
}

void touchFile(const FileHandle &folder, const QString &name)
{
    if (!folder.isOpen())
        return;
    const FileHandle file(::openat(folder.get(), QFile::encodeName(name).constData(),
                                   O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                                   S_IRUSR | S_IWUSR));
}

bool removeFile(const FileHandle &folder, const QString &name)
{
    return folder.isOpen() && ::unlinkat(folder.get(), QFile::encodeName(name).constData(), 0) == 0;
}

bool removeEmptyFolder(const FileHandle &folder, const QString &name)
{
    return folder.isOpen() && ::unlinkat(folder.get(), QFile::encodeName(name).constData(), AT_REMOVEDIR) == 0;
}

} // namespace Folders
