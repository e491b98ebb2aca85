#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Reading the small state files other programs and the kernel keep: pid files,
// the DHCP lease file, /proc and /sys entries. Such a file may be anything by
// the time it is read (a FIFO that never delivers, a link to /dev/zero, a file
// that grows without end), so every read here opens without blocking, refuses
// what is not a regular file and stops at a stated number of bytes.
namespace StateFile {

// Bound for a small state file (pid file, status line, switch).
inline constexpr qint64 smallFileBytes = 4096;

enum class Status {
    Ok,
    Missing,    // no such file, or it could not be opened
    NotRegular, // a FIFO, socket, device or folder: refused unread
    ReadError,  // the read itself failed
};

// Whether a symbolic link at the path is followed (fixed system paths) or
// refused as not regular (files in folders others could write).
enum class Links { Follow, Refuse };

// What a read found out besides the content.
struct Facts {
    int error = 0;    // errno when the open or the read failed
    qint64 size = -1; // the size the file reported when it was opened
};

// Reads at most `maxBytes` of the regular file at `path` into `content`.
// The kernel's /proc and /sys files report a size of 0, so this goes by what
// the reads return, never by the size. A file longer than the bound is read
// up to it. Returns Status::Ok on success; `content` is empty otherwise.
Status readFile(const QString &path, qint64 maxBytes, QByteArray *content, Links links = Links::Follow,
                Facts *facts = nullptr);

// The same, as a yes or no.
inline bool read(const QString &path, qint64 maxBytes, QByteArray *content)
{
    return readFile(path, maxBytes, content) == Status::Ok;
}

// Splits `content` into lines at line feeds, without the line feeds. A last
// line without a line feed counts as a line. A line longer than
// `maxLineLength` bytes is cut to that length (its rest is dropped).
QList<QByteArray> splitLines(const QByteArray &content, qsizetype maxLineLength);

} // namespace StateFile
