#pragma once

// What a hostile or careless host puts where the program expects a plain
// file of its own: a FIFO that never delivers, a file that belongs to another
// user, a file far larger than any real one (links: QFile::link).
// Each returns whether it could be made; a test fails (or, for another
// user's file, skips) when it could not.

#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace HostilePaths {

// The user and group a foreign file is given: nobody and nogroup.
inline constexpr uid_t foreignUid = 65534;
inline constexpr gid_t foreignGid = 65534;

// A FIFO at `path` (with `mode`): a read that waits for a writer would hang.
inline bool fifo(const QString &path, mode_t mode = 0600)
{
    return ::mkfifo(QFile::encodeName(path).constData(), mode) == 0;
}

// Hands the file or folder at `path` (not a link's target) to another user
// and group: nobody's by default.
inline bool giveAway(const QString &path, uid_t uid = foreignUid, gid_t gid = foreignGid)
{
    return ::lchown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

// Makes the existing file at `path` `size` bytes long without taking room
// (sparse).
inline bool sparse(const QString &path, qint64 size)
{
    return ::truncate(QFile::encodeName(path).constData(), off_t(size)) == 0;
}

} // namespace HostilePaths
