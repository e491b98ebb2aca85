/*
 * Asks a running hostapd for its associated stations over its control socket. controlSocket()
 * derives the socket's path from the configuration text, and associated() opens a Client on such a
 * path and walks the stations: STA-FIRST, then STA-NEXT with the address just received.
 * stationOf() turns each answer into an address, and an answer without one ends the walk. One
 * deadline covers the whole exchange, however many stations there are.
 */
#include "mainwindow/Stations.h"

#include "config/HostapdFile.h"

#include <QDeadlineTimer>
#include <QList>
#include <QSet>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Stations {

QString controlSocket(const QByteArray &config)
{
    QByteArray folder;
    QByteArray iface;
    HostapdFile::forEachSetting(config, [&](QByteArrayView key, const QByteArray &value) {
        // A "bss=" line starts the settings of a further network.
        if (key == "bss")
            return false;
        if (key == "interface") {
            iface = value;
        } else if (key == "ctrl_interface") {
            // The value is either a plain folder or the "DIR=... GROUP=..." form.
            // "DIR=/run/hostapd GROUP=netdev" with interface wlan0 ends as /run/hostapd/wlan0.
            // Without a group part the rest after "DIR=" is kept whole.
            folder = value;
            if (folder.startsWith("DIR=")) {
                folder = folder.mid(4);
                const qsizetype group = folder.indexOf(" GROUP=");
                if (group >= 0)
                    folder.truncate(group);
            }
        }
        return true;
    });
    if (folder.isEmpty() || iface.isEmpty())
        return QString();
    return QString::fromUtf8(folder + '/' + iface);
}

QString stationOf(QByteArrayView answer)
{
    const qsizetype end = answer.indexOf('\n');
    const QByteArrayView first = end < 0 ? answer : answer.first(end);
    // Six pairs of hex digits and five colons make 17 characters, with the colons at 2, 5, 8, 11
    // and 14, where i % 3 is 2. Other answers, such as "FAIL" or an empty one, give an empty
    // string.
    if (first.size() != 17)
        return QString();
    for (qsizetype i = 0; i < first.size(); ++i) {
        const char c = first[i];
        if (i % 3 == 2) {
            if (c != ':')
                return QString();
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return QString();
        }
    }
    // Lower case gives an address one spelling, which the duplicate check in associated() relies
    // on.
    return QString::fromLatin1(first.data(), first.size()).toLower();
}

namespace {

// A datagram socket bound to an address of its own (the kernel picks an
// abstract name) and connected to hostapd's.
class Client
{
public:
    ~Client()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool open(const QString &path, QString *error)
    {
        const QByteArray name = path.toLocal8Bit();
        sockaddr_un remote = {};
        remote.sun_family = AF_UNIX;
        // A name that fills sun_path completely is refused too: the zeroed structure then always
        // keeps a terminating zero after the copied bytes.
        if (name.isEmpty() || name.contains('\0') || size_t(name.size()) >= sizeof(remote.sun_path)) {
            *error = QStringLiteral("%1: no socket address").arg(path);
            return false;
        }
        std::memcpy(remote.sun_path, name.constData(), size_t(name.size()));
        // Non-blocking, so that recv() cannot wait past the deadline; the waiting is left to
        // poll() in ask().
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_fd < 0)
            return fail(path, error);
        // Binding only the family makes the kernel choose a unique abstract
        // name: hostapd answers to it, and nothing is left in the file system.
        sockaddr_un local = {};
        local.sun_family = AF_UNIX;
        if (::bind(m_fd, reinterpret_cast<const sockaddr *>(&local), sizeof(sa_family_t)) != 0)
            return fail(path, error);
        // Connecting lets ask() use plain send() and recv(), and limits what is received to
        // datagrams from hostapd's address.
        if (::connect(m_fd, reinterpret_cast<const sockaddr *>(&remote), sizeof(remote)) != 0)
            return fail(path, error);
        return true;
    }

    // Sends `command` and waits, until `deadline`, for its answer.
    std::optional<QByteArray> ask(const QByteArray &command, const QDeadlineTimer &deadline, QString *error)
    {
        if (::send(m_fd, command.constData(), size_t(command.size()), MSG_NOSIGNAL) != command.size()) {
            *error = QStringLiteral("%1: %2").arg(QString::fromLatin1(command), QString::fromLocal8Bit(strerror(errno)));
            return std::nullopt;
        }
        for (;;) {
            // The remaining time is worked out afresh on each round, so an interrupted or
            // fruitless wait does not extend the deadline.
            const qint64 left = deadline.remainingTime();
            if (left <= 0) {
                *error = QStringLiteral("%1: no answer in time").arg(QString::fromLatin1(command));
                return std::nullopt;
            }
            pollfd wait = {m_fd, POLLIN, 0};
            const int ready = ::poll(&wait, 1, int(left));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                continue; // the deadline is checked above
            char buffer[4096];
            // A datagram arrives whole, so one recv() takes a complete answer; anything beyond the
            // buffer is dropped. stationOf() needs only the first line.
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (got < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                    continue;
                *error = QStringLiteral("%1: %2").arg(QString::fromLatin1(command),
                                                      QString::fromLocal8Bit(strerror(errno)));
                return std::nullopt;
            }
            return QByteArray(buffer, qsizetype(got));
        }
    }

private:
    bool fail(const QString &path, QString *error)
    {
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }

    int m_fd = -1;
};

} // namespace

std::optional<QStringList> associated(const QString &path, int timeoutMs, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    // `timeoutMs` must be positive: with zero or a negative value the first ask() finds no time
    // left and fails.
    const QDeadlineTimer deadline(timeoutMs);
    Client client;
    if (!client.open(path, error))
        return std::nullopt;
    QStringList stations;
    QSet<QString> seen;
    QByteArray command = QByteArrayLiteral("STA-FIRST");
    while (stations.size() < maxStations) {
        const std::optional<QByteArray> answer = client.ask(command, deadline, error);
        // Answers carry nothing that ties them to a command, so after a failed ask the walk is not
        // resumed: a late answer could be taken for the next one. The stations gathered so far are
        // dropped, which keeps "could not ask" (no value) apart from "nobody is associated" (an
        // empty list).
        if (!answer)
            return std::nullopt;
        const QString station = stationOf(*answer);
        // A repeated address would send the walk round in a circle, so it ends the list just as an
        // answer without an address does.
        if (station.isEmpty() || seen.contains(station))
            break;
        seen.insert(station);
        stations.append(station);
        command = QByteArrayLiteral("STA-NEXT ") + station.toLatin1();
    }
    return stations;
}

} // namespace Stations
