#pragma once

#include <QString>

#include <optional>

// The DHCP server's lease file, one lease per line:
// "<time stamp> <MAC address> <IP address> <host name> <client id>".
// dnsmasq writes the moment the lease runs out as the time stamp.
namespace Leases {

struct Lease {
    qint64 stamp = 0; // end of the lease, Unix seconds; 0 when the field is no number
    QString mac;
    QString ip;
};

// Splits one line at single blanks. A line with fewer than three fields
// (an empty line, a cut-off line) is no lease.
std::optional<Lease> parseLine(QString line);

// Seconds added to a lease's time stamp for the lease-time choice
// `DHCP/IP_time` (0 = 10 minutes ... 5 = 12 hours); 0 for any other value.
qint64 leaseSeconds(int ipTime);

// The local time of day of a Unix time, "hh:mm:ss".
QString timeOfDay(qint64 stamp);

// When the client took the lease: its end less the lease length the server
// was given (`leaseSeconds`).
inline qint64 connectedAt(const Lease &lease, qint64 leaseLength)
{
    return lease.stamp - leaseLength;
}

} // namespace Leases
