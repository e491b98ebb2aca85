#pragma once

#include <QString>
#include <QtGlobal>

class SettingsStore;

// The access point's IPv6 network: one /64, given as "ADDRESS/64" with the
// address its first 64 bits and zeros after them, in the compressed form
// ("fd3c:29a0:5d60::/64"). By default a unique local prefix (fd00::/8 and a
// 40-bit global ID chosen at random, subnet 0), which clients see again at
// every activation because it is stored; the user may type another /64.
// The gateway, the access point's own address, is the prefix's "::1".
namespace ClientIpv6 {

// The unique local prefix of the 40-bit global ID `globalId` (its lower 40
// bits), subnet 0: 0x3c29a05d60 gives "fd3c:29a0:5d60::/64".
QString ulaPrefix(quint64 globalId);
// ulaPrefix() of 40 bits from the system's random source.
QString randomUlaPrefix();

// The /64 `text` names, normalised as above; empty when it is none a network
// of clients can use (SettingsCheck::ipv6Prefix, the one rule): not
// "ADDRESS/64" (an address without "/64" included), bits set after the 64th,
// or the unspecified, loopback, IPv4-mapped, link-local (fe80::/10) or
// multicast (ff00::/8) range. Blanks around it are dropped.
QString normalisedPrefix(const QString &text);

// The gateway's address in `prefix` (normalised or not): "fd3c:29a0:5d60::1";
// empty when the prefix is no usable /64 (normalisedPrefix).
QString gateway(const QString &prefix);
// The same with its prefix length, as `ip -6 addr add` takes it:
// "fd3c:29a0:5d60::1/64".
QString gatewayWithLength(const QString &prefix);

// What the settings ask for: IPv6 for clients when Settings::Key::Ipv6 is
// true and Settings::Key::Ipv6Prefix holds a usable /64 (then `prefix` is it,
// normalised, and `gateway` its ::1); off otherwise, both empty.
struct Network {
    QString prefix;
    QString gateway;

    bool on() const { return !prefix.isEmpty(); }
};
Network fromSettings(const SettingsStore &store);

} // namespace ClientIpv6
