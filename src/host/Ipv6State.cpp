/*
 * Reads the IPv6 addresses of interfaces from the kernel's text list and their neighbours over
 * rtnetlink. Address lines are split into fields, checked and converted; neighbour entries come
 * from a libnl cache, whose walk calls collect() with the interface index and the result vector.
 * Both paths end in the same addressText(), so an address is spelled alike in either list and can
 * be compared as text. A failure to read or connect shows only as an empty list.
 */
#include "host/Ipv6State.h"

#include "host/StateFile.h"

#include <QByteArray>
#include <QList>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <netlink/cache.h>
#include <netlink/netlink.h>
#include <netlink/route/neighbour.h>

namespace Ipv6State {

namespace {

constexpr qsizetype maxLineBytes = 256;

// The compressed text of an address's 16 bytes, as `ip` prints it.
QString addressText(const unsigned char *bytes)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (!::inet_ntop(AF_INET6, bytes, text, sizeof text))
        return QString();
    return QString::fromLatin1(text);
}

// A field of `minDigits` to 8 hexadecimal digits (the kernel prints "%02x").
bool hexField(const QByteArray &field, int minDigits, quint32 *value)
{
    if (field.size() < minDigits || field.size() > 8)
        return false;
    bool ok = false;
    *value = field.toUInt(&ok, 16);
    return ok;
}

// The compressed text of 32 hexadecimal digits, or empty.
QString addressText(const QByteArray &hex)
{
    if (hex.size() != 32)
        return QString();
    const QByteArray bytes = QByteArray::fromHex(hex);
    // fromHex() skips characters that are not hexadecimal digits. With 31 digits and one "g" it
    // still gives 16 bytes, so the size check alone would pass; turning the bytes back into text
    // reveals the difference.
    if (bytes.size() != 16 || bytes.toHex() != hex.toLower())
        return QString();
    return addressText(reinterpret_cast<const unsigned char *>(bytes.constData()));
}

// Owns what libnl hands out.
struct NetlinkSocket {
    nl_sock *socket = nl_socket_alloc();
    ~NetlinkSocket() { nl_socket_free(socket); }
};
struct NetlinkCache {
    nl_cache *cache = nullptr;
    ~NetlinkCache() { nl_cache_free(cache); }
};

struct Collected {
    int ifindex = 0;
    std::vector<Neighbour> *found = nullptr;
};

void collect(nl_object *object, void *data)
{
    auto *collected = static_cast<Collected *>(data);
    auto *neighbour = reinterpret_cast<rtnl_neigh *>(object);
    // The cache holds neighbours of other interfaces and families too. The callback cannot stop
    // the walk, so once the limit is reached the remaining entries are passed over here.
    if (collected->found->size() >= maxNeighbours || rtnl_neigh_get_family(neighbour) != AF_INET6
        || rtnl_neigh_get_ifindex(neighbour) != collected->ifindex)
        return;
    nl_addr *destination = rtnl_neigh_get_dst(neighbour);
    if (!destination || nl_addr_get_family(destination) != AF_INET6 || nl_addr_get_len(destination) != 16)
        return;
    Neighbour entry;
    entry.ip = addressText(static_cast<const unsigned char *>(nl_addr_get_binary_addr(destination)));
    if (entry.ip.isEmpty())
        return;
    nl_addr *link = rtnl_neigh_get_lladdr(neighbour);
    // A link address of another length leaves mac empty, but the entry is kept.
    if (link && nl_addr_get_len(link) == 6) {
        const QByteArray mac(static_cast<const char *>(nl_addr_get_binary_addr(link)), 6);
        entry.mac = QString::fromLatin1(mac.toHex(':'));
    }
    const int state = rtnl_neigh_get_state(neighbour);
    // libnl returns a negative number when the entry has no state; converted directly, -1 would
    // become 65535, with all state bits set.
    entry.state = state < 0 ? 0 : quint16(state);
    collected->found->push_back(entry);
}

} // namespace

std::vector<Address> parseAddresses(QByteArrayView text, const QString &iface)
{
    std::vector<Address> found;
    const QByteArray name = iface.toUtf8();
    const QList<QByteArray> lines = StateFile::splitLines(text.toByteArray(), maxLineBytes);
    for (const QByteArray &line : lines) {
        // "fd3c29a05d6000000000000000000001 03 40 00 80    wlan0"
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 6 || (!name.isEmpty() && fields.at(5) != name))
            continue;
        quint32 index = 0;
        quint32 length = 0;
        quint32 scope = 0;
        quint32 flags = 0;
        // In the example line, "40" gives prefix length 64 and "80" gives flags 128. The index is
        // checked for form only and not stored. The scope limit keeps the later cast to quint8
        // from cutting bits off.
        if (!hexField(fields.at(1), 2, &index) || !hexField(fields.at(2), 2, &length) || length > 128
            || !hexField(fields.at(3), 2, &scope) || scope > 0xff || !hexField(fields.at(4), 2, &flags))
            continue;
        const QString address = addressText(fields.at(0));
        if (address.isEmpty())
            continue;
        found.push_back({address, int(length), quint8(scope), flags, QString::fromUtf8(fields.at(5))});
    }
    return found;
}

std::vector<Address> addresses(const QString &iface)
{
    QByteArray content;
    if (!StateFile::read(QString::fromLatin1(addressFile), maxAddressFileBytes, &content))
        return {};
    return parseAddresses(content, iface);
}

std::vector<Neighbour> neighbours(const QString &iface)
{
    std::vector<Neighbour> found;
    const QByteArray name = iface.toUtf8();
    // IFNAMSIZ counts the terminating zero, so a name has at most 15 bytes. Index 0 stands for an
    // empty, too long or unknown name alike.
    const unsigned index = name.isEmpty() || name.size() >= IFNAMSIZ ? 0 : if_nametoindex(name.constData());
    if (index == 0)
        return found;
    NetlinkSocket socket;
    if (!socket.socket || nl_connect(socket.socket, NETLINK_ROUTE) < 0)
        return found;
    NetlinkCache cache;
    if (rtnl_neigh_alloc_cache(socket.socket, &cache.cache) < 0 || !cache.cache)
        return found;
    Collected collected{int(index), &found};
    nl_cache_foreach(cache.cache, collect, &collected);
    return found;
}

} // namespace Ipv6State
