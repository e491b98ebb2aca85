/*
 * Reads a file in bounded chunks through one descriptor, so the type check and the reads concern
 * the same file even if the path is swapped meanwhile. Content and facts are reset first, so
 * nothing from an earlier call survives a failure. Splitting is separate and works on bytes
 * already in memory.
 */
#include "host/StateFile.h"

#include "host/FileHandle.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StateFile {

Status readFile(const QString &path, qint64 maxBytes, QByteArray *content, Links links, Facts *facts)
{
    content->clear();
    Facts ignored;
    if (!facts)
        facts = &ignored;
    *facts = Facts();
    const QByteArray nativePath = path.toLocal8Bit();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const FileHandle file(::open(nativePath.constData(), flags));
    if (!file.isOpen()) {
        facts->error = errno;
        // O_NOFOLLOW makes open() fail with ELOOP on a final link; other failures, such as denied
        // permission, count as Missing.
        return facts->error == ELOOP && links == Links::Refuse ? Status::NotRegular : Status::Missing;
    }
    struct stat info = {};
    if (::fstat(file.get(), &info) != 0) {
        facts->error = errno;
        return Status::ReadError;
    }
    if (!S_ISREG(info.st_mode))
        return Status::NotRegular;
    facts->size = qint64(info.st_size);
    const int fd = file.get();
    Status status = Status::Ok;
    char buffer[16384];
    while (content->size() < maxBytes) {
        // With a bound of 20000 the requests are at most 16384, then 3616 bytes.
        const size_t want = size_t(qMin<qint64>(maxBytes - content->size(), qint64(sizeof buffer)));
        const ssize_t got = ::read(fd, buffer, want);
        if (got > 0) {
            content->append(buffer, got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            // EINTR matches no branch, so the loop retries.
            facts->error = errno;
            status = Status::ReadError;
            content->clear();
            break;
        }
    }
    return status;
}

QList<QByteArray> splitLines(const QByteArray &content, qsizetype maxLineLength)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = content.size();
    while (start < size) {
        qsizetype end = content.indexOf('\n', start);
        if (end < 0)
            end = size;
        lines.append(content.mid(start, qMin(end - start, maxLineLength)));
        // Skips the line feed: "a\n\nb\n" gives "a", "" and "b".
        start = end + 1;
    }
    return lines;
}

} // namespace StateFile
