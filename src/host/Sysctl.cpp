/*
 * Builds paths of IPv6 switches and reads and writes switch files under root. Nothing is kept
 * between calls. read() and write() each test the prefix themselves, so the empty path ipv6Conf()
 * returns for a bad name fails in both before a file is opened.
 */
#include "host/Sysctl.h"

#include "host/FileHandle.h"
#include "host/SafeFile.h"
#include "host/StateFile.h"
#include "host/Wireless.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace Sysctl {

namespace {

// Neither a slash nor a dot passes, so a key cannot add a path step: "disable_ipv6" is accepted,
// "../x" is not.
bool keyWord(const QString &key)
{
    if (key.isEmpty())
        return false;
    for (const QChar c : key) {
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
              || c == QLatin1Char('_')))
            return false;
    }
    return true;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

QString ipv6Conf(const QString &iface, const QString &key)
{
    if (!Wireless::plausibleInterfaceName(iface) || !keyWord(key))
        return QString();
    return root + QStringLiteral("net/ipv6/conf/") + iface + QLatin1Char('/') + key;
}

QString read(const QString &path)
{
    QByteArray content;
    // Callers cannot tell a failed read from an empty value.
    if (!path.startsWith(root) || !StateFile::read(path, maxValueBytes, &content))
        return QString();
    return QString::fromLatin1(content.trimmed());
}

bool write(const QString &path, const QString &value, QString *error)
{
    // The prefix test alone would let "/proc/sys/../version" through.
    if (!path.startsWith(root) || path.contains(QStringLiteral("/../"))) {
        setError(error, qt_error_string(EINVAL));
        return false;
    }
    // Without O_CREAT a missing switch is an error, never a new file.
    FileHandle file(
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.isOpen()) {
        setError(error, qt_error_string(errno));
        return false;
    }
    struct stat info = {};
    // Tested on the open descriptor, so the file checked is the file written.
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        setError(error, qt_error_string(EINVAL));
        return false;
    }
    // The kernel takes the value in one write, or refuses it.
    if (!SafeFile::writeAll(file.get(), value.toLatin1() + '\n')) {
        setError(error, qt_error_string(errno));
        return false;
    }
    return true;
}

} // namespace Sysctl
