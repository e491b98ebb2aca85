#pragma once

#include "monitor/ApStatus.h"
#include "monitor/Traffic.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the command line's status says: the four parts of the access point,
// the DHCP clients and the interface's traffic totals. Reading the host is
// gather(); the two ways of writing it down are pure.
class StatusReport
{
    Q_DECLARE_TR_FUNCTIONS(StatusReport)

public:
    struct Client {
        QString ip;
        QString mac;
        // The device that holds the lease (see Devices); empty when none is known.
        QString device;
        QString name;                   // the host name the client gave; empty when none
        qint64 connectedAt = 0;         // Unix seconds
        qint64 leaseEnds = 0;           // Unix seconds
        std::optional<bool> associated; // unknown when hostapd could not be asked
    };

    QString iface;
    ApParts parts;
    QList<Client> clients;
    // The interface's byte counters since it came up; none when the kernel
    // lists no such interface.
    std::optional<Traffic::Reading> traffic;

    // Probes the parts and reads the lease file, hostapd's stations, the
    // neighbour table and the kernel's counters of `iface`; `ipTime` is the
    // stored lease-time choice, and the leases of the `blocked` addresses
    // (their own or their device's) are left out (the owner's blocked devices
    // are not the access point's clients). With the access point down the
    // list of clients is empty.
    static StatusReport gather(const QString &iface, int ipTime, const QStringList &blocked);

    // One JSON object: "interface", "active", "parts" (the four parts, each
    // true or false), "clients" (an array of objects with "ip", "mac",
    // "device" (the device's address, or null when none holds the lease),
    // "name", "connectedAt" and "leaseEnds" in Unix seconds, and
    // "associated", true, false or null) and "traffic" ("received" and
    // "sent" bytes, or null).
    QByteArray json() const;

    // Lines for a person, in the user's language.
    QString text() const;
};
