#pragma once

#include "host/FileHandle.h"

#include <QString>
#include <QStringList>

// Folders the program owns (its settings folder, its log folders), walked
// through open descriptors: a link put in place of a folder or a file is
// never followed, and what was checked is what is used.
namespace Folders {

// Opens the folder at `path` (links followed: for fixed system folders).
FileHandle open(const QString &path);
// Opens `name` inside `at` as a real folder of this process's user: not
// through a link, nothing else. With `create`, a missing folder is made
// owner-only first. Not open when `at` is not.
FileHandle enterOwn(const FileHandle &at, const QString &name, bool create);
// The names of the real folders (not links) inside `folder`, unsorted.
QStringList subfolders(const FileHandle &folder);
// Whether `folder` holds an entry `name` (of any kind, links included).
bool hasEntry(const FileHandle &folder, const QString &name);
// Whether `folder` holds an entry `name` that is not a symbolic link.
bool hasNonLink(const FileHandle &folder, const QString &name);
// Creates the empty owner-only file `name` in `folder` unless it is there. An
// existing file is left as it is; nothing is made through a link, and a FIFO
// in its place does not hold the call up.
void touchFile(const FileHandle &folder, const QString &name);
// Removes the file `name`, or the folder `name` when it is empty, inside
// `folder`; false when nothing was removed.
bool removeFile(const FileHandle &folder, const QString &name);
bool removeEmptyFolder(const FileHandle &folder, const QString &name);

} // namespace Folders
