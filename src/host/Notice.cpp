#include "host/Notice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <vector>

namespace Notice {

namespace {

std::optional<uint> decimalUid(const QString &text)
{
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 10);
    // (uid_t) -1 means "no user" to the system calls.
    if (!ok || value >= std::numeric_limits<uid_t>::max())
        return std::nullopt;
    return uint(value);
}

QString busPath(uint uid)
{
    return QStringLiteral("/run/user/%1/bus").arg(uid);
}

// Marks every descriptor above standard error close-on-exec, so that the
// helper starts with standard input, output and error only: no file, socket
// or pipe the superuser's process holds open reaches a process of the user's.
// Marked rather than closed, so that QProcess's own pipe, which tells it of a
// failed exec, still works up to the exec. Runs in the child between fork and
// exec: system calls only, and little stack (QProcess starts the child on a
// stack of a few kilobytes that lies in its parent's).
bool closeOnExecAboveStandardError()
{
    if (::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return true;
    // Kernels before 5.11: each descriptor /proc/self/fd lists.
    const int folder = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    bool marked = true;
    // Room for several entries: the names are short numbers.
    alignas(dirent64) char buffer[512];
    for (;;) {
        const ssize_t size = ::getdents64(folder, buffer, sizeof buffer);
        if (size <= 0) {
            marked = marked && size == 0;
            break;
        }
        for (ssize_t offset = 0; offset < size;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer + offset);
            offset += entry->d_reclen;
            int fd = 0;
            const char *c = entry->d_name;
            for (; *c >= '0' && *c <= '9' && fd < 100000000; ++c)
                fd = fd * 10 + (*c - '0');
            if (*c != '\0' || c == entry->d_name || fd <= STDERR_FILENO || fd == folder)
                continue;
            if (::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0)
                marked = false;
        }
    }
    ::close(folder);
    return marked;
}

} // namespace

std::optional<uint> invokingUser(const QProcessEnvironment &environment)
{
    for (const char *name : {"PKEXEC_UID", "SUDO_UID"}) {
        const QString key = QString::fromLatin1(name);
        if (environment.contains(key))
            return decimalUid(environment.value(key));
    }
    return std::nullopt;
}

QString sessionBusOf(uint uid)
{
    const QByteArray path = QFile::encodeName(busPath(uid));
    struct stat status = {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISSOCK(status.st_mode) || status.st_uid != uid)
        return QString();
    return QStringLiteral("unix:path=") + busPath(uid);
}

QString helperProgram()
{
    const QString here = QCoreApplication::applicationDirPath();
    const QStringList candidates = {
        here + QLatin1Char('/') + helperName,
        QDir::cleanPath(here + QStringLiteral("/../libexec/aeriso/") + helperName),
        QStringLiteral("/usr/libexec/aeriso/") + helperName,
    };
    for (const QString &candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return QString();
}

QProcess *send(const QString &summary, const QString &body, QObject *owner)
{
    const std::optional<uint> user = invokingUser(QProcessEnvironment::systemEnvironment());
    if (!user)
        return nullptr;
    const uid_t uid = uid_t(*user);
    const QString bus = sessionBusOf(*user);
    if (bus.isEmpty())
        return nullptr;
    const QString helper = helperProgram();
    if (helper.isEmpty())
        return nullptr;

    // The user's group and home from the user database; without an entry
    // there, the group of the bus, which the user's session made.
    gid_t gid = 0;
    QString home = QStringLiteral("/");
    std::vector<char> buffer(16384);
    passwd entry = {};
    passwd *found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        gid = found->pw_gid;
        home = QFile::decodeName(found->pw_dir);
    } else {
        struct stat status = {};
        if (::lstat(QFile::encodeName(busPath(*user)).constData(), &status) != 0)
            return nullptr;
        gid = status.st_gid;
    }

    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("/run/user/%1").arg(*user));
    environment.insert(QStringLiteral("HOME"), home);
    // A sanitized build's helper reports as the program does.
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        const QString key = QString::fromLatin1(name);
        if (own.contains(key))
            environment.insert(key, own.value(key));
    }

    auto *process = new QProcess(owner);
    process->setProgram(helper);
    process->setArguments({summary, body, QString::number(displayMs)});
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(QStringLiteral("/"));
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const bool drop = ::geteuid() != uid;
    // Runs in the child between fork and exec: only calls that are safe
    // there. The child lets go of every descriptor but the standard three
    // and becomes the user, or ends before it runs anything.
    process->setChildProcessModifier([drop, uid, gid] {
        if (!closeOnExecAboveStandardError())
            ::_exit(127);
        if (!drop)
            return;
        if (::setgroups(1, &gid) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(127);
    });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    QTimer::singleShot(helperTimeoutMs, process, [process] { process->kill(); });
    process->start();
    return process;
}

} // namespace Notice
