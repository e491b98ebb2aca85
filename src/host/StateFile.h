#pragma once

#include <QByteArray>
#include <QString>

namespace StateFile {

// Reads at most `maxBytes` of a file. Files under /proc report a size of 0, so
// this goes by what the reads return, never by the size. Returns false when
// the file cannot be opened.
bool read(const QString &path, qint64 maxBytes, QByteArray *content);

} // namespace StateFile
