#pragma once

#include <QString>

// The four parts the access point needs; it is up only when all are.
struct ApParts {
    bool interfaceUp = false;
    bool dnsmasqRunning = false;
    bool hostapdRunning = false;
    bool forwardingOn = false;

    bool allUp() const { return interfaceUp && dnsmasqRunning && hostapdRunning && forwardingOn; }
    bool operator==(const ApParts &other) const
    {
        return interfaceUp == other.interfaceUp && dnsmasqRunning == other.dnsmasqRunning
            && hostapdRunning == other.hostapdRunning && forwardingOn == other.forwardingOn;
    }
    bool operator!=(const ApParts &other) const { return !(*this == other); }
};

// Probes the four parts afresh: the interface `iface`, dnsmasq, hostapd and
// IPv4 forwarding, always all four.
ApParts probeAccessPoint(const QString &iface);

// The words of the log line that says why the access point is down, already
// in the user's language.
struct ReasonTexts {
    QString opening;    // "AP offline because "
    QString interface;  // "network interface is down"
    QString dnsmasq;    // "DNSMASQ offline"
    QString hostapd;    // "Hostapd offline"
    QString forwarding; // "IP Forward disabled"
    QString joiner;     // " and "
    QString closing;    // "."
};

// The opening, then the phrase of each missing part in the order interface,
// dnsmasq, hostapd, forwarding, joined by the joiner, then the closing.
QString offlineReason(const ApParts &parts, const ReasonTexts &texts);
