#pragma once

// Real stations for hostapd in the sandbox. The simulated link has no radio,
// so hostapd drives wlan0 with its "wired" driver; with IEEE 802.1X on, that
// driver takes every client that sends an EAPOL-Start frame as a station, and
// its control interface lists it as it would list a Wi-Fi station. Only ever
// used inside the host sandbox.

#include "support/HostFixture.h"

#include <QString>

namespace WiredStations {

inline const QString work = QStringLiteral("/tmp/aeriso-stations");
// Where hostapd's service writes it: the program sees the daemon running.
inline const QString pidFile = QStringLiteral("/var/run/hostapd.pid");
inline const QString controlFolder = QStringLiteral("/run/hostapd");

// hostapd's file for wlan0 with its control interface in /run/hostapd and
// 802.1X with its own EAP server (one user, never used).
inline const QByteArray config = "interface=wlan0\n"
                                 "driver=wired\n"
                                 "ctrl_interface=/run/hostapd\n"
                                 "ieee8021x=1\n"
                                 "eap_server=1\n"
                                 "eap_user_file=/tmp/aeriso-stations/eap_users\n";

// Starts hostapd on `configPath` (written with `config` first) in the
// background; true once its control socket is there.
inline bool startHostapd(const QString &configPath)
{
    if (!HostFixture::sh(
            QStringLiteral("mkdir -p %1 && printf '\"someone\" MD5 \"password\"\\n' > %1/eap_users").arg(work))
        || !HostFixture::writeFile(configPath, config))
        return false;
    return HostFixture::sh(
               QStringLiteral("ip link set wlan0 up && hostapd -B -P %1 %2 >/dev/null").arg(pidFile, configPath))
        && HostFixture::waitFor([] { return QFile::exists(QStringLiteral("/run/hostapd/wlan0")); });
}

inline bool stopHostapd()
{
    // Gone only once the process is: it removes its pid file as it ends.
    return HostFixture::sh(
        QStringLiteral("pid=$(cat %1 2>/dev/null); [ -n \"$pid\" ] && kill $pid; "
                       "for i in $(seq 50); do "
                       "[ -e /run/hostapd/wlan0 ] || { [ -n \"$pid\" ] && kill -0 $pid 2>/dev/null; } "
                       "|| { rm -f %1; exit 0; }; sleep 0.1; done; exit 1")
            .arg(pidFile));
}

// A client device `device` with address `mac` in the client namespace, on
// the far end of wlan0 (a macvlan of wlan0c), up.
inline bool addClient(const QString &device, const QString &mac)
{
    return HostFixture::sh(QStringLiteral("ip -n \"$AERISO_SANDBOX_CLIENT_NS\" link set wlan0c up && "
                                          "ip -n \"$AERISO_SANDBOX_CLIENT_NS\" link add link wlan0c name %1 "
                                          "address %2 type macvlan mode bridge && "
                                          "ip -n \"$AERISO_SANDBOX_CLIENT_NS\" link set %1 up")
                               .arg(device, mac));
}

inline void removeClient(const QString &device)
{
    HostFixture::sh(QStringLiteral("ip -n \"$AERISO_SANDBOX_CLIENT_NS\" link del %1").arg(device));
}

// A DHCP client on `device` in the client namespace whose request names
// `chaddr` as its hardware address instead of the device's own (see
// chaddr_client.py); the address the server acknowledged, or an empty text.
inline QString leaseWithChaddr(const QString &device, const QString &chaddr)
{
    return HostFixture::output(
        QStringLiteral("ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" python3 %1/tests/support/chaddr_client.py %2 %3")
            .arg(QStringLiteral(AERISO_SOURCE_DIR), device, chaddr));
}

// `device` takes the address `ip` (in wlan0's /24) and talks to the access
// point from it: the access point's neighbour table then holds the device's
// own address for `ip`. True once it does.
inline bool useAddress(const QString &device, const QString &ip, const QString &deviceMac)
{
    if (!HostFixture::sh(
            QStringLiteral("ip -n \"$AERISO_SANDBOX_CLIENT_NS\" addr replace %1/24 dev %2").arg(ip, device)))
        return false;
    return HostFixture::waitFor(
        [&] {
            HostFixture::sh(
                QStringLiteral("ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" busybox ping -c1 -W1 192.168.112.1 "
                               ">/dev/null"));
            return HostFixture::sh(QStringLiteral("grep -q '^%1 .* %2 .* wlan0$' /proc/net/arp").arg(ip, deviceMac));
        },
        10000);
}

// What hostapd's command line tool prints for `words` on wlan0's control
// socket, one line each, sorted.
inline QStringList cli(const QString &words)
{
    QStringList list = HostFixture::output(QStringLiteral("hostapd_cli -p %1 -i wlan0 %2").arg(controlFolder, words))
                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    list.sort();
    return list;
}

// The addresses on the running hostapd's deny list.
inline QStringList denied()
{
    QStringList macs;
    for (const QString &line : cli(QStringLiteral("deny_acl SHOW")))
        macs.append(line.section(QLatin1Char(' '), 0, 0));
    return macs;
}

// Sends one EAPOL-Start frame from `device` in the client namespace to the
// 802.1X group address.
inline bool sendEapolStart(const QString &device)
{
    return HostFixture::sh(
        QStringLiteral("ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" python3 -c '\n"
                       "import socket, sys\n"
                       "s = socket.socket(socket.AF_PACKET, socket.SOCK_RAW)\n"
                       "s.bind((sys.argv[1], 0))\n"
                       "own = open(\"/sys/class/net/\" + sys.argv[1] + \"/address\").read().strip()\n"
                       "s.send(bytes.fromhex(\"0180c2000003\" + own.replace(\":\", \"\") + \"888e\" + \"01010000\"))\n"
                       "' %1")
            .arg(device));
}

} // namespace WiredStations
