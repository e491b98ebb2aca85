#include "host/StateFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StateFile {

Status readFile(const QString &path, qint64 maxBytes, QByteArray *content)
{
    content->clear();
    const QByteArray nativePath = path.toLocal8Bit();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return Status::Missing;
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Status::NotRegular;
    }
    Status status = Status::Ok;
    char buffer[16384];
    while (content->size() < maxBytes) {
        const size_t want = size_t(qMin<qint64>(maxBytes - content->size(), qint64(sizeof buffer)));
        const ssize_t got = ::read(fd, buffer, want);
        if (got > 0) {
            content->append(buffer, got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            status = Status::ReadError;
            content->clear();
            break;
        }
    }
    ::close(fd);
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
        start = end + 1;
    }
    return lines;
}

} // namespace StateFile
