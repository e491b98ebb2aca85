#include "log/LogWriter.h"

#include "host/SafeFile.h"
#include "settings/Settings.h"

#include <QCoreApplication>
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

namespace {

// Says once per log root and run why lines are lost; the program goes on.
void reportLoss(const QString &root, const std::function<QString()> &sentence)
{
    Settings::warnOnce(QStringLiteral("event log ") + QDir::cleanPath(root), sentence);
}

void reportRefusal(const QString &root, SafeFile::Refusal refusal, const QString &path, int error)
{
    reportLoss(root, [=] {
        return QCoreApplication::translate("EventLog", "%1 Events are not written to the log.")
            .arg(SafeFile::refusalText(refusal, path, error));
    });
}

void reportFailure(const QString &root, const QString &path, int error)
{
    reportLoss(root, [=] {
        return QCoreApplication::translate("EventLog", "The event log could not be written to %1: %2.")
            .arg(path, qt_error_string(error));
    });
}

// Makes sure `path` is a real folder of ours, creating it owner-only when it
// is missing. Reports and returns false otherwise.
bool ensureFolder(const QString &root, const QString &path)
{
    int error = 0;
    const SafeFile::Refusal refusal = SafeFile::examineFolder(path, &error);
    if (refusal != SafeFile::Refusal::None) {
        reportRefusal(root, refusal, path, error);
        return false;
    }
    if (!SafeFile::makeFolder(path, &error)) {
        reportFailure(root, path, error);
        return false;
    }
    // Whatever appeared in the meantime is looked at again.
    const SafeFile::Refusal now = SafeFile::examineFolder(path, &error);
    if (now != SafeFile::Refusal::None) {
        reportRefusal(root, now, path, error);
        return false;
    }
    return true;
}

} // namespace

bool append(const QString &root, const QDate &day, const QString &text)
{
    // The folder above the log root is the program's private folder (it also
    // holds the settings file with the passphrase), so it is made owner-only.
    const QString parent = QDir::cleanPath(root + QStringLiteral("/.."));
    const QString dayFolder = root + QLatin1Char('/') + dayFolderName(day);
    if (!ensureFolder(root, parent) || !ensureFolder(root, root) || !ensureFolder(root, dayFolder))
        return false;

    int error = 0;
    const QString path = dayFolder + QStringLiteral("/log.txt");
    const SafeFile::Refusal fileRefusal = SafeFile::examineFile(path, &error);
    if (fileRefusal != SafeFile::Refusal::None) {
        reportRefusal(root, fileRefusal, path, error);
        return false;
    }
    QString clean = text;
    clean.remove(QLatin1Char('\n'));
    clean.append(QLatin1Char('\n'));
    SafeFile::Refusal refusal = SafeFile::Refusal::None;
    const bool written = SafeFile::appendOwn(path, clean.toUtf8(), &refusal, &error);
    if (refusal != SafeFile::Refusal::None) {
        reportRefusal(root, refusal, path, 0);
        return false;
    }
    if (!written)
        reportFailure(root, path, error);
    return written;
}

} // namespace EventLog
