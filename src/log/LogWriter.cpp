#include "log/LogWriter.h"

#include "app/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace EventLog {

QString dayFolderName(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy.MM.d"));
}

QString line(const QString &sender, qint64 time, const QString &message, Type type)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(sender, QString::number(time), message, QString::number(static_cast<int>(type)));
}

QString lineNow(const QString &sender, const QString &message, Type type)
{
    return line(sender, QDateTime::currentSecsSinceEpoch(), message, type);
}

bool append(const QString &root, const QDate &day, const QString &text)
{
    // The folder above the log root is the program's private folder (it also
    // holds the settings file with the passphrase), so it is made owner-only.
    const QString parent = QDir::cleanPath(root + QStringLiteral("/.."));
    if (!Settings::ensurePrivateFolder(parent))
        return false;
    const QString dayFolder = root + QLatin1Char('/') + dayFolderName(day);
    if (!QDir().mkpath(dayFolder))
        return false;

    QFile file(dayFolder + QStringLiteral("/log.txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    QString clean = text;
    clean.remove(QLatin1Char('\n'));
    clean.append(QLatin1Char('\n'));
    const QByteArray bytes = clean.toUtf8();
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written;
}

} // namespace EventLog
