#pragma once

// A small DHCP client of the benchmarks' own, to time a client's first OFFER.
// busybox udhcpc and dhclient count their waits in whole seconds; this one
// sends a DISCOVER every few tens of milliseconds and notes when the first
// OFFER for it came, on the monotonic clock (CLOCK_MONOTONIC is one clock for
// every network namespace, so the time compares with a press of a button in
// the benchmark's own).
//
// Its socket lives in the sandbox's client namespace (the far end of wlan0):
// a thread of its own enters the namespace, makes the socket there and ends,
// and a socket stays in the namespace it was made in. It is a plain UDP
// socket on port 68, tied to the client's interface. The DISCOVER asks for a
// broadcast answer, since a client without an address cannot take a unicast
// OFFER; and dnsmasq chooses an address per hardware address (chaddr), so a
// DISCOVER with another MAC address is another, new client. It never sends
// the rapid-commit option: the answer is always an OFFER.

#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

namespace Bench {

inline int64_t monotonicNs()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

class DhcpProbe
{
public:
    using Mac = std::array<uint8_t, 6>;

    struct Result {
        int64_t firstDiscoverNs = -1; // the first DISCOVER sent (monotonic clock)
        int64_t offerNs = -1;         // the first OFFER for it received, -1 when none came
        int discovers = 0;            // DISCOVERs sent
    };

    DhcpProbe() = default;
    DhcpProbe(const DhcpProbe &) = delete;
    DhcpProbe &operator=(const DhcpProbe &) = delete;
    ~DhcpProbe()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Makes the socket in the network namespace /run/netns/<ns>, on
    // `interface` port 68. False, with the reason in `error`, if it cannot.
    bool open(const std::string &ns, const std::string &interface, std::string *error)
    {
        std::thread maker([&] {
            const int target = ::open(("/run/netns/" + ns).c_str(), O_RDONLY | O_CLOEXEC);
            if (target < 0 || setns(target, CLONE_NEWNET) != 0) {
                *error = "cannot enter the network namespace " + ns + ": " + std::strerror(errno);
                if (target >= 0)
                    ::close(target);
                return;
            }
            ::close(target);
            m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            const int on = 1;
            sockaddr_in any = {};
            any.sin_family = AF_INET;
            any.sin_port = htons(68);
            any.sin_addr.s_addr = htonl(INADDR_ANY);
            if (m_fd < 0 || setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
                || setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0
                || setsockopt(m_fd, SOL_SOCKET, SO_BINDTODEVICE, interface.c_str(), socklen_t(interface.size())) != 0
                || bind(m_fd, reinterpret_cast<const sockaddr *>(&any), sizeof any) != 0) {
                *error = "cannot open a DHCP client socket on " + interface + ": " + std::strerror(errno);
                if (m_fd >= 0)
                    ::close(m_fd);
                m_fd = -1;
            }
        });
        maker.join();
        return m_fd >= 0;
    }

    // Sends a DISCOVER for `mac` with transaction id `xid` every `intervalMs`
    // until an OFFER for it comes or the monotonic clock reaches `deadlineNs`.
    // `sent`, when given, counts the DISCOVERs as they go out (for a caller
    // on another thread). Answers to other clients are passed over.
    Result discover(const Mac &mac, uint32_t xid, int intervalMs, int64_t deadlineNs,
                    std::atomic<int> *sent = nullptr) const
    {
        Result result;
        const std::array<uint8_t, 300> request = discoverPacket(mac, xid);
        sockaddr_in server = {};
        server.sin_family = AF_INET;
        server.sin_port = htons(67);
        server.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        int64_t nextSend = monotonicNs();
        while (true) {
            int64_t now = monotonicNs();
            if (now >= deadlineNs)
                return result;
            if (now >= nextSend) {
                // While the access point is down wlan0c has no carrier and
                // the packet is dropped: the cadence goes on all the same.
                sendto(m_fd, request.data(), request.size(), 0, reinterpret_cast<const sockaddr *>(&server),
                       sizeof server);
                if (result.firstDiscoverNs < 0)
                    result.firstDiscoverNs = now;
                ++result.discovers;
                if (sent)
                    sent->store(result.discovers);
                nextSend += int64_t(intervalMs) * 1000000;
                if (nextSend <= now) // late by a whole interval: no burst to catch up
                    nextSend = now + int64_t(intervalMs) * 1000000;
            }
            const int64_t waitNs = std::max<int64_t>(0, std::min(nextSend, deadlineNs) - monotonicNs());
            const timespec wait = {time_t(waitNs / 1000000000), long(waitNs % 1000000000)};
            pollfd readable = {m_fd, POLLIN, 0};
            if (ppoll(&readable, 1, &wait, nullptr) <= 0)
                continue;
            std::array<uint8_t, 1500> answer;
            ssize_t size;
            while ((size = recv(m_fd, answer.data(), answer.size(), 0)) > 0) {
                if (isOffer(answer.data(), size_t(size), mac, xid)) {
                    result.offerNs = monotonicNs();
                    return result;
                }
            }
        }
    }

private:
    int m_fd = -1;

    static constexpr uint8_t cookie[4] = {99, 130, 83, 99};

    // BOOTREQUEST over Ethernet with the broadcast flag, the magic cookie and
    // the one option "DHCP message type: DISCOVER", padded to BOOTP's 300 bytes.
    static std::array<uint8_t, 300> discoverPacket(const Mac &mac, uint32_t xid)
    {
        std::array<uint8_t, 300> packet = {};
        packet[0] = 1; // op: BOOTREQUEST
        packet[1] = 1; // htype: Ethernet
        packet[2] = 6; // hlen
        for (int i = 0; i < 4; ++i)
            packet[4 + i] = uint8_t(xid >> (24 - 8 * i));
        packet[10] = 0x80; // flags: broadcast
        std::memcpy(&packet[28], mac.data(), mac.size());
        std::memcpy(&packet[236], cookie, sizeof cookie);
        packet[240] = 53; // DHCP message type
        packet[241] = 1;
        packet[242] = 1;   // DISCOVER
        packet[243] = 255; // end
        return packet;
    }

    // A BOOTREPLY to `xid` for `mac` whose message type is OFFER.
    static bool isOffer(const uint8_t *packet, size_t size, const Mac &mac, uint32_t xid)
    {
        if (size < 240 || packet[0] != 2 || std::memcmp(&packet[28], mac.data(), mac.size()) != 0
            || std::memcmp(&packet[236], cookie, sizeof cookie) != 0)
            return false;
        const uint32_t answered =
            uint32_t(packet[4]) << 24 | uint32_t(packet[5]) << 16 | uint32_t(packet[6]) << 8 | packet[7];
        if (answered != xid)
            return false;
        for (size_t at = 240; at < size;) {
            const uint8_t code = packet[at];
            if (code == 255)
                break;
            if (code == 0) {
                ++at;
                continue;
            }
            if (at + 1 >= size || at + 2 + packet[at + 1] > size)
                break;
            if (code == 53 && packet[at + 1] == 1)
                return packet[at + 2] == 2; // OFFER
            at += 2 + packet[at + 1];
        }
        return false;
    }
};

} // namespace Bench
