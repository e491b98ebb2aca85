#include "config/ClientIpv6.h"

#include "settings/Settings.h"

#include <QRandomGenerator>

#include <arpa/inet.h>
#include <array>
#include <cstring>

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

// The prefix's first 64 bits, when `text` is a usable /64.
bool prefixBytes(const QString &text, Bytes *bytes)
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

QString ulaPrefix(quint64 globalId)
{
    Bytes bytes{};
    bytes[0] = 0xfd;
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
    Bytes bytes{};
    if (!prefixBytes(text, &bytes))
        return QString();
    return addressText(bytes) + QStringLiteral("/64");
}

QString gateway(const QString &prefix)
{
    Bytes bytes{};
    if (!prefixBytes(prefix, &bytes))
        return QString();
    bytes[15] = 1;
    return addressText(bytes);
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
