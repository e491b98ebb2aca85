// IPv6 for the access point's clients, end to end in the sandbox: the real
// program (--activate, --status --json, --deactivate) with IPv6 asked for in
// its settings, the real hostapd and dnsmasq, an uplink with IPv6 of its own
// (tools/sandbox/ipv6-uplink.sh: router advertisements for eth0, a DNS server
// that answers AAAA names, a web server on IPv6), and two real clients in
// the client namespace: the kernel's own SLAAC and dhcpcd -6.

#include "settings/Settings.h"
#include "support/HostFixture.h"
#include "support/ProgramRun.h"
#include "support/SandboxRecord.h"
#include "support/SequenceFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString prefix = QStringLiteral("fd3c:29a0:5d60::/64");
const QString gateway = QStringLiteral("fd3c:29a0:5d60::1");
const QString uplinkScript = QStringLiteral(AERISO_SOURCE_DIR "/tools/sandbox/ipv6-uplink.sh");

using ProgramRun::Run;

Run aeriso(const QStringList &arguments)
{
    return ProgramRun::run(QStringLiteral(AERISO_BINARY), arguments);
}

// A command in the client's namespace; its standard output.
QString inClient(const QString &command)
{
    return HostFixture::output(QStringLiteral("ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" ") + command);
}

// The IPv6 state the program may touch, as the kernel and ip6tables tell it:
// the ip6tables rules of both variants (counters aside), the IPv6 sysctls of
// the interfaces it serves and forwards through, the access point's
// interface's IPv6 addresses.
QString ipv6HostState()
{
    return HostFixture::output(
        QStringLiteral("for t in ip6tables-nft-save ip6tables-legacy-save; do echo \"== $t\"; "
                       "  $t 2>/dev/null | grep -v '^#' | sed -e 's/\\[[0-9]*:[0-9]*\\]$//'; done; "
                       "sysctl -a 2>/dev/null | grep -E '^net\\.ipv6\\.conf\\.(all|default|eth0|wlan0)\\."
                       "(forwarding|accept_ra|accept_ra_defrtr|disable_ipv6) '; "
                       "ip -6 addr show dev wlan0 scope global | sed -e 's/^[0-9]*: //' -e '/valid_lft/d'"));
}

bool eth0HasDefaultRoute()
{
    return !HostFixture::output(QStringLiteral("ip -6 route show default dev eth0")).trimmed().isEmpty();
}

QString fetchCommand(const QString &url)
{
    return QStringLiteral("python3 -c 'import sys, urllib.request; "
                          "print(urllib.request.urlopen(sys.argv[1], timeout=5).read().decode(), end=\"\")' '%1'")
        .arg(url);
}

} // namespace

class TestIpv6Clients : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QVERIFY(SequenceFixture::saveRealScripts());
        QVERIFY(SequenceFixture::reset());
        QVERIFY2(QProcess::execute(uplinkScript, {QStringLiteral("start")}) == 0, "the IPv6 uplink did not come up");
        const QString facts = HostFixture::output(uplinkScript + QStringLiteral(" facts"));
        const QRegularExpressionMatch lifetime =
            QRegularExpression(QStringLiteral("ROUTER_LIFETIME=(\\d+)")).match(facts);
        QVERIFY(lifetime.hasMatch());
        m_routerLifetimeMs = lifetime.captured(1).toInt() * 1000;
        QVERIFY(eth0HasDefaultRoute());
    }

    void cleanup()
    {
        aeriso({QStringLiteral("--deactivate")});
        QProcess::execute(QStringLiteral(AERISO_SOURCE_DIR "/tools/sandbox/ufw.sh"), {QStringLiteral("disable")});
        HostFixture::sh(QStringLiteral("ip6tables -P INPUT ACCEPT; ip6tables -P FORWARD ACCEPT; "
                                       "ip6tables -D INPUT -i eth0 -p ipv6-icmp -j ACCEPT 2>/dev/null; "
                                       "ip6tables -D INPUT -m conntrack --ctstate RELATED,ESTABLISHED -j ACCEPT "
                                       "2>/dev/null; "
                                       "ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" dhcpcd -x wlan0c >/dev/null 2>&1; "
                                       "ip -n \"$AERISO_SANDBOX_CLIENT_NS\" addr flush dev wlan0c; true"));
        SequenceFixture::reset();
    }

    void cleanupTestCase()
    {
        aeriso({QStringLiteral("--deactivate")});
        QProcess::execute(uplinkScript, {QStringLiteral("stop")});
        SequenceFixture::reset();
    }

    // The host's firewall: none, ufw with its defaults (its IPv6 chains
    // included), or IPv6 INPUT and FORWARD policies DROP (with what a
    // firewall that keeps the host itself online lets in: the answers to its
    // own connections, its DNS server's included, and the uplink's router
    // advertisements).
    void clientsGetIpv6_data()
    {
        QTest::addColumn<QString>("firewall");
        QTest::addColumn<bool>("outliveLifetime"); // wait for the uplink's router lifetime to pass
        QTest::newRow("no firewall") << "none" << true;
        QTest::newRow("ufw") << "ufw" << false;
        QTest::newRow("IPv6 policies DROP") << "drop" << false;
    }

    // The settings ask for IPv6; the first start generates both daemons' files
    // from them. The client's link is up before the access point, as a phone's
    // Wi-Fi is before it joins.
    void clientsGetIpv6()
    {
        QFETCH(QString, firewall);
        QFETCH(bool, outliveLifetime);
        if (firewall == QLatin1String("ufw")) {
            QVERIFY(
                QProcess::execute(QStringLiteral(AERISO_SOURCE_DIR "/tools/sandbox/ufw.sh"), {QStringLiteral("enable")})
                == 0);
        } else if (firewall == QLatin1String("drop")) {
            QVERIFY(HostFixture::sh(
                QStringLiteral("ip6tables -A INPUT -m conntrack --ctstate RELATED,ESTABLISHED -j ACCEPT && "
                               "ip6tables -A INPUT -i eth0 -p ipv6-icmp -j ACCEPT && "
                               "ip6tables -P INPUT DROP && ip6tables -P FORWARD DROP")));
        }
        QDir(Settings::programFolder).removeRecursively();
        SettingsStore store;
        store.setValue(Settings::Key::Language, 1);
        store.setValue(Settings::Key::Iface, QStringLiteral("wlan0"));
        store.setValue(Settings::Key::Drive, QStringLiteral("wired"));
        store.setValue(Settings::Key::InternetIface, QStringLiteral("eth0"));
        store.setValue(Settings::Key::Ipv6, true);
        store.setValue(Settings::Key::Ipv6Prefix, prefix);
        store.sync();
        QVERIFY(HostFixture::sh(
            QStringLiteral("set -e\nsysctl -qw net.ipv6.conf.wlan0.disable_ipv6=0\n"
                           "ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" sysctl -qw net.ipv6.conf.wlan0c.disable_ipv6=0 "
                           "net.ipv6.conf.wlan0c.accept_ra=1\n"
                           "ip -n \"$AERISO_SANDBOX_CLIENT_NS\" link set wlan0c up\n")));
        const QString before = ipv6HostState();

        const Run on = aeriso({QStringLiteral("--activate")});
        QVERIFY2(on.status == 0, qPrintable(on.out + on.err));
        QElapsedTimer sinceActive;
        sinceActive.start();
        QFile dnsmasqFile(QStringLiteral("/etc/dnsmasq.conf"));
        QVERIFY(dnsmasqFile.open(QIODevice::ReadOnly));
        QVERIFY2(dnsmasqFile.readAll().contains("\nenable-ra\n"), "the generated dnsmasq file has no enable-ra line");
        // The host's own uplink keeps taking advertisements while it forwards.
        QCOMPARE(HostFixture::output(QStringLiteral("sysctl -n net.ipv6.conf.eth0.accept_ra")).trimmed(),
                 QStringLiteral("2"));

        // The client asks for advertisements again, as joining a network does.
        QVERIFY(HostFixture::sh(
            QStringLiteral("ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" sysctl -qw net.ipv6.conf.wlan0c.disable_ipv6=1 "
                           "net.ipv6.conf.wlan0c.disable_ipv6=0 net.ipv6.conf.wlan0c.accept_ra=1")));
        const auto slaacAddress = [] {
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("inet6 (fd3c:29a0:5d60:0:[0-9a-f:]+)/64"))
                    .match(inClient(QStringLiteral("ip -6 -o addr show dev wlan0c scope global")));
            return match.hasMatch() ? match.captured(1) : QString();
        };
        QString address;
        QVERIFY2(QTest::qWaitFor([&] { return !(address = slaacAddress()).isEmpty(); }, 2000),
                 qPrintable(inClient(QStringLiteral("ip -6 addr show dev wlan0c"))));
        qInfo("the client's SLAAC address %s, %lld ms after the activation ended", qPrintable(address),
              sinceActive.elapsed());
        // Usable once duplicate address detection has ended.
        QTRY_VERIFY_WITH_TIMEOUT(
            !inClient(QStringLiteral("ip -6 -o addr show dev wlan0c scope global -tentative")).isEmpty(), 3000);

        // Its default route goes through the access point's link-local address.
        const QString apLinkLocal =
            HostFixture::output(QStringLiteral("ip -6 -o addr show dev wlan0 scope link | awk '{sub(\"/.*\", \"\", "
                                               "$4); print $4}'"))
                .trimmed();
        QVERIFY(apLinkLocal.startsWith(QLatin1String("fe80::")));
        QTRY_VERIFY_WITH_TIMEOUT(inClient(QStringLiteral("ip -6 route show default"))
                                     .contains(QStringLiteral("via %1 dev wlan0c").arg(apLinkLocal)),
                                 2000);
        QVERIFY(inClient(QStringLiteral("ip -6 route show %1").arg(prefix)).contains(QLatin1String("dev wlan0c")));

        // A name with an AAAA record, asked of the access point's DNS on its
        // gateway address, answered by the uplink's server.
        const QString answer =
            inClient(QStringLiteral("busybox nslookup -type=AAAA web.aeriso.test %1 2>&1").arg(gateway));
        QVERIFY2(answer.contains(QLatin1String("Address: 2001:db8:18::2")),
                 qPrintable(answer + HostFixture::output(QStringLiteral("ip6tables -S 2>&1"))));

        // The web server over IPv6. The uplink has no route to the clients'
        // network: only NAT66 (the host's address in their place) brings the
        // answer back.
        QCOMPARE(inClient(fetchCommand(QStringLiteral("http://[2001:db8:18::2]/"))),
                 QStringLiteral("aeriso-uplink ipv6"));
        QVERIFY(
            HostFixture::output(QStringLiteral("ip -n \"$AERISO_SANDBOX_UPLINK_NS\" -6 route get %1 2>&1").arg(address))
                .contains(QLatin1String(" dev lo")));

        // IPv4 as before, beside it.
        const QString ip = SequenceFixture::clientLease();
        QVERIFY2(ip.startsWith(QLatin1String("192.168.112.")), qPrintable(ip));
        QVERIFY(HostFixture::sh(QStringLiteral("ip -n \"$AERISO_SANDBOX_CLIENT_NS\" addr add %1/24 dev wlan0c && "
                                               "ip -n \"$AERISO_SANDBOX_CLIENT_NS\" route replace default via "
                                               "192.168.112.1")
                                    .arg(ip)));
        QCOMPARE(inClient(fetchCommand(QStringLiteral("http://198.18.0.2/"))), QStringLiteral("aeriso-uplink ipv6"));

        // The status: IPv6 served, and the client's IPv6 address beside its
        // lease (the neighbour table learnt it from the traffic above).
        const Run status = aeriso({QStringLiteral("--status"), QStringLiteral("--json")});
        QCOMPARE(status.status, 0);
        const QJsonObject report = QJsonDocument::fromJson(status.out.toUtf8()).object();
        const QJsonObject ipv6 = report.value(QLatin1String("ipv6")).toObject();
        QCOMPARE(ipv6.value(QLatin1String("served")).toBool(), true);
        QCOMPARE(ipv6.value(QLatin1String("prefix")).toString(), prefix);
        QCOMPARE(ipv6.value(QLatin1String("gateway")).toString(), gateway);
        const QJsonArray clients = report.value(QLatin1String("clients")).toArray();
        QCOMPARE(clients.size(), 1);
        QVERIFY2(clients.at(0).toObject().value(QLatin1String("ipv6")).toArray().contains(address),
                 qPrintable(status.out));

        // dhcpcd as a second client: the network from the advertisements and
        // the DNS server from stateless DHCPv6. It leaves the resolver file
        // (the host's, in this sandbox) alone.
        // Its hook, in place of the system's, writes down what each event
        // brought.
        const QString hook = SequenceFixture::records + QStringLiteral("/dhcpcd-hook");
        QVERIFY(HostFixture::writeFile(hook, "#!/bin/sh\nenv > \"$(dirname \"$0\")/dhcpcd.$reason\"\n"));
        QVERIFY(QFile::setPermissions(hook, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        inClient(QStringLiteral("dhcpcd -6 -1 -B -t 15 -c %1 wlan0c >/dev/null 2>&1").arg(hook));
        const QString events =
            HostFixture::output(QStringLiteral("cat %1/dhcpcd.* 2>/dev/null").arg(SequenceFixture::records));
        QVERIFY2(events.contains(QStringLiteral("new_dhcp6_name_servers=")) && events.contains(gateway),
                 qPrintable(events + HostFixture::output(QStringLiteral("ls %1").arg(SequenceFixture::records))));
        QVERIFY2(events.contains(QStringLiteral("fd3c:29a0:5d60:")), qPrintable(events));
        inClient(QStringLiteral("dhcpcd -x wlan0c >/dev/null 2>&1"));

        // The host's uplink keeps its default route once the advertisements'
        // router lifetime has passed: it still takes them while forwarding.
        QVERIFY(eth0HasDefaultRoute());
        if (outliveLifetime) {
            QVERIFY2(!QTest::qWaitFor([] { return !eth0HasDefaultRoute(); }, m_routerLifetimeMs + 2000),
                     "eth0 lost its IPv6 default route while the access point ran");
        }

        const Run off = aeriso({QStringLiteral("--deactivate")});
        QVERIFY2(off.status == 0, qPrintable(off.out + off.err));
        QCOMPARE(ipv6HostState(), before);
        QVERIFY(eth0HasDefaultRoute());
    }

private:
    int m_routerLifetimeMs = 0;
};

QTEST_GUILESS_MAIN(TestIpv6Clients)
#include "tst_ipv6clients.moc"
