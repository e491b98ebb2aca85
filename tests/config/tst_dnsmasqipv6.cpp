// IPv6 for clients in the generated dnsmasq file: with the setting off the
// file is exactly what it always was, with it on it gets the IPv6 lines after
// their comment; the real dnsmasq accepts both, and run on wlan0 with the
// gateway's address it sends router advertisements from which a client in
// the client namespace takes a SLAAC address in the prefix, a default route
// through the access point and the access point as DNS server, by its
// link-local address in the advertisements and by the gateway's address in
// stateless DHCPv6.
// Sandboxed: it writes /etc, /root and /run and changes the interfaces.

#include "support/HostFixture.h"
#include "support/TestFiles.h"

#include "config/GeneratedFiles.h"
#include "config/Masks.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

const QString work = QStringLiteral("/run/aeriso-dnsmasqipv6");
const QString pidFile = QStringLiteral("/run/aeriso-dnsmasqipv6/dnsmasq.pid");
const QString prefix = QStringLiteral("fd3c:29a0:5d60::/64");
const QString python = QStringLiteral("/usr/bin/python3");

// The default mask as the settings below fill it: the file of every version
// before IPv6.
const QString todaysFile = QStringLiteral("#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\n"
                                          "dhcp-range=192.168.112.2,192.168.112.254,1h\n\nbind-dynamic\n"
                                          "except-interface=lo\nno-ping\ndhcp-rapid-commit");
const QString ipv6Lines =
    QStringLiteral("\n# Added by Aeriso: announce the access point's IPv6 network and its DNS server in router "
                   "advertisements; give IPv6 clients addresses in the prefix of the interface's own address (SLAAC) "
                   "and answer stateless DHCPv6.\n"
                   "enable-ra\ndhcp-range=::,constructor:wlan0,ra-stateless,64\n");

// Waits in the client namespace for one router advertisement on wlan0c and
// prints "prefix ADDRESS/LENGTH" for each prefix it announces and "dns
// ADDRESS" for each DNS server (RDNSS), then "end"; "ready" once it listens.
const QString advertisementScript = QStringLiteral(
    "import socket, sys, time\n"
    "s = socket.socket(socket.AF_INET6, socket.SOCK_RAW, socket.IPPROTO_ICMPV6)\n"
    "s.setsockopt(socket.SOL_SOCKET, socket.SO_BINDTODEVICE, b'wlan0c')\n"
    "s.settimeout(0.2)\n"
    "end = time.monotonic() + float(sys.argv[1])\n"
    "print('ready', flush=True)\n"
    "while time.monotonic() < end:\n"
    "    try:\n"
    "        data = s.recv(4096)\n"
    "    except socket.timeout:\n"
    "        continue\n"
    "    if len(data) < 16 or data[0] != 134:\n"
    "        continue\n"
    "    at = 16\n"
    "    while at + 2 <= len(data) and data[at + 1] > 0:\n"
    "        kind, size = data[at], data[at + 1] * 8\n"
    "        body = data[at:at + size]\n"
    "        if kind == 3 and size >= 32:\n"
    "            print('prefix %s/%d' % (socket.inet_ntop(socket.AF_INET6, body[16:32]), body[2]), flush=True)\n"
    "        if kind == 25:\n"
    "            for start in range(8, size, 16):\n"
    "                print('dns %s' % socket.inet_ntop(socket.AF_INET6, body[start:start + 16]), flush=True)\n"
    "        at += size\n"
    "    break\n"
    "print('end', flush=True)\n");

// Asks dnsmasq in the client namespace for the DNS servers over stateless
// DHCPv6 (an Information-request from wlan0c, sent again each second without
// an answer) and prints "dns ADDRESS" for each, then "end". The request goes
// out once wlan0c's link-local address, its source, has passed duplicate
// address detection (polled in the kernel's address list).
const QString informationScript = QStringLiteral(
    "import os, socket, struct, sys, time\n"
    "def source_ready():\n"
    "    for line in open('/proc/net/if_inet6'):\n"
    "        f = line.split()\n"
    "        if len(f) == 6 and f[5] == 'wlan0c' and f[0].startswith('fe80') and not int(f[4], 16) & 0x40:\n"
    "            return True\n"
    "    return False\n"
    "s = socket.socket(socket.AF_INET6, socket.SOCK_DGRAM)\n"
    "s.setsockopt(socket.SOL_SOCKET, socket.SO_BINDTODEVICE, b'wlan0c')\n"
    "s.bind(('::', 546))\n"
    "s.settimeout(1.0)\n"
    "index = socket.if_nametoindex('wlan0c')\n"
    "mac = open('/sys/class/net/wlan0c/address').read().strip().replace(':', '')\n"
    "duid = struct.pack('!HH', 3, 1) + bytes.fromhex(mac)\n"
    "xid = os.urandom(3)\n"
    "ask = bytes([11]) + xid + struct.pack('!HH', 1, len(duid)) + duid + struct.pack('!HHH', 6, 2, 23) + "
    "struct.pack('!HHH', 8, 2, 0)\n"
    "end = time.monotonic() + float(sys.argv[1])\n"
    "while time.monotonic() < end and not source_ready():\n"
    "    time.sleep(0.01)\n"
    "while time.monotonic() < end:\n"
    "    try:\n"
    "        s.sendto(ask, ('ff02::1:2', 547, 0, index))\n"
    "        data = s.recv(4096)\n"
    "    except socket.timeout:\n"
    "        continue\n"
    "    if len(data) < 4 or data[0] != 7 or data[1:4] != xid:\n"
    "        continue\n"
    "    at = 4\n"
    "    while at + 4 <= len(data):\n"
    "        code, size = struct.unpack('!HH', data[at:at + 4])\n"
    "        if code == 23:\n"
    "            for start in range(at + 4, at + 4 + size, 16):\n"
    "                print('dns %s' % socket.inet_ntop(socket.AF_INET6, data[start:start + 16]), flush=True)\n"
    "        at += 4 + size\n"
    "    break\n"
    "print('end', flush=True)\n");

QString clientNs()
{
    return qEnvironmentVariable("AERISO_SANDBOX_CLIENT_NS");
}

void storeSettings(bool ipv6, const QString &storedPrefix)
{
    SettingsStore store;
    store.setValue(Settings::Key::Iface, QStringLiteral("wlan0"));
    store.setValue(Settings::Key::IpClient1, QStringLiteral("192.168.112.2"));
    store.setValue(Settings::Key::IpClient2, QStringLiteral("192.168.112.254"));
    store.setValue(Settings::Key::IpTime, 2);
    store.setValue(Settings::Key::UseOpenDNS, 0);
    store.setValue(Settings::Key::Ipv6, ipv6);
    store.setValue(Settings::Key::Ipv6Prefix, storedPrefix);
}

// Writes the dnsmasq file through the one road, and what dnsmasq --test says of it.
QString writtenAndJudged(QString *said)
{
    QString error;
    if (!GeneratedFiles::write(Masks::Dnsmasq, SettingsStore(), {}, &error))
        return QStringLiteral("not written: ") + error;
    QProcess dnsmasq;
    dnsmasq.setProcessChannelMode(QProcess::MergedChannels);
    dnsmasq.start(QStringLiteral("dnsmasq"),
                  {QStringLiteral("--test"), QStringLiteral("-C"), Masks::targetFile(Masks::Dnsmasq)});
    dnsmasq.waitForFinished(10000);
    *said = QString::fromUtf8(dnsmasq.readAll());
    if (dnsmasq.exitCode() != 0)
        said->prepend(QStringLiteral("refused: "));
    return QString::fromUtf8(TestFiles::contentOf(Masks::targetFile(Masks::Dnsmasq)));
}

} // namespace

class TestDnsmasqIpv6 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("AERISO_SANDBOX"), "runs only inside tools/aeriso-sandbox");
        QVERIFY(!clientNs().isEmpty());
        QVERIFY(QFile::exists(python));
        QVERIFY(HostFixture::sh(QStringLiteral("rm -rf %1 && mkdir -p %1").arg(work)));
    }

    void init()
    {
        QDir(QStringLiteral("/root/.Aeriso")).removeRecursively();
        QFile::remove(Masks::targetFile(Masks::Dnsmasq));
    }

    void cleanupTestCase()
    {
        HostFixture::sh(QStringLiteral("[ -f %1 ] && kill $(cat %1); ip addr flush dev wlan0; "
                                       "ip -n \"$AERISO_SANDBOX_CLIENT_NS\" addr flush dev wlan0c; true")
                            .arg(pidFile));
    }

    void generatedFile_data()
    {
        QTest::addColumn<bool>("ipv6");
        QTest::addColumn<QString>("storedPrefix");
        QTest::addColumn<QString>("expected");
        QTest::newRow("off: as it always was") << false << prefix << todaysFile;
        QTest::newRow("off, no prefix stored") << false << QString() << todaysFile;
        QTest::newRow("on") << true << prefix << todaysFile + ipv6Lines;
        // The file names no prefix: the interface's address gives it.
        QTest::newRow("on, another prefix: the same file") << true << "2001:db8:7:1::/64" << todaysFile + ipv6Lines;
        // Nothing to announce: no IPv6 at all, as the activation does.
        QTest::newRow("on, a prefix that is none: off") << true << "fe80::/64" << todaysFile;
    }
    void generatedFile()
    {
        QFETCH(bool, ipv6);
        QFETCH(QString, storedPrefix);
        QFETCH(QString, expected);
        storeSettings(ipv6, storedPrefix);
        QString said;
        QCOMPARE(writtenAndJudged(&said), expected);
        QVERIFY2(said.contains(QLatin1String("syntax check OK")) && !said.startsWith(QLatin1String("refused")),
                 qPrintable(said));
    }

    // The real dnsmasq on the file: router advertisements with the prefix
    // and the gateway as DNS server; the client takes an address in the
    // prefix and its default route through the access point.
    void clientTakesAnAddressFromTheAdvertisements()
    {
        storeSettings(true, prefix);
        QString said;
        QCOMPARE(writtenAndJudged(&said), todaysFile + ipv6Lines);
        QVERIFY(HostFixture::bringUpWireless());
        // The gateway's address, as the activation gives it; IPv6 on in the
        // client, which takes advertisements as a phone does.
        QVERIFY(HostFixture::sh(QStringLiteral(
            "set -e\n"
            "sysctl -qw net.ipv6.conf.wlan0.disable_ipv6=0\n"
            "ip -6 addr add fd3c:29a0:5d60::1/64 dev wlan0 nodad\n"
            "ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" sysctl -qw net.ipv6.conf.wlan0c.accept_ra=1\n"
            "ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" sysctl -qw net.ipv6.conf.wlan0c.disable_ipv6=0\n")));
        QProcess advertisement;
        advertisement.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), clientNs(), python,
                                                   QStringLiteral("-c"), advertisementScript, QStringLiteral("20")});
        QVERIFY(advertisement.waitForStarted(10000) && advertisement.waitForReadyRead(10000));
        QCOMPARE(advertisement.readLine().trimmed(), QByteArray("ready"));

        QVERIFY(HostFixture::sh(QStringLiteral("dnsmasq -C %1 --pid-file=%2 --leasefile-ro")
                                    .arg(Masks::targetFile(Masks::Dnsmasq), pidFile)));
        QVERIFY(HostFixture::waitFor([] { return HostFixture::processAlive(pidFile); }));
        // Joining a network: the client solicits an advertisement.
        QVERIFY(HostFixture::sh(QStringLiteral(
            "ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" sysctl -qw net.ipv6.conf.wlan0c.disable_ipv6=1 && "
            "ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" sysctl -qw net.ipv6.conf.wlan0c.disable_ipv6=0")));

        QVERIFY(advertisement.waitForFinished(25000));
        const QByteArray seen = advertisement.readAllStandardOutput();
        QVERIFY2(seen.contains("prefix fd3c:29a0:5d60::/64\n"), seen.constData());
        // dnsmasq names itself as DNS server by its link-local address.
        const QString linkLocal = HostFixture::output(
            QStringLiteral("ip -6 -o addr show dev wlan0 scope link | awk '{print $4}' | cut -d/ -f1"));
        QVERIFY(linkLocal.startsWith(QLatin1String("fe80::")));
        QVERIFY2(seen.contains("dns " + linkLocal.toLatin1() + "\n"), seen.constData());

        const QString address = QStringLiteral("ip -n \"$AERISO_SANDBOX_CLIENT_NS\" -6 -o addr show dev wlan0c scope "
                                               "global | awk '{print $4}'");
        QVERIFY2(HostFixture::waitFor(
                     [&] { return HostFixture::output(address).startsWith(QLatin1String("fd3c:29a0:5d60:0:")); }),
                 qPrintable(HostFixture::output(address)));
        QVERIFY(HostFixture::output(address).endsWith(QLatin1String("/64")));
        const QString route = QStringLiteral("ip -n \"$AERISO_SANDBOX_CLIENT_NS\" -6 route show default");
        QVERIFY2(HostFixture::waitFor([&] {
                     const QString text = HostFixture::output(route);
                     return text.startsWith(QLatin1String("default via fe80::"))
                         && text.contains(QLatin1String("dev wlan0c"));
                 }),
                 qPrintable(HostFixture::output(route)));

        // Stateless DHCPv6 names the gateway's address.
        QProcess information;
        information.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), clientNs(), python,
                                                 QStringLiteral("-c"), informationScript, QStringLiteral("20")});
        QVERIFY(information.waitForFinished(25000));
        const QByteArray answer = information.readAllStandardOutput();
        QVERIFY2(answer == "dns fd3c:29a0:5d60::1\nend\n", (answer + information.readAllStandardError()).constData());
    }
};

QTEST_GUILESS_MAIN(TestDnsmasqIpv6)
#include "tst_dnsmasqipv6.moc"
