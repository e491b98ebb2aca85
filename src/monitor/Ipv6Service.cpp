#include "monitor/Ipv6Service.h"

#include "config/DnsmasqFile.h"

namespace Ipv6Service {

namespace {

constexpr int networkLength = 64;
constexpr quint8 globalScope = 0x00;

} // namespace

bool holds(const std::vector<Ipv6State::Address> &addresses, const QString &iface, const QString &gateway)
{
    if (gateway.isEmpty() || iface.isEmpty())
        return false;
    for (const Ipv6State::Address &address : addresses) {
        if (address.iface == iface && address.address == gateway && !address.failed())
            return true;
    }
    return false;
}

State judge(const ClientIpv6::Network &network, const std::vector<Ipv6State::Address> &addresses, const QString &iface)
{
    State state;
    if (!network.on())
        return state;
    state.asked = true;
    state.prefix = network.prefix;
    state.gateway = network.gateway;
    state.served = holds(addresses, iface, network.gateway);
    return state;
}

State judgeFromDnsmasqFile(const QString &dnsmasqText, const std::vector<Ipv6State::Address> &addresses,
                           const QString &iface)
{
    State state;
    if (!DnsmasqFile::hasOption(dnsmasqText, QStringLiteral("enable-ra")))
        return state;
    state.asked = true;
    for (const Ipv6State::Address &address : addresses) {
        if (address.iface != iface || address.prefixLength != networkLength || address.scope != globalScope
            || address.failed())
            continue;
        const QString prefix = address.address.left(address.address.size() - 1) + QStringLiteral("/64");
        if (!address.address.endsWith(QLatin1String("::1")) || ClientIpv6::gateway(prefix) != address.address)
            continue;
        state.prefix = ClientIpv6::normalisedPrefix(prefix);
        state.gateway = address.address;
        state.served = true;
        break;
    }
    return state;
}

State now(const SettingsStore &store, const QString &iface)
{
    return judge(ClientIpv6::fromSettings(store), Ipv6State::addresses(iface), iface);
}

} // namespace Ipv6Service
