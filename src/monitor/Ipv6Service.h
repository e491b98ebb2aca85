#pragma once

#include "config/ClientIpv6.h"
#include "host/Ipv6State.h"

#include <QString>

#include <vector>

class SettingsStore;

// Whether the access point serves IPv6 to its clients: its settings ask for
// it and its interface holds the gateway's address (the kernel's list of the
// interface's addresses, which anyone may read).
namespace Ipv6Service {

struct State {
    bool asked = false;  // the settings (or, unread, the dnsmasq file) ask for it
    bool served = false; // asked, and the interface holds the gateway's address
    // The network and the gateway asked for; empty when not asked (or, read
    // without the settings, when the interface holds no such address).
    QString prefix;
    QString gateway;
    bool operator==(const State &other) const
    {
        return asked == other.asked && served == other.served && prefix == other.prefix && gateway == other.gateway;
    }
    bool operator!=(const State &other) const { return !(*this == other); }
};

// Whether `addresses` hold `gateway` on `iface` in use (duplicate address
// detection did not find another holder). Pure.
bool holds(const std::vector<Ipv6State::Address> &addresses, const QString &iface, const QString &gateway);

// What the settings ask (`network`) against the interface's addresses. Pure.
State judge(const ClientIpv6::Network &network, const std::vector<Ipv6State::Address> &addresses, const QString &iface);

// The same without the settings, from the generated dnsmasq file's text:
// asked when it announces routers ("enable-ra"); the gateway is then the
// interface's address of a /64 that ends in "::1" (global or unique local
// scope), and served when there is one. Pure.
State judgeFromDnsmasqFile(const QString &dnsmasqText, const std::vector<Ipv6State::Address> &addresses,
                           const QString &iface);

// judge() with the stored settings and the kernel's addresses now.
State now(const SettingsStore &store, const QString &iface);

} // namespace Ipv6Service
