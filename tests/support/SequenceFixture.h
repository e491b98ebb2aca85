#pragma once

// Host state around the access point's sequences, inside the sandbox: the
// daemons' configuration, their service scripts (the real ones or recording
// stand-ins), the NAT table, the forwarding switch and the wireless interface.

#include "support/HostFixture.h"
#include "support/SandboxRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

namespace SequenceFixture {

inline const QString savedScripts = QStringLiteral("/tmp/aeriso-real-init");
inline const QString records = QStringLiteral("/tmp/aeriso-records");

// Whether the sandbox plays a host run by systemd (tools/aeriso-sandbox
// --systemd): the service scripts then hand start and stop to its systemctl.
inline bool systemdMode()
{
    return qgetenv("AERISO_SANDBOX_SYSTEMD") == "1";
}

// A copy of the host's real service scripts, taken once before any stand-in
// replaces them, and of the dnsmasq file the package installed (what the
// sandbox starts with).
inline bool saveRealScripts()
{
    return HostFixture::sh(QStringLiteral("mkdir -p %1 && cp -p /etc/init.d/dnsmasq /etc/init.d/hostapd %1/ && "
                                          "{ [ ! -f /etc/dnsmasq.conf ] || [ -f %1/dnsmasq.conf.package ] || "
                                          "cp -p /etc/dnsmasq.conf %1/dnsmasq.conf.package; }")
                               .arg(savedScripts));
}

// The symbolic link by which systemd keeps a unit masked.
inline QString unitLink(const QString &unit)
{
    return QStringLiteral("/etc/systemd/system/") + unit;
}

// Whether `unit` is masked as systemd keeps it: its link to /dev/null.
inline bool unitMasked(const QString &unit)
{
    const QFileInfo link(unitLink(unit));
    return link.isSymLink() && link.symLinkTarget() == QLatin1String("/dev/null");
}

// The calls to systemctl that start, stop or restart a unit, mask or unmask
// it, or ask for its load state the way the program does, in their order;
// what the service scripts ask besides is left out.
inline QStringList unitCalls()
{
    static const QRegularExpression wanted(
        QStringLiteral("^systemctl (--no-pager (start|stop|restart) |(mask|unmask) |show -p LoadState --value )"));
    return SandboxRecord::lines().filter(wanted);
}

// In the systemd mode, the state of a desktop after installation without
// dnsmasq running: both units stopped, hostapd.service masked, nothing
// unmasked on the program's record, an empty journal; the calls to get there
// are not kept in the commands record.
inline bool resetUnits()
{
    if (!systemdMode())
        return true;
    const bool done = HostFixture::sh(QStringLiteral(
        "systemctl stop dnsmasq.service >/dev/null && systemctl stop hostapd.service >/dev/null && "
        "{ [ ! -L /etc/systemd/system/dnsmasq.service ] || systemctl unmask dnsmasq.service >/dev/null; } && "
        "{ [ -L /etc/systemd/system/hostapd.service ] || systemctl mask hostapd.service >/dev/null 2>&1; } && "
        "rm -rf /run/aeriso /var/lib/aeriso && "
        "for f in \"$(dirname \"$AERISO_SANDBOX_RECORD\")\"/units/*.log; do : > \"$f\"; done"));
    SandboxRecord::reset();
    return done;
}

// In the systemd mode, dnsmasq as the package leaves it running from boot:
// started through systemctl on the package's own file. Returns its pid, or 0.
inline qint64 bootDnsmasq()
{
    const bool started = HostFixture::sh(
        QStringLiteral("cp -p %1/dnsmasq.conf.package /etc/dnsmasq.conf && systemctl start dnsmasq.service")
            .arg(savedScripts));
    SandboxRecord::reset();
    if (!started)
        return 0;
    return HostFixture::output(QStringLiteral("cat /run/dnsmasq/dnsmasq.pid")).toLongLong();
}

// Ends the daemons started from their pid files (by id) and waits for them.
inline bool endDaemons()
{
    return HostFixture::sh(QStringLiteral("for f in /run/dnsmasq/dnsmasq.pid /run/hostapd.pid; do\n"
                                          "  if [ -s \"$f\" ]; then p=$(cat \"$f\"); kill \"$p\" 2>/dev/null;\n"
                                          "    for i in $(seq 100); do [ -d /proc/$p ] || break; sleep 0.05; done; fi\n"
                                          "  rm -f \"$f\"\n"
                                          "done\n"));
}

// The configuration both daemons start from: dnsmasq serving DHCP on wlan0
// (offering an address at once, as with the program's own files, rather than
// pinging it first and waiting three seconds for an answer), hostapd driving
// the radio-less wlan0 as a wired port.
inline bool writeWorkingConfigs()
{
    return HostFixture::writeFile(QStringLiteral("/etc/dnsmasq.conf"), "interface=wlan0\n"
                                                                       "bind-interfaces\n"
                                                                       "port=0\n"
                                                                       "no-ping\n"
                                                                       "dhcp-range=192.168.112.2,192.168.112.225,1h\n")
        && HostFixture::writeFile(QStringLiteral("/etc/hostapd/hostapd.conf"), "interface=wlan0\ndriver=wired\n");
}

// Deletes every firewall table of every family, as `nft flush ruleset`
// does (the sandbox has no nft): one NFT_MSG_DELTABLE for the family
// NFPROTO_UNSPEC without a name, in a batch, over netfilter's netlink socket.
inline bool removeAllTables()
{
    return HostFixture::sh(
        QStringLiteral("python3 - <<'EOF'\n"
                       "import socket, struct, sys\n"
                       "NETLINK_NETFILTER, NFNL_SUBSYS_NFTABLES, NFT_MSG_DELTABLE = 12, 10, 2\n"
                       "BATCH_BEGIN, BATCH_END, NLMSG_ERROR = 0x10, 0x11, 2\n"
                       "REQUEST, ACK = 1, 4\n"
                       "def message(kind, flags, seq, resource):\n"
                       "    body = struct.pack('=BBH', 0, 0, socket.htons(resource))\n"
                       "    return struct.pack('=IHHII', 16 + len(body), kind, flags, seq, 0) + body\n"
                       "s = socket.socket(socket.AF_NETLINK, socket.SOCK_RAW, NETLINK_NETFILTER)\n"
                       "s.bind((0, 0))\n"
                       "s.sendto(message(BATCH_BEGIN, REQUEST, 1, NFNL_SUBSYS_NFTABLES)\n"
                       "         + message((NFNL_SUBSYS_NFTABLES << 8) | NFT_MSG_DELTABLE, REQUEST | ACK, 2, 0)\n"
                       "         + message(BATCH_END, REQUEST, 3, NFNL_SUBSYS_NFTABLES), (0, 0))\n"
                       "reply = s.recv(65536)\n"
                       "kind = struct.unpack('=H', reply[4:6])[0]\n"
                       "error = struct.unpack('=i', reply[16:20])[0]\n"
                       "sys.exit(0 if kind == NLMSG_ERROR and error == 0 else 1)\n"
                       "EOF\n"));
}

// Everything back as the sandbox started: real scripts, working configs, no
// daemons, forwarding off, no firewall tables at all (a firewall never used),
// wlan0 down without an address, no stand-ins, no records, no undo record.
// In the systemd mode also the units as after installation (resetUnits).
inline bool reset()
{
    return HostFixture::sh(QStringLiteral("cp -p %1/dnsmasq %1/hostapd /etc/init.d/ && rm -rf %2 && mkdir -p %2")
                               .arg(savedScripts, records))
        && resetUnits() && endDaemons() && writeWorkingConfigs()
        && HostFixture::sh(QStringLiteral("grep -q ' /proc/sys/net/ipv4/ip_forward ' /proc/self/mounts "
                                          "&& umount /proc/sys/net/ipv4/ip_forward; "
                                          "sysctl -qw net.ipv4.ip_forward=0 "
                                          "&& ip addr flush dev wlan0 && ip link set wlan0 down "
                                          "&& rm -rf /run/aeriso /var/lib/aeriso"))
        && removeAllTables();
}

// Replaces a daemon's service script with one that only writes down each
// call: its argument and whether wlan0 was up (1) or down (0) at that moment.
inline bool installRecordingScript(const QString &daemon)
{
    return HostFixture::writeFile(QStringLiteral("/etc/init.d/") + daemon,
                                  QStringLiteral("#!/bin/sh\n"
                                                 "echo \"$1 $(( $(cat /sys/class/net/wlan0/flags) & 1 ))\" >> %1/%2\n"
                                                 "exit 0\n")
                                      .arg(records, daemon)
                                      .toUtf8())
        && QFile::setPermissions(QStringLiteral("/etc/init.d/") + daemon,
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                     | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

// An ifconfig, first on PATH once `records`/bin is put in front of it, that
// takes its time and does nothing: an activation through it finds the
// interface down after the wait for it ("The device is not ready for use!"),
// a failure that lasts long enough to be watched.
inline bool installIdleIfconfig()
{
    const QString folder = records + QStringLiteral("/bin");
    return QDir().mkpath(folder)
        && HostFixture::writeFile(folder + QStringLiteral("/ifconfig"), "#!/bin/sh\nsleep 0.3\nexit 0\n")
        && QFile::setPermissions(folder + QStringLiteral("/ifconfig"),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The calls a recording script received, one "argument up-flag" per call.
inline QStringList recordedScriptCalls(const QString &daemon)
{
    QFile file(records + QLatin1Char('/') + daemon);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Whether the daemon's pid file names a live process of that name.
inline bool daemonRuns(const QString &daemon)
{
    const QString pidFile = daemon == QLatin1String("hostapd") ? QStringLiteral("/run/hostapd.pid")
                                                               : QStringLiteral("/run/dnsmasq/dnsmasq.pid");
    return HostFixture::output(QStringLiteral("p=$(cat %1 2>/dev/null) && cat /proc/$p/comm 2>/dev/null").arg(pidFile))
        == daemon;
}

inline QString forwarding()
{
    return HostFixture::output(QStringLiteral("cat /proc/sys/net/ipv4/ip_forward"));
}

// The masquerading rules of the NAT table, as iptables lists them.
inline QStringList natRules()
{
    return HostFixture::output(QStringLiteral("iptables -t nat -S POSTROUTING | grep -- '^-A' || true"))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline bool wlan0Up()
{
    return HostFixture::output(QStringLiteral("echo $(( $(cat /sys/class/net/wlan0/flags) & 1 ))"))
        == QLatin1String("1");
}

// The undo record's content as the shell reads it, or "missing".
inline QString undoRecord()
{
    return HostFixture::output(QStringLiteral("cat /run/aeriso/undo 2>/dev/null || echo missing"));
}

// What the host's firewall, forwarding switch and wlan0 look like, as the
// tools print them: equal before activation and after deactivation on a host
// left clean. wlan0's line numbers and address lifetimes are left out, they
// tell nothing about the host's set-up.
inline QString hostNetworkState()
{
    return HostFixture::output(QStringLiteral("iptables-save | grep -v '^#'; sysctl net.ipv4.ip_forward; "
                                              "ip addr show wlan0 | sed -e 's/^[0-9]*: //' -e '/valid_lft/d'"));
}

// hostNetworkState() with the firewall's packet counters left out: equal
// before and after a run that passed traffic.
inline QString hostStateWithoutCounters()
{
    return HostFixture::output(
        QStringLiteral("iptables-save | grep -v '^#' | sed -e 's/\\[[0-9]*:[0-9]*\\]$//'; sysctl net.ipv4.ip_forward; "
                       "ip addr show wlan0 | sed -e 's/^[0-9]*: //' -e '/valid_lft/d'"));
}

// Another process that holds the sequences' lock (as another instance in the
// middle of a sequence does) until its standard input is closed.
inline bool holdSequenceLock(QProcess &holder)
{
    if (!HostFixture::sh(QStringLiteral("mkdir -p -m 700 /run/aeriso")))
        return false;
    holder.start(QStringLiteral("flock"), {QStringLiteral("/run/aeriso/sequence.lock"), QStringLiteral("cat")});
    if (!holder.waitForStarted())
        return false;
    return QTest::qWaitFor([] { return HostFixture::sh(QStringLiteral("! flock -n /run/aeriso/sequence.lock true")); },
                           10000);
}

// Lets go of the lock holdSequenceLock() took.
inline bool releaseSequenceLock(QProcess &holder)
{
    holder.closeWriteChannel();
    return holder.waitForFinished(10000);
}

// The hostapd and dnsmasq processes that run, whoever started them.
inline QString daemonProcesses()
{
    return HostFixture::output(QStringLiteral("pgrep -x 'dnsmasq|hostapd' || true"));
}

// wlan0 as on a host where it has been up before (the kernel gives it its
// queue then, for good) and without IPv6, so that only what activation does
// shows in `ip addr show wlan0`; the client's side alike, and up.
inline bool prepareWirelessPair()
{
    return HostFixture::sh(QStringLiteral("set -e\n"
                                          "sysctl -qw net.ipv6.conf.wlan0.disable_ipv6=1\n"
                                          "ip link set wlan0 up\n"
                                          "ip link set wlan0 down\n"
                                          "ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" sysctl -qw "
                                          "net.ipv6.conf.wlan0c.disable_ipv6=1\n"
                                          "ip -n \"$AERISO_SANDBOX_CLIENT_NS\" link set wlan0c up\n"));
}

// A real DHCP client (busybox udhcpc) in the client's namespace asks for a
// lease on wlan0c and gives up after 10 tries; the address it was offered, or
// an empty string. Nothing is set on wlan0c.
inline QString clientLease()
{
    const QString script = records + QStringLiteral("/lease.sh");
    if (!HostFixture::writeFile(script, "#!/bin/sh\n"
                                        "[ \"$1\" = bound ] && echo \"$ip\" > \"$(dirname \"$0\")/ip\"\n"
                                        "exit 0\n")
        || !QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        || !HostFixture::sh(QStringLiteral("ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" busybox udhcpc -i wlan0c -n -q "
                                           "-t 10 -s %1")
                                .arg(script)))
        return {};
    return HostFixture::output(QStringLiteral("cat %1/ip").arg(records));
}

// wlan0's IPv4 addresses with their prefix length.
inline QString wlan0Addresses()
{
    return HostFixture::output(QStringLiteral("ip -4 -o addr show dev wlan0 | awk '{print $4}' | tr '\\n' ' '"));
}

} // namespace SequenceFixture
