/*
 * Passes a notice to a helper program that runs as the user who started this elevated program.
 * send() takes that user's id from the variables pkexec or sudo set, then needs the user's session
 * bus socket and an executable helper; it returns null when one of them is missing. The helper
 * gets a newly built environment and takes on the user's ids before its exec. The process object
 * deletes itself after the helper ends or fails to start, so a caller must not rely on the pointer
 * for longer.
 */
#include "app/Notice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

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
    // Ten digits are enough for the largest 32-bit id, 4294967295, which the limit below still
    // refuses; 4294967294 passes.
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    // toULongLong() alone would also accept a sign or surrounding blanks.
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

} // namespace

std::optional<uint> invokingUser(const QProcessEnvironment &environment)
{
    for (const char *name : {"PKEXEC_UID", "SUDO_UID"}) {
        const QString key = QString::fromLatin1(name);
        // The first variable present decides: a malformed PKEXEC_UID gives no user and does not
        // fall back to SUDO_UID.
        if (environment.contains(key))
            return decimalUid(environment.value(key));
    }
    return std::nullopt;
}

QString sessionBusOf(uint uid)
{
    const QByteArray path = QFile::encodeName(busPath(uid));
    struct stat status = {};
    // lstat() does not follow a symbolic link, so a link at this path fails the socket test. The
    // owner must match too, so another user's socket is not used.
    if (::lstat(path.constData(), &status) != 0 || !S_ISSOCK(status.st_mode) || status.st_uid != uid)
        return QString();
    return QStringLiteral("unix:path=") + busPath(uid);
}

QString helperProgram()
{
    const QString here = QCoreApplication::applicationDirPath();
    // The first match wins. For a program in /usr/bin, the second candidate becomes
    // /usr/libexec/aeriso/ once cleaned.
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
    // The strings that entry points to live in this buffer, so it must outlast the reads of found.
    std::vector<char> buffer(16384);
    passwd entry = {};
    passwd *found = nullptr;
    // A return of 0 with found null means there is no such user; an error, such as a buffer that
    // is too small, takes the same fallback.
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        gid = found->pw_gid;
        home = QFile::decodeName(found->pw_dir);
    } else {
        struct stat status = {};
        if (::lstat(QFile::encodeName(busPath(*user)).constData(), &status) != 0)
            return nullptr;
        gid = status.st_gid;
    }

    // Starts empty, so that the superuser's own variables do not reach the user's helper.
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
    // When the program already runs as that user there is nothing to drop, and setgroups() would
    // fail for lack of privilege.
    const bool drop = ::geteuid() != uid;
    // Runs in the child between fork and exec: only calls that are safe
    // there. The child becomes the user, or ends before it runs anything.
    process->setChildProcessModifier([drop, uid, gid] {
        if (!drop)
            return;
        // The order matters: setuid() comes last because it gives up the right to change groups.
        // setgroups() replaces the inherited supplementary groups with the user's one group.
        if (::setgroups(1, &gid) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(127);
    });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // finished() is not emitted when the start fails, so that case needs its own deletion. After a
    // crash finished() does follow.
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    // With the process as context, the timer does nothing once the object is gone. A kill ends in
    // finished(), which deletes it.
    QTimer::singleShot(helperTimeoutMs, process, [process] { process->kill(); });
    process->start();
    return process;
}

} // namespace Notice
