#pragma once

#include "mainwindow/Leases.h"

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
    enum class Kind { Joined, Left };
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
// reading, and the first after `restart`, only sets what is known and
// announces nothing.
class Watch
{
public:
    // Forgets what is known: the next reading announces nothing.
    void restart();
    // Takes a new reading and returns what changed since the last one.
    std::vector<Change> take(std::vector<Leases::Lease> leases);

private:
    bool m_primed = false;
    std::vector<Leases::Lease> m_last;
};

} // namespace ClientWatch
