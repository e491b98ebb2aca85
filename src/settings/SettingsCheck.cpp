#include "settings/SettingsCheck.h"

#include "host/Interfaces.h"
#include "host/RegulatoryDb.h"
#include "settings/Settings.h"

#include <arpa/inet.h>
#include <array>
#include <optional>

namespace {

using Fault = SettingsCheck::Fault;

std::optional<quint32> address(const QString &text)
{
    if (!SettingsCheck::isAddress(text))
        return std::nullopt;
    return Interfaces::parseIPv4(text);
}

using Ipv6Bytes = std::array<unsigned char, 16>;

// The prefix's first 64 bits, when `text` is a usable /64.
bool prefixBytes(const QString &text, Ipv6Bytes *bytes)
{
    const QString trimmed = text.trimmed();
    const qsizetype slash = trimmed.indexOf(QLatin1Char('/'));
    if (slash < 0 || trimmed.mid(slash + 1) != QLatin1String("64"))
        return false;
    const QByteArray address = trimmed.left(slash).toLatin1();
    // inet_pton takes "::ffff:1.2.3.4" too; a "%zone" it refuses.
    if (address.isEmpty() || address.contains('%') || ::inet_pton(AF_INET6, address.constData(), bytes->data()) != 1)
        return false;
    for (size_t index = 8; index < bytes->size(); ++index) {
        if ((*bytes)[index] != 0)
            return false;
    }
    const unsigned char first = (*bytes)[0];
    const unsigned char second = (*bytes)[1];
    if (first == 0xff) // multicast
        return false;
    if (first == 0xfe && (second & 0xc0) == 0x80) // link-local
        return false;
    // ::/64 holds the unspecified and loopback addresses and the IPv4-mapped
    // and -compatible ranges: nobody's network.
    bool zero = true;
    for (size_t index = 0; index < 8; ++index)
        zero = zero && (*bytes)[index] == 0;
    return !zero;
}

} // namespace

QString SettingsCheck::ipv6Prefix(const QString &text)
{
    Ipv6Bytes bytes{};
    if (!prefixBytes(text, &bytes))
        return QString();
    char address[INET6_ADDRSTRLEN] = {};
    if (!::inet_ntop(AF_INET6, bytes.data(), address, sizeof address))
        return QString();
    return QString::fromLatin1(address) + QStringLiteral("/64");
}

SettingsCheck::Fault SettingsCheck::ipv6PrefixFault(bool ipv6, const QString &prefix)
{
    if (!ipv6)
        return Fault::None;
    if (prefix.trimmed().isEmpty())
        return Fault::Ipv6PrefixEmpty;
    return ipv6Prefix(prefix).isEmpty() ? Fault::Ipv6PrefixInvalid : Fault::None;
}

bool SettingsCheck::isAddress(const QString &text)
{
    // inet_pton reads no blanks and no leading zeros.
    return text == text.trimmed() && Interfaces::parseIPv4(text).has_value();
}

QString SettingsCheck::typedAddress(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return text;
    QStringList numbers;
    for (const QString &part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return text;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return text;
        }
        const int number = part.toInt();
        if (number > 255)
            return text;
        numbers.append(QString::number(number));
    }
    return numbers.join(QLatin1Char('.'));
}

SettingsCheck::Fault SettingsCheck::ssidFault(const QString &ssid)
{
    const qsizetype bytes = ssid.toUtf8().size();
    if (bytes == 0)
        return Fault::SsidEmpty;
    return bytes > maxSsidBytes ? Fault::SsidTooLong : Fault::None;
}

SettingsCheck::Fault SettingsCheck::countryFault(const QString &country, const QStringList &known)
{
    if (country.trimmed().isEmpty())
        return Fault::CountryMissing;
    return known.contains(country) ? Fault::None : Fault::CountryUnknown;
}

SettingsCheck::Fault SettingsCheck::interfaceFault(const QString &iface, const QStringList &interfaces)
{
    return interfaces.contains(iface) ? Fault::None : Fault::InterfaceMissing;
}

SettingsCheck::Fault SettingsCheck::uplinkFault(const QString &iface, const QString &internetIface)
{
    return !iface.isEmpty() && iface == internetIface ? Fault::UplinkIsAccessPoint : Fault::None;
}

SettingsCheck::RangeVerdict SettingsCheck::rangeFault(const QString &apAddress, const QString &apMask,
                                                      const QString &first, const QString &last)
{
    const std::optional<quint32> server = address(apAddress);
    if (!server)
        return {Fault::AddressInvalid, Settings::Key::IpServer};
    const std::optional<quint32> mask = address(apMask);
    if (!mask || Interfaces::prefixOf(*mask) < 0)
        return {Fault::MaskInvalid, Settings::Key::Mask};
    const quint32 network = *server & *mask;
    const quint32 broadcast = network | ~*mask;
    const struct {
        const QString &text;
        const QString &key;
    } ends[] = {{first, Settings::Key::IpClient1}, {last, Settings::Key::IpClient2}};
    for (const auto &end : ends) {
        const std::optional<quint32> value = address(end.text);
        if (!value)
            return {Fault::RangeNotAddress, end.key};
        if ((*value & *mask) != network)
            return {Fault::RangeOutsideNetwork, end.key};
        if (*value == network)
            return {Fault::RangeNetworkAddress, end.key};
        if (*value == broadcast)
            return {Fault::RangeBroadcastAddress, end.key};
    }
    if (*address(first) > *address(last))
        return {Fault::RangeReversed, Settings::Key::IpClient1};
    return {};
}

QString SettingsCheck::rangeEndBelowBroadcast(const QString &apAddress, const QString &apMask, const QString &last)
{
    const std::optional<quint32> server = address(apAddress);
    const std::optional<quint32> mask = address(apMask);
    const std::optional<quint32> end = address(last);
    // A network of two addresses or fewer has no host below its broadcast.
    if (!server || !mask || !end || Interfaces::prefixOf(*mask) < 0 || Interfaces::prefixOf(*mask) > 30)
        return QString();
    const quint32 broadcast = (*server & *mask) | ~*mask;
    if (*end != broadcast)
        return QString();
    const quint32 below = broadcast - 1;
    return QStringLiteral("%1.%2.%3.%4")
        .arg(below >> 24)
        .arg((below >> 16) & 0xff)
        .arg((below >> 8) & 0xff)
        .arg(below & 0xff);
}

QList<SettingsCheck::Problem> SettingsCheck::check(const Values &values, const HostFacts &facts, Scope scope)
{
    using namespace Settings;
    QList<Problem> problems;
    const auto add = [&](Fault fault, const QString &key, const QString &value) {
        if (fault != Fault::None)
            problems.append({fault, key, value, text(fault, value, values, facts)});
    };
    if (scope != Scope::DhcpTab) {
        add(interfaceFault(values.iface, facts.interfaces), Key::Iface, values.iface);
        add(ssidFault(values.ssid), Key::SSID, values.ssid);
        add(countryFault(values.country, facts.countries), Key::CountryCode, values.country);
    }
    // The range lives in the access point's network: a change of either
    // side is checked against the other.
    const RangeVerdict range = rangeFault(values.address, values.mask, values.rangeStart, values.rangeEnd);
    const QString rangeValue = range.key == Key::IpServer  ? values.address
                             : range.key == Key::Mask      ? values.mask
                             : range.key == Key::IpClient2 ? values.rangeEnd
                                                           : values.rangeStart;
    add(range.fault, range.key, rangeValue);
    add(uplinkFault(values.iface, values.internetIface), Key::InternetIface, values.internetIface);
    add(ipv6PrefixFault(values.ipv6, values.ipv6Prefix), Key::Ipv6Prefix, values.ipv6Prefix);
    return problems;
}

SettingsCheck::HostFacts SettingsCheck::hostFacts()
{
    HostFacts facts;
    QList<Interfaces::Link> links;
    Interfaces::links(&links);
    for (const Interfaces::Link &link : links)
        facts.interfaces.append(link.name);
    const QList<RegulatoryDb::Country> &database = RegulatoryDb::installed();
    facts.countries = RegulatoryDb::countryCodes(database);
    for (const RegulatoryDb::Country &country : database)
        facts.regulatoryDatabase = facts.regulatoryDatabase || RegulatoryDb::isAlpha2(country.alpha2);
    return facts;
}

QString SettingsCheck::text(Fault fault, const QString &value, const Values &values, const HostFacts &facts)
{
    const auto network = [&values] {
        const quint32 server = Interfaces::parseIPv4(values.address).value_or(0);
        const quint32 mask = Interfaces::parseIPv4(values.mask).value_or(0);
        return QStringLiteral("%1/%2").arg(Interfaces::dotted(server & mask)).arg(Interfaces::prefixOf(mask));
    };
    switch (fault) {
    case Fault::None:
        break;
    case Fault::SsidEmpty:
        return tr("The network name (SSID) is empty: it must take 1 to %1 bytes.").arg(maxSsidBytes);
    case Fault::SsidTooLong:
        return tr("The network name (SSID) takes %1 bytes: it must take 1 to %2. A Latin letter, a digit or a sign "
                  "takes one byte, other characters take 2 to 4 (a Cyrillic letter 2, a Chinese character 3, an "
                  "emoji 4).")
            .arg(value.toUtf8().size())
            .arg(maxSsidBytes);
    case Fault::CountryMissing:
        return tr("No country is chosen: the country decides which channels and transmit powers the access point "
                  "may use. Choose one from the list.");
    case Fault::CountryUnknown:
        return facts.regulatoryDatabase
                 ? tr("The country code \"%1\" is not one the wireless regulatory database knows. Choose a country from "
                      "the list.")
                       .arg(value)
                 : tr("The country code \"%1\" is no country's two-letter code. Choose a country from the list.")
                       .arg(value);
    case Fault::AddressInvalid:
        return tr("The access point's address \"%1\" is not an IPv4 address (four numbers from 0 to 255, such as "
                  "192.168.112.1).")
            .arg(value);
    case Fault::MaskInvalid:
        return tr("The netmask \"%1\" is not an IPv4 netmask (such as 255.255.255.0: its one bits come first).")
            .arg(value);
    case Fault::RangeNotAddress:
        return tr("\"%1\" in the IP range for clients is not an IPv4 address (four numbers from 0 to 255, such as "
                  "192.168.112.2).")
            .arg(value);
    case Fault::RangeOutsideNetwork:
        return tr("The address %1 of the IP range for clients is outside the access point's network %2 (its address "
                  "%3 with the netmask %4). Both ends of the range must lie in that network.")
            .arg(value, network(), values.address, values.mask);
    case Fault::RangeNetworkAddress:
        return tr("The address %1 of the IP range for clients is the address of the network %2 itself: no client "
                  "can have it.")
            .arg(value, network());
    case Fault::RangeBroadcastAddress:
        return tr("The address %1 of the IP range for clients is the broadcast address of the network %2: no "
                  "client can have it.")
            .arg(value, network());
    case Fault::RangeReversed:
        return tr("The IP range for clients runs backwards: its first address %1 comes after its last address %2.")
            .arg(values.rangeStart, values.rangeEnd);
    case Fault::UplinkIsAccessPoint:
        return tr("The interface to access the Internet, %1, is the access point's own interface (WiFi device for "
                  "AP). Choose the interface that leads to the Internet.")
            .arg(value);
    case Fault::InterfaceMissing:
        return tr("The WiFi device for AP, %1, does not exist on this computer. Choose an existing interface.")
            .arg(value);
    case Fault::Ipv6PrefixEmpty:
        return tr("IPv6 for clients is on, but its network is empty: type an IPv6 network of 64 bits, such as "
                  "fd3c:29a0:5d60::/64, or turn IPv6 for clients off.");
    case Fault::Ipv6PrefixInvalid:
        return tr("\"%1\" is not an IPv6 network the access point can give its clients: type an IPv6 address whose "
                  "last 64 bits are zero, followed by /64, such as fd3c:29a0:5d60::/64 (not a link-local fe80:: or a "
                  "multicast ff00:: one).")
            .arg(value);
    }
    return QString();
}
