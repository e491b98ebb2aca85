#pragma once

// Small file helpers the tests share.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace TestFiles {

// The whole content of the file at `path`, or "<missing>" when it cannot
// be opened (a missing file included).
inline QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace TestFiles
