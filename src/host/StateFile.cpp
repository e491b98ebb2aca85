#include "host/StateFile.h"

#include <QFile>

namespace StateFile {

bool read(const QString &path, qint64 maxBytes, QByteArray *content)
{
    content->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    while (content->size() < maxBytes) {
        const QByteArray chunk = file.read(qMin<qint64>(maxBytes - content->size(), 16384));
        if (chunk.isEmpty())
            break;
        content->append(chunk);
    }
    return true;
}

} // namespace StateFile
