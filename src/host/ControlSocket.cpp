/*
 * Exchanges commands and answers with a daemon over a Unix datagram socket. open() has to succeed
 * before ask() can send, since both work on the same descriptor. ask() sends one datagram and
 * returns the next one that arrives, or gives up at the deadline; failures come back as a message
 * in `error`.
 */
#include "host/ControlSocket.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

bool ControlSocket::open(const QString &path, QString *error)
{
    const QByteArray name = path.toLocal8Bit();
    sockaddr_un remote = {};
    remote.sun_family = AF_UNIX;
    // The longest name accepted is one byte shorter than sun_path (107 of 108 bytes on Linux), so
    // the zeroed structure still ends it with a null.
    if (name.isEmpty() || name.contains('\0') || size_t(name.size()) >= sizeof(remote.sun_path)) {
        *error = QStringLiteral("%1: no socket address").arg(path);
        return false;
    }
    std::memcpy(remote.sun_path, name.constData(), size_t(name.size()));
    m_socket.reset(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!m_socket.isOpen())
        return fail(path, error);
    // Binding only the family makes the kernel choose a unique abstract
    // name: hostapd answers to it, and nothing is left in the file system.
    sockaddr_un local = {};
    local.sun_family = AF_UNIX;
    if (::bind(m_socket.get(), reinterpret_cast<const sockaddr *>(&local), sizeof(sa_family_t)) != 0)
        return fail(path, error);
    // Once connected, send() needs no address and the kernel delivers only the peer's datagrams
    // here.
    if (::connect(m_socket.get(), reinterpret_cast<const sockaddr *>(&remote), sizeof(remote)) != 0)
        return fail(path, error);
    return true;
}

std::optional<QByteArray> ControlSocket::ask(const QByteArray &command, const QDeadlineTimer &deadline, QString *error)
{
    // A datagram goes out whole or not at all. The socket does not block, so a full queue fails at
    // once instead of waiting for the deadline.
    if (::send(m_socket.get(), command.constData(), size_t(command.size()), MSG_NOSIGNAL) != command.size()) {
        *error = QStringLiteral("%1: %2").arg(QString::fromLatin1(command), QString::fromLocal8Bit(strerror(errno)));
        return std::nullopt;
    }
    for (;;) {
        // Worked out anew each round, so interrupted or empty waits never extend the total.
        const qint64 left = deadline.remainingTime();
        if (left <= 0) {
            *error = QStringLiteral("%1: no answer in time").arg(QString::fromLatin1(command));
            return std::nullopt;
        }
        pollfd wait = {m_socket.get(), POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue; // the deadline is checked above
        char buffer[4096];
        const ssize_t got = ::recv(m_socket.get(), buffer, sizeof buffer, 0);
        if (got < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            *error =
                QStringLiteral("%1: %2").arg(QString::fromLatin1(command), QString::fromLocal8Bit(strerror(errno)));
            return std::nullopt;
        }
        return QByteArray(buffer, qsizetype(got));
    }
}

// Reads errno, so call it straight after the failed call.
bool ControlSocket::fail(const QString &path, QString *error)
{
    *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
    return false;
}
