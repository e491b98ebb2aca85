#pragma once

#include "monitor/Leases.h"

#include <QSet>
#include <QString>

#include <vector>

// Who joined and who left the access point's network, from one reading of the
// lease file to the next. A client is known by its hardware (MAC) address: a
// lease for an address that was not there before is a join, a lease whose
// address is gone is a leave. A client that keeps its address but gets another
// IP address, or gives another host name, is neither.
namespace ClientWatch {

struct Client {
    QString mac;
    QString ip;
    QString name; // empty when the client gave none
    bool operator==(const Client &other) const { return mac == other.mac && ip == other.ip && name == other.name; }
};

struct Change {
    // SentAway: a known client whose lease was set aside because it is
    // blocked now; the access point sent it away, it did not leave.
    enum class Kind { Joined, Left, SentAway };
    Kind kind = Kind::Joined;
    Client client;
    bool operator==(const Change &other) const { return kind == other.kind && client == other.client; }
};

// The changes from `before` to `after`: first the clients that left, in the
// order of `before`, then those that joined, in the order of `after`. MAC
// addresses are compared without regard to letter case; a MAC listed twice
// counts once, with its first lease. Leases without a MAC address are no
// client.
std::vector<Change> difference(const std::vector<Leases::Lease> &before, const std::vector<Leases::Lease> &after);

// A field of a client (its host name above all, which the client chooses) as
// a log line may carry it: the log's field separator "|" and control
// characters become "?". An empty text stays empty.
QString shown(const QString &field);

// Follows the readings of the lease file one after the other. The first
// reading, and the first after `restart`, only sets who is known and
// announces nothing. A client joins in the first reading that has it; it
// leaves once two readings in a row lack it. dnsmasq rewrites its file in
// place, so a reading can catch it cut short: a client missing from one
// reading only has not left. The leases of blocked devices are no clients:
// a known client whose lease is among them is sent away at once, and one
// whose lease comes back from among them (let back in) is known again
// without a join.
class Watch
{
public:
    // Forgets who is known: the next reading announces nothing.
    void restart();
    // While quiet (the access point down, or coming up), a lease that goes
    // is one the server let run out, not a client leaving, and nobody is sent
    // away: such changes are not returned, then or later, when the second
    // reading that lacks the client comes after the quiet ends. Joins are
    // returned as ever.
    void setQuiet(bool quiet) { m_quiet = quiet; }
    // Takes a new reading and returns who joined, who left and who was sent
    // away. `blocked` are the leases the reading set aside for blocked
    // devices.
    std::vector<Change> take(const std::vector<Leases::Lease> &leases, const std::vector<Leases::Lease> &blocked = {});

private:
    bool m_primed = false;
    // The clients announced (or found at the first reading), in the order
    // they came, by MAC address in lower case.
    std::vector<Leases::Lease> m_known;
    // Known clients the last reading lacked.
    QSet<QString> m_missing;
    // The addresses of the leases the last reading set aside as blocked.
    QSet<QString> m_blocked;
    bool m_quiet = false;
    // Known clients first missed while quiet.
    QSet<QString> m_missedQuietly;
};

} // namespace ClientWatch
