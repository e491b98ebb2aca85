#pragma once

// Reading back what the program wrote: today's log lines and file modes.

#include "log/LogWriter.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QStringList>

#include <sys/stat.h>

namespace TestLog {

// Today's lines in the program's log, in order.
inline QStringList todaysLines()
{
    QFile file(EventLog::logRoot + QLatin1Char('/') + EventLog::dayFolderName(QDate::currentDate())
               + QStringLiteral("/log.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// "sender|message|type": the time field checked to be recent and left out.
inline QString withoutTime(const QString &line)
{
    QStringList fields = line.split(QLatin1Char('|'));
    if (fields.size() != 4)
        return line;
    const qint64 age = QDateTime::currentSecsSinceEpoch() - fields[1].toLongLong();
    if (age < 0 || age > 120)
        return QStringLiteral("bad time: ") + line;
    fields.removeAt(1);
    return fields.join(QLatin1Char('|'));
}

// Today's lines, each without its time (see withoutTime).
inline QStringList todaysLinesWithoutTime()
{
    QStringList lines;
    for (const QString &line : todaysLines())
        lines.append(withoutTime(line));
    return lines;
}

// Today's lines of one sender, each without its time.
inline QStringList senderLines(const QString &sender)
{
    QStringList lines;
    const QString prefix = sender + QLatin1Char('|');
    for (const QString &line : todaysLines()) {
        if (line.startsWith(prefix))
            lines.append(withoutTime(line));
    }
    return lines;
}

// The lines a spy on a log-line signal caught, each without its time.
inline QStringList spiedLines(const QSignalSpy &spy)
{
    QStringList lines;
    for (const QList<QVariant> &call : spy)
        lines.append(withoutTime(call.first().toString()));
    return lines;
}

// The permission bits of a file or folder, -1 when it is missing.
inline int modeOf(const QString &path)
{
    struct stat info {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

} // namespace TestLog
