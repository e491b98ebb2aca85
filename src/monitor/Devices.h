#pragma once

#include "host/Ipv6State.h"
#include "monitor/Leases.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Which device holds a lease. A lease names the hardware address the client
// wrote into its DHCP request, which any client may choose; the device is the
// link address that uses the lease's IP address on the access point's
// interface (the kernel's neighbour table), or, where the table has no entry
// for it, the lease's own address when hostapd lists it among its stations.
// Acting on a client (Disconnect, Block) acts on its device.
namespace Devices {

// One complete entry of the kernel's IPv4 neighbour table.
struct Neighbour {
    QString ip;
    QString mac; // six pairs of hexadecimal digits joined by ":", lower case
    QString iface;
    bool operator==(const Neighbour &other) const { return ip == other.ip && mac == other.mac && iface == other.iface; }
};

// The entries of /proc/net/arp's text ("IP address  HW type  Flags  HW
// address  Mask  Device", one header line first) that name an Ethernet-like
// link address that is known (the "complete" flag 0x2 set, an address not
// all zeros), in table order. Other lines are skipped.
std::vector<Neighbour> parseNeighbours(QByteArrayView text);

// The kernel's table as text, within Daemons::Kernel::maxArpTableBytes;
// empty when it cannot be read.
QByteArray readNeighbours();

// A lease's address as a link address: a plain MAC address, or the form
// dnsmasq writes for other hardware types, "TT-" and the address ("06-" for
// IEEE 802 hardware, which Wi-Fi clients may give); lower case. Empty when
// it is neither.
QString leaseAddress(QStringView text);

struct Device {
    enum class Found {
        Neighbour, // the neighbour table's address for the lease's IP address
        Station,   // no such entry; hostapd lists the lease's own address
        None,      // no device on the access point is known to hold the lease
    };
    Found found = Found::None;
    QString mac; // the device's address; empty for Found::None
    // Whether the device's address is another than the lease names (the
    // lease's own text compared as an address).
    bool differs = false;
};

// The device of `lease` on the access point's interface `iface`, from the
// neighbour table `neighbours` and hostapd's stations (lower case; none when
// hostapd could not be asked). Pure.
Device deviceOf(const Leases::Lease &lease, const QString &iface, const std::vector<Neighbour> &neighbours,
                const std::optional<QSet<QString>> &stations);

// A lease with its device.
struct Client {
    Leases::Lease lease;
    Device device;
};

// The leases with their devices, split into those listed and those kept out
// because their own address or their device's is on the `blocked` list (lower
// case). File order kept. Pure.
struct Split {
    std::vector<Client> listed;
    std::vector<Client> blocked;
};
Split match(const std::vector<Leases::Lease> &leases, const QString &iface, const std::vector<Neighbour> &neighbours,
            const std::optional<QSet<QString>> &stations, const QStringList &blocked);

// The most IPv6 addresses shown for one client: a device takes a new
// temporary (privacy) address every day and the kernel keeps the old ones
// in its table for a while.
inline constexpr qsizetype maxIpv6PerClient = 8;

// The IPv6 addresses the device `mac` (lower case) uses on the access
// point's network, from that interface's neighbour table: global and unique
// local ones only (a link-local fe80:: address reaches no further than the
// network and every device has one; multicast, loopback, unspecified and
// IPv4-mapped ones are nobody's), of entries whose link address is known
// (not incomplete or failed), each once, in the order of their text, at most
// maxIpv6PerClient of them. Empty for an empty `mac`. Pure.
QStringList ipv6Of(const QString &mac, const std::vector<Ipv6State::Neighbour> &neighbours);

// The leases of `clients`, in their order.
std::vector<Leases::Lease> leasesOf(const std::vector<Client> &clients);

} // namespace Devices
