#include "monitor/Devices.h"

#include "config/HostapdFile.h"
#include "host/Daemons.h"
#include "host/StateFile.h"

#include <QList>

#include <arpa/inet.h>
#include <array>
#include <cctype>

namespace Devices {

namespace {

// ATF_COM: the entry's link address is known.
constexpr unsigned completeFlag = 0x2;

// NUD_* of <linux/neighbour.h>: no link address yet, or none found.
constexpr quint16 nudIncomplete = 0x01;
constexpr quint16 nudFailed = 0x20;
constexpr quint16 nudNoArp = 0x40;

// Whether `ip` is an address a client uses beyond its own link: global or
// unique local, not link-local, multicast, loopback, unspecified or mapped.
bool reachesBeyondLink(const QString &ip)
{
    std::array<unsigned char, 16> bytes{};
    const QByteArray text = ip.toLatin1();
    if (text.isEmpty() || text.contains('%') || ::inet_pton(AF_INET6, text.constData(), bytes.data()) != 1)
        return false;
    if (bytes[0] == 0xff || (bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80))
        return false;
    // ::, ::1, ::ffff:a.b.c.d and the old IPv4-compatible ::a.b.c.d all
    // begin with ten zero bytes.
    for (int i = 0; i < 10; ++i) {
        if (bytes[size_t(i)] != 0)
            return true;
    }
    return false;
}

} // namespace

std::vector<Neighbour> parseNeighbours(QByteArrayView text)
{
    std::vector<Neighbour> neighbours;
    const QList<QByteArray> lines =
        StateFile::splitLines(text.first(qMin(text.size(), Daemons::Kernel::maxArpTableBytes)).toByteArray(),
                              Daemons::Kernel::maxStateLineBytes);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
        if (fields.size() != 6)
            continue;
        bool ok = false;
        const unsigned flags = fields.at(2).toUInt(&ok, 16);
        if (!ok || !(flags & completeFlag) || !fields.at(2).startsWith("0x"))
            continue;
        const QString mac = HostapdFile::macAddress(QString::fromLatin1(fields.at(3)));
        if (mac.isEmpty() || mac == QLatin1String("00:00:00:00:00:00"))
            continue;
        neighbours.push_back({QString::fromLatin1(fields.at(0)), mac, QString::fromUtf8(fields.at(5))});
    }
    return neighbours;
}

QByteArray readNeighbours()
{
    QByteArray text;
    if (!StateFile::read(Daemons::Kernel::arpTable, Daemons::Kernel::maxArpTableBytes, &text))
        return QByteArray();
    return text;
}

QString leaseAddress(QStringView text)
{
    // dnsmasq writes "TT-" before the address for a hardware type other
    // than Ethernet's, two hexadecimal digits.
    if (text.size() == 20 && text.at(2) == QLatin1Char('-')) {
        for (const QChar c : text.first(2)) {
            if (!isxdigit(c.unicode() < 128 ? c.toLatin1() : 'x'))
                return QString();
        }
        text = text.sliced(3);
    }
    return HostapdFile::macAddress(text);
}

Device deviceOf(const Leases::Lease &lease, const QString &iface, const std::vector<Neighbour> &neighbours,
                const std::optional<QSet<QString>> &stations)
{
    const QString own = leaseAddress(lease.mac);
    for (const Neighbour &neighbour : neighbours) {
        if (neighbour.ip == lease.ip && neighbour.iface == iface)
            return {Device::Found::Neighbour, neighbour.mac, neighbour.mac != own};
    }
    if (!own.isEmpty() && stations && stations->contains(own))
        return {Device::Found::Station, own, false};
    return {};
}

Split match(const std::vector<Leases::Lease> &leases, const QString &iface, const std::vector<Neighbour> &neighbours,
            const std::optional<QSet<QString>> &stations, const QStringList &blocked)
{
    Split split;
    split.listed.reserve(leases.size());
    for (const Leases::Lease &lease : leases) {
        Client client{lease, deviceOf(lease, iface, neighbours, stations)};
        const QString own = leaseAddress(lease.mac);
        const bool isBlocked = !blocked.isEmpty()
                            && (blocked.contains(lease.mac.toLower()) || (!own.isEmpty() && blocked.contains(own))
                                || (!client.device.mac.isEmpty() && blocked.contains(client.device.mac)));
        (isBlocked ? split.blocked : split.listed).push_back(std::move(client));
    }
    return split;
}

QStringList ipv6Of(const QString &mac, const std::vector<Ipv6State::Neighbour> &neighbours)
{
    QStringList found;
    if (mac.isEmpty())
        return found;
    for (const Ipv6State::Neighbour &neighbour : neighbours) {
        if (neighbour.mac != mac || (neighbour.state & (nudIncomplete | nudFailed | nudNoArp)) || neighbour.state == 0
            || found.contains(neighbour.ip) || !reachesBeyondLink(neighbour.ip))
            continue;
        found.append(neighbour.ip);
    }
    found.sort();
    if (found.size() > maxIpv6PerClient)
        found.resize(maxIpv6PerClient);
    return found;
}

std::vector<Leases::Lease> leasesOf(const std::vector<Client> &clients)
{
    std::vector<Leases::Lease> leases;
    leases.reserve(clients.size());
    for (const Client &client : clients)
        leases.push_back(client.lease);
    return leases;
}

} // namespace Devices
