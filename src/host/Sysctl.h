#pragma once

#include <QByteArray>
#include <QString>

// The kernel's switches under /proc/sys, read and written as files: no
// `sysctl` in between, whose dotted names cannot hold an interface name with
// a dot in it ("eth0.100"). A path is only ever built from a name the
// kernel could give an interface (Wireless::plausibleInterfaceName), so no
// outside value reaches anything but its own folder.
namespace Sysctl {

inline const QString root = QStringLiteral("/proc/sys/");
// A switch's value is a number or two; nothing longer is read.
inline constexpr qint64 maxValueBytes = 256;

// /proc/sys/net/ipv6/conf/IFACE/KEY, with "all" and "default" as the
// kernel's own names for every interface and new ones; empty when `iface`
// is no plausible interface name or `key` is not one word of lower-case
// letters, digits and "_".
QString ipv6Conf(const QString &iface, const QString &key);

// The value of the switch at `path` (under /proc/sys), without its line
// feed; empty when it cannot be read.
QString read(const QString &path);

// Writes `value` to the switch at `path`, which must lie under /proc/sys:
// opened without following a link, refused when it is not a regular file.
// False, with `error` set to the system's reason, when the kernel refused it.
bool write(const QString &path, const QString &value, QString *error = nullptr);

} // namespace Sysctl
