#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The machine's network interfaces as the kernel lists them.

// Whether the kernel answers a wireless identification request (SIOCGIWNAME)
// for the interface `name`.
bool IsWirelessInterface(const char *name);
// The machine's last wireless interface, or its last wired one (any link that
// is neither loopback nor wireless); empty when there is none.
QString GetWirelessInterface();
QString GetWiredInterface();

namespace Interfaces {

// One link-layer entry of the machine's interface list.
struct Link {
    QString name;
    bool loopback = false;
    bool wireless = false;
};
// The machine's links in the kernel's order; false when the list cannot be had.
bool links(QList<Link> *found);
// The name of the last non-loopback link that is wireless (or not); empty
// when there is none.
QString lastInterface(const QList<Link> &links, bool wireless);

// The IPv4 addresses of `iface`, in the kernel's order, each as
// "ADDRESS/PREFIX" with " brd BROADCAST" where it has one.
QStringList ipv4Addresses(const QString &iface);

// Dotted IPv4 text and its host-order number, both ways; the prefix length of
// a netmask whose one bits are contiguous, or -1.
std::optional<quint32> parseIPv4(const QString &dotted);
QString dotted(quint32 hostOrder);
int prefixOf(quint32 mask);

} // namespace Interfaces
