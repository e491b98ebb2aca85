#pragma once

#include "config/ClientIpv6.h"
#include "monitor/ApStatus.h"
#include "monitor/Ipv6Service.h"
#include "monitor/Traffic.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the command line's status says: the four parts of the access point,
// the DHCP clients and the interface's traffic totals. Reading the host is
// gather() (the superuser) or gatherUnprivileged() (anyone else); the two
// ways of writing it down are pure.
class StatusReport
{
    Q_DECLARE_TR_FUNCTIONS(StatusReport)

public:
    struct Client {
        QString ip;
        QString mac;
        // The device that holds the lease (see Devices); empty when none is known.
        QString device;
        QString name; // the host name the client gave; empty when none
        // Unix seconds; unknown when the lease length could not be read.
        std::optional<qint64> connectedAt = 0;
        qint64 leaseEnds = 0;           // Unix seconds
        std::optional<bool> associated; // unknown when hostapd could not be asked
        // The IPv6 addresses its device uses on the access point's network
        // (Devices::ipv6Of); empty when the neighbour table has none.
        QStringList ipv6;
    };

    // What an ordinary user may not read: the values that depend on it are
    // unknown (or, for the blocked devices, not applied).
    enum class Unread {
        Interface, // the interface in use (the undo record, the settings, the dnsmasq file)
        Dnsmasq,   // dnsmasq's pid file
        Hostapd,   // hostapd's pid file
        Leases,    // the lease file
        LeaseTime, // the lease length (the settings, the dnsmasq file)
        Stations,  // hostapd's control interface: which devices are associated
        Blocked,   // the blocked devices (the settings): their leases are not left out
    };

    // Empty when unknown.
    QString iface;
    ApParts parts;
    QList<Client> clients;
    // The interface's byte counters since it came up; none when the kernel
    // lists no such interface.
    std::optional<Traffic::Reading> traffic;
    // Whether IPv6 is served to the clients (Ipv6Service); unknown with the
    // interface.
    Ipv6Service::State ipv6;
    QList<Unread> unread;

    bool isUnread(Unread what) const { return unread.contains(what); }
    // Up: every part known and up. Unknown: no known part down, one unknown.
    std::optional<bool> active() const;

    // Probes the parts and reads the lease file, hostapd's stations, the
    // neighbour table and the kernel's counters of `iface`; `ipTime` is the
    // stored lease-time choice, and the leases of the `blocked` addresses
    // (their own or their device's) are left out (the owner's blocked devices
    // are not the access point's clients). With the access point down the
    // list of clients is empty. `ipv6` is what the settings ask for the
    // clients' IPv6 network.
    static StatusReport gather(const QString &iface, int ipTime, const QStringList &blocked,
                               const ClientIpv6::Network &ipv6 = ClientIpv6::Network());

    // The same for a user who is not the superuser, from what anyone may
    // read: the interface and the lease length from the generated dnsmasq
    // file, the pid files, /proc, /sys, the lease file and the neighbour
    // table; whether IPv6 is served from the dnsmasq file's router
    // advertisements and the interface's addresses
    // (Ipv6Service::judgeFromDnsmasqFile). hostapd's control interface, the
    // undo record and the settings are the superuser's: what depends on them
    // is marked unread. Nothing of
    // the settings (the passphrase) or of hostapd's file is read.
    static StatusReport gatherUnprivileged();

    // One JSON object: "interface" (null when unknown), "active", "parts"
    // (the four parts, each true or false), "clients" (an array of objects
    // with "ip", "mac", "device" (the device's address, or null when none
    // holds the lease), "name", "connectedAt" and "leaseEnds" in Unix
    // seconds, "associated", true, false or null, and "ipv6", the array of
    // the device's IPv6 addresses), "traffic" ("received" and "sent" bytes,
    // or null), "ipv6" (an object: "served", true, false or null when the
    // interface is unknown, "prefix" and "gateway", the network asked for and
    // its gateway, or null when none is asked for or known) and "unread", the
    // names of what could not be
    // read ("interface", "dnsmasq", "hostapd", "leases", "leaseTime",
    // "stations", "blocked"). A value that depends on what could not be read
    // is null: "active", a part, "clients", "connectedAt".
    QByteArray json() const;

    // Lines for a person, in the user's language.
    QString text() const;
};
