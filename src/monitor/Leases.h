#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The DHCP server's lease file, one lease per line:
// "<time stamp> <MAC address> <IP address> <host name> <client id>".
// dnsmasq writes the moment the lease runs out as the time stamp.
namespace Leases {

struct Lease {
    qint64 stamp = 0; // end of the lease, Unix seconds; 0 when the field is no number
    QString mac;
    QString ip;
    QString name; // the client's host name; empty when the server wrote "*" or nothing
};

// Splits one line at single blanks (a line feed or carriage return at its end
// is dropped first). A line with fewer than three fields (an empty line, a
// cut-off line) is no lease. The fourth field is the host name the client
// gave, "*" when it gave none.
std::optional<Lease> parseLine(QByteArrayView line);

// Every lease of the file's content, in file order, within the lease file's
// bounds (Daemons::Dnsmasq): content past the byte bound is ignored, lines are
// cut at the line bound, lines that are no lease are skipped, and leases past
// the listed bound are dropped.
std::vector<Lease> parseFile(const QByteArray &content);

// Seconds added to a lease's time stamp for the lease-time choice
// `DHCP/IP_time` (0 = 10 minutes ... 5 = 12 hours); 0 for any other value.
qint64 leaseSeconds(int ipTime);

// The local time of day of a Unix time, "hh:mm:ss"; empty for a time the
// calendar cannot show (hundreds of billions of years away).
QString timeOfDay(qint64 stamp);

// When the client took the lease: its end less the lease length the server
// was given (`leaseSeconds`). Saturates at the smallest time instead of
// wrapping around.
qint64 connectedAt(const Lease &lease, qint64 leaseLength);

// `leases` without those of the `blocked` hardware addresses (lower case, as
// stored); a lease's address is compared without regard to letter case. The
// order of the rest stays (pure).
std::vector<Lease> withoutBlocked(std::vector<Lease> leases, const QStringList &blocked);

// The cell texts of one row of the client list, in column order.
struct ClientRow {
    QString ip;
    QString connected;
    QString mac;
    QString end;
    QString name;
};

// The rows of the client list for `leases`, each lease `leaseLength` seconds long.
std::vector<ClientRow> clientRows(const std::vector<Lease> &leases, qint64 leaseLength);

} // namespace Leases
