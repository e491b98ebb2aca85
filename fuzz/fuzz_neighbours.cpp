// The kernel's IPv4 neighbour table as /proc/net/arp writes it, one header
// line and then "IP address  HW type  Flags  HW address  Mask  Device"; and
// a lease's address read as a link address.

#include "FuzzCheck.h"

#include "config/HostapdFile.h"
#include "monitor/Devices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = Fuzz::bytes(data, size);
    const std::vector<Devices::Neighbour> neighbours = Devices::parseNeighbours(text);
    // Never more entries than lines after the header.
    Fuzz::require(qsizetype(neighbours.size()) <= qMax<qsizetype>(0, text.count('\n')), "one entry a line at most");
    for (const Devices::Neighbour &neighbour : neighbours) {
        Fuzz::require(HostapdFile::macAddress(neighbour.mac) == neighbour.mac, "an entry's address is a MAC address");
        Fuzz::require(neighbour.mac != QLatin1String("00:00:00:00:00:00"), "no entry of an unknown address");
        Fuzz::require(!neighbour.ip.isEmpty() && !neighbour.ip.contains(QLatin1Char(' ')), "one word of IP address");
        Fuzz::require(!neighbour.iface.isEmpty() && !neighbour.iface.contains(QLatin1Char(' ')),
                      "one word of interface");
    }

    const QString lease = QString::fromUtf8(text.left(64));
    const QString address = Devices::leaseAddress(lease);
    Fuzz::require(address.isEmpty() || HostapdFile::macAddress(address) == address, "a lease's address or nothing");
    Fuzz::require(address.isEmpty() || lease.endsWith(address, Qt::CaseInsensitive), "the address ends the text");

    // The device of a lease on that table is one of its entries, or none.
    Leases::Lease one;
    one.mac = lease;
    one.ip = neighbours.empty() ? QString() : neighbours.front().ip;
    const Devices::Device device =
        Devices::deviceOf(one, neighbours.empty() ? QString() : neighbours.front().iface, neighbours, std::nullopt);
    Fuzz::require((device.found == Devices::Device::Found::None) == device.mac.isEmpty(), "found means an address");
    Fuzz::require(device.found != Devices::Device::Found::Station, "no station without hostapd's list");
    return 0;
}
