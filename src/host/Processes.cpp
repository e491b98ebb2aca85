/*
 * Answers questions about running processes from /proc, and tests a UDP port by binding to it. The
 * name search walks the process list through a callback and stops at the first match. Nothing is
 * cached, so an answer can be out of date once it is returned.
 */
#include "host/Processes.h"

#include "host/FileHandle.h"
#include "host/StateFile.h"

#include <arpa/inet.h>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Processes {

QString commName(const QByteArray &comm)
{
    // Only one line feed goes: "abc\n\n" becomes "abc\n", since a process name may itself end in
    // one.
    QByteArray name = comm;
    if (name.endsWith('\n'))
        name.chop(1);
    return QString::fromUtf8(name);
}

void forEachPid(const std::function<bool(qint64)> &visit)
{
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return;
    while (const dirent *entry = ::readdir(proc)) {
        bool numeric = false;
        // Entries such as "self" or "meminfo" fail the conversion and are passed over.
        const qint64 pid = QByteArray(entry->d_name).toLongLong(&numeric);
        if (numeric && pid > 0 && !visit(pid))
            break;
    }
    ::closedir(proc);
}

bool anyNamed(const QString &name)
{
    bool found = false;
    forEachPid([&](qint64 pid) {
        QByteArray comm;
        // A process that ended between the listing and the read is no match.
        if (StateFile::read(QStringLiteral("/proc/%1/comm").arg(pid), StateFile::smallFileBytes, &comm))
            found = commName(comm) == name;
        return !found;
    });
    return found;
}

QList<QByteArray> descriptorTargets(qint64 pid)
{
    QList<QByteArray> targets;
    const QByteArray fdFolder = QByteArrayLiteral("/proc/") + QByteArray::number(pid) + QByteArrayLiteral("/fd");
    const int folderFd = ::open(fdFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return targets;
    // On success the stream owns folderFd, so closedir() closes it; only the failure path below
    // closes it directly.
    DIR *folder = ::fdopendir(folderFd);
    if (!folder) {
        ::close(folderFd);
        return targets;
    }
    char target[64];
    while (dirent *entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        const ssize_t length = ::readlinkat(folderFd, entry->d_name, target, sizeof target);
        // readlinkat() cuts a long target without an error, so a full buffer may be a partial one:
        // 63 bytes are kept, 64 dropped.
        if (length <= 0 || length >= ssize_t(sizeof target))
            continue;
        targets.append(QByteArray(target, length));
    }
    ::closedir(folder);
    return targets;
}

PortShare udpPortShare(quint16 port)
{
    const FileHandle socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!socket.isOpen())
        return PortShare::Unknown;
    const int on = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0
        || ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
        return PortShare::Unknown;
    // This also succeeds when nobody holds the port.
    if (::bind(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
        return PortShare::Shared;
    // Binding port 80 without the privilege gives EACCES, hence Unknown.
    return errno == EADDRINUSE ? PortShare::Taken : PortShare::Unknown;
}

} // namespace Processes
