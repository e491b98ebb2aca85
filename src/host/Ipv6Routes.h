#pragma once

#include <QByteArrayView>
#include <QString>

// The kernel's IPv6 routes as /proc/net/ipv6_route lists them: one route a
// line, ten fields apart by blanks: destination (32 hexadecimal digits) and
// its prefix length (2), source and its length, next hop, metric, reference
// count, use count, flags (8 hexadecimal digits, RTF_* of <linux/route.h>) and
// the interface's name.
namespace Ipv6Routes {

// Where the kernel keeps the list.
inline constexpr char routeFile[] = "/proc/net/ipv6_route";
// Bound of a read of it: a full Internet table is about 200000 routes of 150
// bytes; a desktop's has a few dozen.
inline constexpr qint64 maxRouteFileBytes = 4 * 1024 * 1024;

// Whether `text` lists a usable default route (::/0, up, not a reject route)
// through the interface `iface`.
bool hasDefaultRoute(QByteArrayView text, const QString &iface);

// The same for the kernel's list as it stands; false when it cannot be read
// (no IPv6 in this kernel).
bool hasDefaultRoute(const QString &iface);

} // namespace Ipv6Routes
