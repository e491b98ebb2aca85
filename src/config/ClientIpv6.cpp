/*
 * Derives the addresses of the clients' IPv6 network from a global ID or from stored text. Text
 * goes through normalisedPrefix() before a gateway is built from it, and an empty string stands
 * for "no usable prefix" all the way through to Network.
 */
#include "config/ClientIpv6.h"

#include "settings/Settings.h"
#include "settings/SettingsCheck.h"

#include <QRandomGenerator>

#include <arpa/inet.h>
#include <array>

namespace ClientIpv6 {

namespace {

using Bytes = std::array<unsigned char, 16>;

QString addressText(const Bytes &bytes)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (!::inet_ntop(AF_INET6, bytes.data(), text, sizeof text))
        return QString();
    return QString::fromLatin1(text);
}

} // namespace

QString ulaPrefix(quint64 globalId)
{
    Bytes bytes{};
    bytes[0] = 0xfd;
    // Writes the ID highest byte first: for 0x3c29a05d60, index 0 shifts by 32 and puts 0x3c in
    // bytes[1], index 4 shifts by 0 and puts 0x60 in bytes[5].
    for (int index = 0; index < 5; ++index)
        bytes[size_t(1 + index)] = static_cast<unsigned char>((globalId >> (8 * (4 - index))) & 0xff);
    return addressText(bytes) + QStringLiteral("/64");
}

QString randomUlaPrefix()
{
    return ulaPrefix(QRandomGenerator::system()->generate64() & 0xffffffffffULL);
}

QString normalisedPrefix(const QString &text)
{
    return SettingsCheck::ipv6Prefix(text);
}

QString gateway(const QString &prefix)
{
    // A normalised /64 ends in "::/64": its last 64 bits, all zero, are the
    // longest run of zero groups, which the compressed form writes as "::".
    const QString network = normalisedPrefix(prefix);
    // Cutting the three characters "/64" leaves "fd3c:29a0:5d60::", to which the "1" is added.
    return network.isEmpty() ? QString() : network.chopped(3) + QLatin1Char('1');
}

QString gatewayWithLength(const QString &prefix)
{
    const QString address = gateway(prefix);
    return address.isEmpty() ? QString() : address + QStringLiteral("/64");
}

Network fromSettings(const SettingsStore &store)
{
    Network network;
    if (!store.boolean(Settings::Key::Ipv6, Settings::Default::Ipv6))
        return network;
    network.prefix = normalisedPrefix(store.string(Settings::Key::Ipv6Prefix));
    network.gateway = gateway(network.prefix);
    return network;
}

} // namespace ClientIpv6
