#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <vector>

// The kernel's IPv6 state of the interfaces: their addresses, as
// /proc/net/if_inet6 lists them (anyone may read it), and their neighbour
// tables, which only rtnetlink gives (libnl's route library).
namespace Ipv6State {

// One line of /proc/net/if_inet6: the address (32 hexadecimal digits), the
// interface's index, the prefix length, the scope and the flags (each in
// hexadecimal) and the interface's name.
struct Address {
    QString address; // compressed form, lower case: "fd3c:29a0:5d60::1"
    int prefixLength = 0;
    quint8 scope = 0;  // IPV6_ADDR_* scope bits: 0x00 global, 0x20 link, 0x10 host
    quint32 flags = 0; // IFA_F_*
    QString iface;

    // Whether duplicate address detection found another holder: the kernel
    // keeps the address but does not use it.
    bool failed() const { return flags & 0x08; }
    bool operator==(const Address &other) const
    {
        return address == other.address && prefixLength == other.prefixLength && scope == other.scope
            && flags == other.flags && iface == other.iface;
    }
};

// Where the kernel lists the addresses, and the bound of a read: a line is
// about 55 bytes, and a host with thousands of addresses is rare.
inline constexpr char addressFile[] = "/proc/net/if_inet6";
inline constexpr qint64 maxAddressFileBytes = 1024 * 1024;

// The addresses of `text` on the interface `iface` (all interfaces when it is
// empty), in the file's order. Lines that do not read as the kernel writes
// them are skipped.
std::vector<Address> parseAddresses(QByteArrayView text, const QString &iface = QString());
// The same for the kernel's list as it stands; empty when it cannot be read
// (no IPv6 in this kernel).
std::vector<Address> addresses(const QString &iface);

// One entry of an interface's IPv6 neighbour table.
struct Neighbour {
    QString ip;        // compressed form, lower case
    QString mac;       // six pairs of hexadecimal digits joined by ":", lower case; empty when unknown
    quint16 state = 0; // NUD_* of <linux/neighbour.h>
    bool operator==(const Neighbour &other) const { return ip == other.ip && mac == other.mac && state == other.state; }
};

// The bound of a reading: a busy network's table holds a few addresses for
// each of its clients.
inline constexpr std::size_t maxNeighbours = 4096;

// The IPv6 neighbour entries of the interface `iface`, as the kernel has them
// now (an RTM_GETNEIGH dump through libnl), at most maxNeighbours; empty when
// the interface does not exist or the kernel cannot be asked.
std::vector<Neighbour> neighbours(const QString &iface);

} // namespace Ipv6State
