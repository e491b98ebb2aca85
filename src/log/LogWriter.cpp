#include "log/LogWriter.h"

#include "settings/Settings.h"
#include "host/SafeFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST) {
        reportFailure(root, path, errno);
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
    // O_NOFOLLOW and O_NONBLOCK in case the file was swapped for a link or a
    // FIFO since it was looked at: the open then fails or returns at once,
    // and the check after it refuses what is no regular file of ours.
    const int fd =
        ::open(QFile::encodeName(path).constData(),
               O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (errno == ELOOP)
            reportRefusal(root, SafeFile::Refusal::SymbolicLink, path, 0);
        else
            reportFailure(root, path, errno);
        return false;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        reportRefusal(root, S_ISREG(info.st_mode) ? SafeFile::Refusal::OtherOwner : SafeFile::Refusal::NotRegularFile,
                      path, 0);
        return false;
    }

    QString clean = text;
    clean.remove(QLatin1Char('\n'));
    clean.append(QLatin1Char('\n'));
    bool written = SafeFile::writeAll(fd, clean.toUtf8());
    error = errno;
    // Some file systems report a full disk only when the file is closed.
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written)
        reportFailure(root, path, error);
    return written;
}

} // namespace EventLog
