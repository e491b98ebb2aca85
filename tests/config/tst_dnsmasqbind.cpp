// The generated dnsmasq file run by the real dnsmasq on a host where a local
// resolver holds port 53 on 127.0.0.53 (UDP and TCP), as systemd-resolved's
// stub does on Ubuntu desktops: dnsmasq comes up, real DHCP clients in the
// client namespace take leases (busybox udhcpc without rapid commit, dhcpcd
// with it), and a DNS question from a client is answered through an upstream
// server in the uplink namespace. The time from a client's first DISCOVER to
// the answer is printed, not judged. Sandboxed: it writes /etc, /root and /run
// and changes the interfaces.

#include "support/HostFixture.h"
#include "support/PortHolder.h"

#include "config/Masks.h"
#include "host/Daemons.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

const QString python = QStringLiteral("/usr/bin/python3");
const QString work = QStringLiteral("/run/aeriso-dnsmasqbind");
const QString upstreamPid = QStringLiteral("/run/aeriso-dnsmasqbind/upstream.pid");

// Watches an interface for DHCP messages and prints each as "<seconds>
// <type>[ rapid-commit]" (a monotonic clock); "ready" once it listens. Ends
// at the first ACK, or after the seconds given.
const QString snifferScript = QStringLiteral(
    "import socket, struct, sys, time\n"
    "s = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(3))\n"
    "s.bind((sys.argv[1], 0))\n"
    "s.settimeout(0.2)\n"
    "end = time.monotonic() + float(sys.argv[2])\n"
    "names = {1: 'DISCOVER', 2: 'OFFER', 3: 'REQUEST', 4: 'DECLINE', 5: 'ACK', 6: 'NAK', 7: 'RELEASE'}\n"
    "print('ready', flush=True)\n"
    "while time.monotonic() < end:\n"
    "    try:\n"
    "        frame = s.recv(4096)\n"
    "    except socket.timeout:\n"
    "        continue\n"
    "    seen = time.monotonic()\n"
    "    if len(frame) < 42 or frame[12:14] != b'\\x08\\x00' or frame[23] != 17:\n"
    "        continue\n"
    "    ip = (frame[14] & 15) * 4\n"
    "    ports = struct.unpack('!HH', frame[14 + ip:18 + ip])\n"
    "    if set(ports) != {67, 68}:\n"
    "        continue\n"
    "    dhcp = frame[22 + ip:]\n"
    "    if len(dhcp) < 240 or dhcp[236:240] != b'\\x63\\x82\\x53\\x63':\n"
    "        continue\n"
    "    at, kind, rapid = 240, None, False\n"
    "    while at + 1 < len(dhcp) and dhcp[at] != 255:\n"
    "        if dhcp[at] == 0:\n"
    "            at += 1\n"
    "            continue\n"
    "        if dhcp[at] == 53:\n"
    "            kind = dhcp[at + 2]\n"
    "        if dhcp[at] == 80:\n"
    "            rapid = True\n"
    "        at += 2 + dhcp[at + 1]\n"
    "    print('%.6f %s%s' % (seen, names.get(kind, kind), ' rapid-commit' if rapid else ''), flush=True)\n"
    "    if kind == 5:\n"
    "        break\n");

struct Message {
    double seconds;
    QString kind;
};

// The DHCP messages a client exchanged, as the sniffer saw them on the
// client's interface.
class Exchange
{
public:
    bool start()
    {
        m_sniffer.start(QStringLiteral("ip"),
                        {QStringLiteral("netns"), QStringLiteral("exec"), clientNs(), python, QStringLiteral("-c"),
                         snifferScript, QStringLiteral("wlan0c"), QStringLiteral("30")});
        return m_sniffer.waitForStarted(10000) && m_sniffer.waitForReadyRead(10000)
            && m_sniffer.readLine().startsWith("ready");
    }
    QList<Message> messages()
    {
        m_sniffer.waitForFinished(30000);
        QList<Message> seen;
        for (const QByteArray &line : m_sniffer.readAllStandardOutput().split('\n')) {
            const qsizetype blank = line.indexOf(' ');
            if (blank > 0)
                seen.append({line.left(blank).toDouble(), QString::fromUtf8(line.mid(blank + 1).trimmed())});
        }
        return seen;
    }
    ~Exchange()
    {
        m_sniffer.kill();
        m_sniffer.waitForFinished(5000);
    }
    static QString clientNs() { return qEnvironmentVariable("AERISO_SANDBOX_CLIENT_NS"); }

private:
    QProcess m_sniffer;
};

QStringList kinds(const QList<Message> &messages)
{
    QStringList list;
    for (const Message &message : messages)
        list.append(message.kind);
    return list;
}

double milliseconds(const Message &from, const Message &to)
{
    return (to.seconds - from.seconds) * 1000.0;
}

QString clientAddress()
{
    return HostFixture::output(
        QStringLiteral("ip -n %1 -4 -o addr show dev wlan0c | awk '{print $4}'").arg(Exchange::clientNs()));
}

} // namespace

class TestDnsmasqBind : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void stubKeepsAWildcardDnsmasqOut();
    void generatedFileComesUp();
    void leaseWithoutRapidCommit();
    void leaseWithRapidCommit();
    void clientsQuestionIsAnswered();

private:
    PortHolder m_stub;
};

void TestDnsmasqBind::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("AERISO_SANDBOX"), "runs only inside tools/aeriso-sandbox");
    QVERIFY(!Exchange::clientNs().isEmpty());
    QVERIFY(QFile::exists(python));
    QVERIFY2(QFile::exists(QStringLiteral("/usr/sbin/dhcpcd")), "dhcpcd (Debian package dhcpcd-base) is missing");
    QVERIFY(HostFixture::sh(QStringLiteral("rm -rf %1 && mkdir -p %1").arg(work)));
    QVERIFY(HostFixture::bringUpWireless());
    QVERIFY(HostFixture::sh(QStringLiteral("ip -n %1 addr flush dev wlan0c").arg(Exchange::clientNs())));

    // The local resolver's stub.
    QVERIFY(m_stub.startResolverStub());

    // The upstream DNS server, in the uplink namespace: it knows example.test.
    QVERIFY(HostFixture::sh(
        QStringLiteral("ip netns exec \"$AERISO_SANDBOX_UPLINK_NS\" dnsmasq --conf-file=/dev/null --no-resolv "
                       "--no-hosts --bind-interfaces --except-interface=lo --listen-address=198.18.0.2 "
                       "--address=/example.test/198.18.0.77 --pid-file=%1")
            .arg(upstreamPid)));
    QVERIFY(HostFixture::waitFor([] { return HostFixture::processAlive(upstreamPid); }));
    // The host's resolver list names it, as it would name the network's.
    QVERIFY(
        HostFixture::sh(QStringLiteral("rm -f /etc/resolv.conf && echo 'nameserver 198.18.0.2' > /etc/resolv.conf")));

    // The generated file, from the default masks and default settings.
    QDir(QStringLiteral("/root/.Aeriso")).removeRecursively();
    QFile::remove(QStringLiteral("/var/lib/misc/dnsmasq.leases"));
    QString error;
    QVERIFY2(Masks::writeConfig(Masks::Dnsmasq, Daemons::Dnsmasq::configFile, CreateConfig(Masks::Dnsmasq), &error),
             qPrintable(error));
}

void TestDnsmasqBind::cleanupTestCase()
{
    HostFixture::stopDnsmasq();
    HostFixture::sh(QStringLiteral("[ -f %1 ] && kill $(cat %1); ip -n \"$AERISO_SANDBOX_CLIENT_NS\" addr flush dev "
                                   "wlan0c; ip addr flush dev wlan0")
                        .arg(upstreamPid));
    m_stub.stop();
}

void TestDnsmasqBind::stubKeepsAWildcardDnsmasqOut()
{
    // The stub is a real obstacle: dnsmasq on a file without a bind option
    // (the earlier default mask's) cannot take port 53 beside it.
    const QString file = work + QStringLiteral("/wildcard.conf");
    QVERIFY(HostFixture::writeFile(file, "interface=wlan0\ndhcp-range=192.168.112.2,192.168.112.225,1h\n"));
    QProcess dnsmasq;
    dnsmasq.setProcessChannelMode(QProcess::MergedChannels);
    dnsmasq.start(QStringLiteral("dnsmasq"), {QStringLiteral("-k"), QStringLiteral("-C"), file,
                                              QStringLiteral("--pid-file=") + work + QStringLiteral("/wildcard.pid"),
                                              QStringLiteral("--leasefile-ro")});
    QVERIFY(dnsmasq.waitForFinished(10000));
    const QString said = QString::fromUtf8(dnsmasq.readAll());
    QVERIFY2(dnsmasq.exitCode() != 0, qPrintable(said));
    QVERIFY2(said.contains(QLatin1String("failed to create listening socket for port 53: Address already in use")),
             qPrintable(said));
}

void TestDnsmasqBind::generatedFileComesUp()
{
    // What the program wrote: the default mask's bind and answer lines.
    const QString text = HostFixture::output(QStringLiteral("cat /etc/dnsmasq.conf"));
    QVERIFY2(text.startsWith(QStringLiteral("#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\n"
                                            "dhcp-range=192.168.112.2,192.168.112.225,1h\n")),
             qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("\nbind-dynamic\nexcept-interface=lo\nno-ping\ndhcp-rapid-commit")),
             qPrintable(text));

    QVERIFY(HostFixture::sh(QStringLiteral("/etc/init.d/dnsmasq start")));
    QVERIFY(HostFixture::waitFor([] { return HostFixture::processAlive(Daemons::Dnsmasq::pidFile); }));
    // It listens on the access point's address, and left the stub's alone.
    const QString pid = HostFixture::output(QStringLiteral("cat ") + Daemons::Dnsmasq::pidFile);
    QVERIFY(HostFixture::waitFor([&] {
        return HostFixture::output(
                   QStringLiteral("ss -Hulpn 'sport = :53' | grep 'pid=%1,' | awk '{print $4}'").arg(pid))
            == QLatin1String("192.168.112.1:53");
    }));
    QCOMPARE(HostFixture::output(QStringLiteral("ss -Hulpn 'sport = :53 and src 127.0.0.53' | grep -c python3")),
             QStringLiteral("1"));
}

void TestDnsmasqBind::leaseWithoutRapidCommit()
{
    QVERIFY(HostFixture::writeFile(work + QStringLiteral("/lease.sh"),
                                   "#!/bin/sh\n"
                                   "[ \"$1\" = bound ] || exit 0\n"
                                   "ip addr add \"$ip/$mask\" dev \"$interface\"\n"));
    QVERIFY(QFile::setPermissions(work + QStringLiteral("/lease.sh"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    Exchange exchange;
    QVERIFY(exchange.start());
    QVERIFY(HostFixture::sh(QStringLiteral("ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" busybox udhcpc -i wlan0c -n -q "
                                           "-t 5 -x hostname:phone-u -s %1/lease.sh")
                                .arg(work)));
    const QList<Message> messages = exchange.messages();
    QCOMPARE(kinds(messages), (QStringList{QStringLiteral("DISCOVER"), QStringLiteral("OFFER"),
                                           QStringLiteral("REQUEST"), QStringLiteral("ACK")}));
    qInfo("busybox udhcpc: first DISCOVER to OFFER %.1f ms, to ACK %.1f ms", milliseconds(messages[0], messages[1]),
          milliseconds(messages[0], messages[3]));
    const QString address = clientAddress();
    QVERIFY2(address.startsWith(QLatin1String("192.168.112.")) && address.endsWith(QLatin1String("/24")),
             qPrintable(address));
    QVERIFY(HostFixture::waitFor([&] {
        return HostFixture::output(
                   QStringLiteral("grep -c ' %1 phone-u ' /var/lib/misc/dnsmasq.leases").arg(address.chopped(3)))
            == QLatin1String("1");
    }));
}

void TestDnsmasqBind::leaseWithRapidCommit()
{
    // dhcpcd asks for rapid commit (its own default configuration does): one
    // DISCOVER, one ACK. Its scripts are left out, so that nothing of the
    // host (name, resolver list) is touched.
    QVERIFY(HostFixture::writeFile(work + QStringLiteral("/dhcpcd.sh"), "#!/bin/sh\nexit 0\n"));
    QVERIFY(QFile::setPermissions(work + QStringLiteral("/dhcpcd.sh"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(HostFixture::sh(QStringLiteral("ip -n \"$AERISO_SANDBOX_CLIENT_NS\" addr flush dev wlan0c && "
                                           "rm -rf /var/lib/dhcpcd/*")));
    Exchange exchange;
    QVERIFY(exchange.start());
    QVERIFY(HostFixture::sh(QStringLiteral("ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" dhcpcd -4 -1 -B -t 20 "
                                           "-h phone-d -c %1/dhcpcd.sh wlan0c")
                                .arg(work)));
    const QList<Message> messages = exchange.messages();
    QCOMPARE(kinds(messages),
             (QStringList{QStringLiteral("DISCOVER rapid-commit"), QStringLiteral("ACK rapid-commit")}));
    qInfo("dhcpcd with rapid commit: first DISCOVER to ACK %.1f ms", milliseconds(messages[0], messages[1]));
    const QString address = clientAddress();
    QVERIFY2(address.startsWith(QLatin1String("192.168.112.")) && address.endsWith(QLatin1String("/24")),
             qPrintable(address));
    // The lease is dnsmasq's as any other: in its file, with the host name.
    QVERIFY(HostFixture::waitFor([&] {
        return HostFixture::output(
                   QStringLiteral("grep -c ' %1 phone-d ' /var/lib/misc/dnsmasq.leases").arg(address.chopped(3)))
            == QLatin1String("1");
    }));
    // The answer carried the access point as the router.
    const QString route = HostFixture::output(QStringLiteral("ip -n \"$AERISO_SANDBOX_CLIENT_NS\" route show default"));
    QVERIFY2(route.startsWith(QLatin1String("default via 192.168.112.1 dev wlan0c")), qPrintable(route));
}

void TestDnsmasqBind::clientsQuestionIsAnswered()
{
    // The client asks the access point; dnsmasq forwards to the upstream
    // server named in /etc/resolv.conf, whose answer comes back.
    const QString answer = HostFixture::output(QStringLiteral(
        "ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" busybox nslookup -type=a www.example.test 192.168.112.1"));
    QVERIFY2(answer.contains(QLatin1String("Address: 198.18.0.77")), qPrintable(answer));
    QVERIFY2(answer.contains(QLatin1String("192.168.112.1:53")), qPrintable(answer));
}

QTEST_GUILESS_MAIN(TestDnsmasqBind)
#include "tst_dnsmasqbind.moc"
