#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The rules the daemons hold the settings to, checked before anything is
// stored or started: hostapd refuses an empty network name or one beyond 32
// bytes and a country code that is none, dnsmasq a range outside its
// interface's network; an uplink that is the access point's own interface
// gives the clients no way out. Each rule is a small function of text; what
// only the host can tell (its interfaces, the countries of its regulatory
// database) comes in as HostFacts, gathered by hostFacts().
class SettingsCheck
{
    Q_DECLARE_TR_FUNCTIONS(SettingsCheck)

public:
    enum class Fault {
        None,
        SsidEmpty,
        SsidTooLong,
        CountryMissing,
        CountryUnknown,
        AddressInvalid,      // AP/IP_SERVER
        MaskInvalid,         // AP/MASK
        RangeNotAddress,     // DHCP/IP_CLIENT1 or 2
        RangeOutsideNetwork, // not in AP/IP_SERVER's network
        RangeNetworkAddress, // the network's own address
        RangeBroadcastAddress,
        RangeReversed,       // first after last
        UplinkIsAccessPoint, // DHCP/Internet_iface equals AP/Iface
        InterfaceMissing,    // AP/Iface
        Ipv6PrefixEmpty,     // DHCP/IPv6_prefix, with IPv6 for clients on
        Ipv6PrefixInvalid,   // the same: no /64 a network of clients can use
    };

    // hostapd's bound on a network name, in bytes of UTF-8.
    static constexpr int maxSsidBytes = 32;

    // The settings as they are stored (or as a Save would store them).
    struct Values {
        QString ssid;
        QString country; // trimmed and in capitals, as the files get it
        QString iface;
        QString internetIface;
        QString address;
        QString mask;
        QString rangeStart;
        QString rangeEnd;
        // IPv6 for clients (DHCP/IPv6) and its network (DHCP/IPv6_prefix):
        // the prefix is checked only while IPv6 is on.
        bool ipv6 = false;
        QString ipv6Prefix;
    };

    struct HostFacts {
        QStringList interfaces; // the names of the host's links
        QStringList countries;  // the codes a country may have here
        // Whether `countries` comes from the regulatory database; without one
        // it is every territory code QLocale knows.
        bool regulatoryDatabase = false;
    };

    struct Problem {
        Fault fault = Fault::None;
        QString key;   // the setting (Settings::Key)
        QString value; // its value as checked
        QString text;  // translated: the setting, the rule and what to do
    };

    // Which rules a check applies: those that concern the fields of a tab
    // of the options window, or all. The range and the Internet interface
    // depend on the access point's address and interface: both tabs check them.
    enum class Scope {
        AccessPointTab, // everything
        DhcpTab,        // the range (in the access point's network), the Internet interface and the IPv6 prefix
        Everything,
    };

    // The rules, one by one.
    static Fault ssidFault(const QString &ssid);
    static Fault countryFault(const QString &country, const QStringList &known);
    static Fault interfaceFault(const QString &iface, const QStringList &interfaces);
    static Fault uplinkFault(const QString &iface, const QString &internetIface);
    static Fault ipv6PrefixFault(bool ipv6, const QString &prefix);
    // The range against the network of `address` with `mask`: the address
    // and netmask first, then each end of the range, then their order. The
    // key names the setting at fault.
    struct RangeVerdict {
        Fault fault = Fault::None;
        QString key;
    };
    static RangeVerdict rangeFault(const QString &address, const QString &mask, const QString &first,
                                   const QString &last);

    // Earlier versions stored the network's broadcast address as the end
    // of the range (192.168.112.255 by default), which dnsmasq never hands
    // out: the host address just below it serves the same clients. Returns
    // that address for such a stored end, or an empty string when `last` is
    // no broadcast address of the access point's network.
    static QString rangeEndBelowBroadcast(const QString &address, const QString &mask, const QString &last);
    // Every rule of `scope` that `values` break, in the order of the options
    // window's fields.
    static QList<Problem> check(const Values &values, const HostFacts &facts, Scope scope = Scope::Everything);

    // The host's links (Interfaces::links) and the regulatory database's
    // countries (RegulatoryDb::installed, else QLocale's territory codes).
    static HostFacts hostFacts();

    // A dotted IPv4 text as an address field shows it, in the form the tools
    // read: numbers without leading zeros ("192.168.010.002" becomes
    // "192.168.10.2"). A text that is no address stays as it is.
    static QString typedAddress(const QString &text);
    // Four decimal numbers of 0 to 255 without leading zeros, as inet_pton
    // reads them (dnsmasq and ip read addresses so).
    static bool isAddress(const QString &text);
    // The IPv6 /64 `text` names, in the compressed form ("fd3c:29a0:5d60::/64",
    // the address its first 64 bits and zeros after them); empty when it is
    // none a network of clients can use: not "ADDRESS/64" (an address
    // without "/64" included), bits set after the 64th, or the unspecified,
    // loopback, IPv4-mapped, link-local (fe80::/10) or multicast (ff00::/8)
    // range. Blanks around it are dropped.
    static QString ipv6Prefix(const QString &text);

private:
    static QString text(Fault fault, const QString &value, const Values &values, const HostFacts &facts);
};
