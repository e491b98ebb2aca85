#pragma once

// Real daemons and network parts for sandboxed tests. Only ever used inside
// the host sandbox, where /etc, /run, /var and the network are private.

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>

namespace HostFixture {

// Runs a bash script to its end; true when it exits 0. Its output is shown.
inline bool sh(const QString &script)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Makes `path` (a folder or a file) read-only in place with a bind mount, so
// that even the superuser cannot write there; `umount PATH` undoes it.
inline bool bindReadOnly(const QString &path)
{
    return sh(QStringLiteral("mount --bind '%1' '%1' && mount -o remount,bind,ro '%1'").arg(path));
}

// Output of a bash script, trimmed.
inline QString output(const QString &script)
{
    QProcess process;
    process.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(content) == content.size();
}

// Waits until `condition` holds or `ms` have passed.
template <typename Condition>
bool waitFor(Condition condition, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

inline bool processAlive(const QString &pidFile)
{
    QFile file(pidFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pid = file.readAll().trimmed();
    return !pid.isEmpty() && QFile::exists(QStringLiteral("/proc/%1/status").arg(QString::fromLatin1(pid)));
}

// wlan0 with the access point's address, and its peer in the client
// namespace. IPv6 is off on both, so nothing but the test's own traffic
// crosses the pair.
inline bool bringUpWireless()
{
    return sh(
        QStringLiteral("set -e\n"
                       "sysctl -qw net.ipv6.conf.wlan0.disable_ipv6=1\n"
                       "ip addr flush dev wlan0\n"
                       "ip addr add 192.168.112.1/24 dev wlan0\n"
                       "ip link set wlan0 up\n"
                       "ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" sysctl -qw net.ipv6.conf.wlan0c.disable_ipv6=1\n"
                       "ip -n \"$AERISO_SANDBOX_CLIENT_NS\" link set wlan0c up\n"));
}

// dnsmasq through its real service script, serving DHCP on wlan0. It offers
// an address at once, as with the program's own files, rather than pinging it
// first and waiting three seconds for an answer that never comes.
inline bool startDnsmasq()
{
    if (!writeFile(QStringLiteral("/etc/dnsmasq.conf"), "interface=wlan0\n"
                                                        "bind-interfaces\n"
                                                        "port=0\n"
                                                        "no-ping\n"
                                                        "dhcp-range=192.168.112.2,192.168.112.225,1h\n"))
        return false;
    QFile::remove(QStringLiteral("/var/lib/misc/dnsmasq.leases"));
    return sh(QStringLiteral("/etc/init.d/dnsmasq start >/dev/null"))
        && waitFor([] { return processAlive(QStringLiteral("/var/run/dnsmasq/dnsmasq.pid")); });
}

inline bool stopDnsmasq()
{
    return sh(QStringLiteral("/etc/init.d/dnsmasq stop >/dev/null; rm -f /var/run/dnsmasq/dnsmasq.pid"));
}

// hostapd through its real service script. The simulated interface has no
// radio, so the daemon drives it as a wired port: a real hostapd process
// with a real pid file all the same.
inline bool startHostapd()
{
    if (!writeFile(QStringLiteral("/etc/hostapd/hostapd.conf"), "interface=wlan0\ndriver=wired\n"))
        return false;
    return sh(QStringLiteral("sed -i 's|^DAEMON_CONF=.*|DAEMON_CONF=/etc/hostapd/hostapd.conf|' /etc/init.d/hostapd && "
                             "/etc/init.d/hostapd start >/dev/null"))
        && waitFor([] { return processAlive(QStringLiteral("/var/run/hostapd.pid")); });
}

inline bool stopHostapd()
{
    return sh(QStringLiteral("/etc/init.d/hostapd stop >/dev/null; rm -f /var/run/hostapd.pid"));
}

inline bool setForwarding(bool on)
{
    return sh(QStringLiteral("sysctl -qw net.ipv4.ip_forward=%1").arg(on ? 1 : 0));
}

// The four parts the program checks, up: wlan0 with its address, dnsmasq and
// hostapd through their service scripts, forwarding on. The clients list
// shows leases only then. dnsmasq starts on an empty lease file.
inline bool accessPointUp()
{
    return bringUpWireless() && startDnsmasq() && startHostapd() && setForwarding(true);
}

inline bool accessPointDown()
{
    const bool hostapd = stopHostapd();
    const bool dnsmasq = stopDnsmasq();
    return setForwarding(false) && hostapd && dnsmasq;
}

} // namespace HostFixture
