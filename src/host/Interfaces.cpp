/*
 * Reads the machine's interfaces from getifaddrs and converts IPv4 values between kernel
 * structures, host-order numbers and text. links() takes the AF_PACKET entries and asks
 * IsWirelessInterface() about each one that is not loopback; the two getters at the end pick a
 * name from that list. ipv4Addresses() walks the same kind of list for AF_INET entries and builds
 * its text with prefixOf() and dotted(). Each walk fetches a fresh list and frees it, so nothing
 * is cached.
 */
#include "host/Interfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/wireless.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

bool IsWirelessInterface(const char *name)
{
    const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        std::perror("socket");
        return false;
    }
    iwreq request{};
    // The request starts zeroed, so a name shorter than IFNAMSIZ stays terminated; a longer one is
    // cut instead of overrunning the field.
    std::memcpy(request.ifr_ifrn.ifrn_name, name, strnlen(name, IFNAMSIZ));
    const bool wireless = ::ioctl(sock, SIOCGIWNAME, &request) != -1;
    ::close(sock);
    return wireless;
}

namespace Interfaces {

QString lastInterface(const QList<Link> &links, bool wireless)
{
    QString found;
    for (const Link &link : links) {
        if (!link.loopback && link.wireless == wireless)
            found = link.name;
    }
    return found;
}

// Appends to `found` without clearing it, and adds nothing on failure.
bool links(QList<Link> *found)
{
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) == -1) {
        std::perror("getifaddrs");
        return false;
    }
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next) {
        // One link-layer entry per interface.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET)
            continue;
        Link link;
        link.name = QString::fromLocal8Bit(entry->ifa_name);
        link.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        link.wireless = !link.loopback && IsWirelessInterface(entry->ifa_name);
        found->append(link);
    }
    ::freeifaddrs(list);
    return true;
}

std::optional<quint32> parseIPv4(const QString &dotted)
{
    in_addr address{};
    if (::inet_pton(AF_INET, dotted.trimmed().toLatin1().constData(), &address) != 1)
        return std::nullopt;
    return ntohl(address.s_addr);
}

QString dotted(quint32 hostOrder)
{
    in_addr address{};
    address.s_addr = htonl(hostOrder);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return QString::fromLatin1(text);
}

// The prefix length of a netmask whose one bits are contiguous, or -1.
int prefixOf(quint32 mask)
{
    int prefix = 0;
    while (prefix < 32 && (mask & (0x80000000u >> prefix)))
        ++prefix;
    // A full mask is tested first because shifting 32 bits by 32 is undefined. Otherwise no one
    // bit may follow the leading run: 0xFFFFFF00 gives 24 and shifts to 0, while 0xFF00FF00 stops
    // at 8, leaves 0x00FF0000 and gives -1.
    return (prefix == 32 || (mask << prefix) == 0) ? prefix : -1;
}

QStringList ipv4Addresses(const QString &iface)
{
    QStringList addresses;
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0)
        return addresses;
    const QByteArray name = iface.toUtf8();
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_netmask)
            continue;
        // Secondary addresses with a label show up as "wlan0:1".
        const QByteArray entryName(entry->ifa_name);
        // The colon belongs to the comparison: without it "wlan0" would also match "wlan01".
        if (entryName != name && !entryName.startsWith(name + ':'))
            continue;
        const auto *address = reinterpret_cast<const sockaddr_in *>(entry->ifa_addr);
        const auto *mask = reinterpret_cast<const sockaddr_in *>(entry->ifa_netmask);
        const int prefix = prefixOf(ntohl(mask->sin_addr.s_addr));
        if (prefix < 0)
            continue;
        QString text = dotted(ntohl(address->sin_addr.s_addr)) + QLatin1Char('/') + QString::number(prefix);
        if ((entry->ifa_flags & IFF_BROADCAST) && entry->ifa_broadaddr) {
            const auto *broadcast = reinterpret_cast<const sockaddr_in *>(entry->ifa_broadaddr);
            if (broadcast->sin_addr.s_addr != 0)
                text += QStringLiteral(" brd ") + dotted(ntohl(broadcast->sin_addr.s_addr));
        }
        addresses.append(text);
    }
    ::freeifaddrs(list);
    return addresses;
}

} // namespace Interfaces

// An empty name can mean either that no link matched or that the list could not be read.
QString GetWirelessInterface()
{
    QList<Interfaces::Link> links;
    return Interfaces::links(&links) ? Interfaces::lastInterface(links, true) : QString();
}

QString GetWiredInterface()
{
    QList<Interfaces::Link> links;
    return Interfaces::links(&links) ? Interfaces::lastInterface(links, false) : QString();
}
