// The interfaces' IPv6 addresses as /proc/net/if_inet6 lists them, one a
// line: "ADDRESS(32 hex) INDEX PREFIXLEN SCOPE FLAGS NAME"; whether IPv6 is
// served from them; and a client's IPv6 addresses from neighbour entries made
// of the same text.

#include "FuzzCheck.h"

#include "host/Ipv6State.h"
#include "monitor/Devices.h"
#include "monitor/Ipv6Service.h"

#include <arpa/inet.h>

namespace {

// Returns true only when inet_pton accepts the text, and only then are the 16 bytes at `bytes`
// filled, in network order. A character outside Latin-1 becomes "?" and so makes the text fail.
bool isAddress(const QString &text, unsigned char *bytes)
{
    const QByteArray latin = text.toLatin1();
    return !latin.isEmpty() && ::inet_pton(AF_INET6, latin.constData(), bytes) == 1;
}

// For callers that need only the verdict: inet_pton still has to have somewhere to write.
bool isAddress(const QString &text)
{
    unsigned char bytes[16];
    return isAddress(text, bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = Fuzz::bytes(data, size);
    const std::vector<Ipv6State::Address> all = Ipv6State::parseAddresses(text);
    // The last line may lack its line feed, hence the 1: "a\nb" has one feed but two lines.
    Fuzz::require(qsizetype(all.size()) <= text.count('\n') + 1, "one address a line at most");
    for (const Ipv6State::Address &address : all) {
        Fuzz::require(isAddress(address.address), "an address the system reads back");
        Fuzz::require(address.address == address.address.toLower(), "in lower case");
        Fuzz::require(address.prefixLength >= 0 && address.prefixLength <= 128, "a prefix length of IPv6");
        Fuzz::require(!address.iface.isEmpty() && !address.iface.contains(QLatin1Char(' ')), "one word of name");
    }
    // Taking a name from the input gives the filter below something to match; the fixed name
    // serves when nothing was parsed.
    const QString iface = all.empty() ? QStringLiteral("wlan0") : all.front().iface;
    const std::vector<Ipv6State::Address> one = Ipv6State::parseAddresses(text, iface);
    for (const Ipv6State::Address &address : one)
        Fuzz::require(address.iface == iface, "only the interface asked for");
    Fuzz::require(one.size() <= all.size(), "a part of all");

    // The option text is fixed, so `asked` must hold for every input, while `served` may vary with
    // the addresses.
    const Ipv6Service::State fromFile = Ipv6Service::judgeFromDnsmasqFile(QStringLiteral("enable-ra\n"), all, iface);
    Fuzz::require(fromFile.asked, "asked by the file's enable-ra");
    Fuzz::require(fromFile.served == !fromFile.gateway.isEmpty(), "served means a gateway");
    Fuzz::require(!fromFile.served || Ipv6Service::holds(all, iface, fromFile.gateway), "a gateway it holds");

    // The same addresses as a device's neighbour entries.
    std::vector<Ipv6State::Neighbour> neighbours;
    // All entries share the MAC asked for below, and the input's flags, cut to 16 bits, become the
    // third field.
    for (const Ipv6State::Address &address : all)
        neighbours.push_back({address.address, QStringLiteral("02:aa:00:00:00:07"), quint16(address.flags)});
    const QStringList shown = Devices::ipv6Of(QStringLiteral("02:aa:00:00:00:07"), neighbours);
    Fuzz::require(shown.size() <= Devices::maxIpv6PerClient, "bounded");
    QStringList once = shown;
    // removeDuplicates() edits the list and returns how many it took out, so it works on a copy.
    Fuzz::require(once.removeDuplicates() == 0, "each once");
    for (const QString &address : shown) {
        unsigned char bytes[16];
        Fuzz::require(isAddress(address, bytes), "an address");
        // The bytes are set here, since a failed check above traps. The mask keeps the top two
        // bits, covering fe80::/10: febf:: gives 0x80 and is refused, fec0:: gives 0xc0 and
        // passes.
        Fuzz::require(bytes[0] != 0xff && !(bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80),
                      "neither link-local nor multicast");
    }
    return 0;
}
