// The kernel's IPv6 neighbour table through rtnetlink, in the sandbox: entries
// added by hand in each state, and one the kernel learns itself from traffic
// with the client namespace's end of the access point's link.

#include "support/HostFixture.h"

#include "host/Ipv6State.h"

#include <QTest>

namespace {

// Asks the shell for the link address of wlan0c, the client namespace's end of the link. The brief
// listing prints name, state and address, so awk takes the third column, and trimming removes the
// line feed.
QString clientMac()
{
    return HostFixture::output(QStringLiteral("ip -n \"$AERISO_SANDBOX_CLIENT_NS\" -br link show wlan0c | "
                                              "awk '{print $3}'"))
        .trimmed();
}

// Returns the first entry with this address or nullptr. The pointer goes into the caller's vector,
// which has to outlive it. Addresses are compared as text, so `ip` must be spelled in the same
// short form as the entries.
const Ipv6State::Neighbour *find(const std::vector<Ipv6State::Neighbour> &entries, const QString &ip)
{
    for (const Ipv6State::Neighbour &entry : entries) {
        if (entry.ip == ip)
            return &entry;
    }
    return nullptr;
}

} // namespace

class TestIpv6StateHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure here keeps the other tests from running, so none of their commands changes the
        // addresses or neighbours of a real host.
        QVERIFY2(qEnvironmentVariableIsSet("AERISO_SANDBOX"), "runs only inside tools/aeriso-sandbox");
        // Both ends of the pair must be up before traffic can pass. With nodad the addresses are
        // usable at once instead of staying tentative during duplicate detection; the ping and the
        // address check below rely on them.
        QVERIFY(HostFixture::sh(
            QStringLiteral("ip link set wlan0 up && ip -n \"$AERISO_SANDBOX_CLIENT_NS\" link set wlan0c up && "
                           "ip -6 addr add fd00:aa::1/64 dev wlan0 nodad && "
                           "ip -n \"$AERISO_SANDBOX_CLIENT_NS\" -6 addr add fd00:aa::5/64 dev wlan0c nodad")));
    }

    void entriesAddedByHand_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("nud");
        QTest::addColumn<quint16>("state"); // NUD_* of <linux/neighbour.h>
        QTest::newRow("permanent") << "fd00:aa::10"
                                   << "permanent" << quint16(0x80);
        QTest::newRow("stale") << "fd00:aa::11"
                               << "stale" << quint16(0x04);
        QTest::newRow("reachable") << "fd00:aa::12"
                                   << "reachable" << quint16(0x02);
        QTest::newRow("link-local") << "fe80::aa:ff:fe00:13"
                                    << "permanent" << quint16(0x80);
    }
    void entriesAddedByHand()
    {
        QFETCH(QString, ip);
        QFETCH(QString, nud);
        QFETCH(quint16, state);
        // The address's last two characters become the last byte, so fd00:aa::12 gets
        // 02:aa:00:00:00:12 and each row has a MAC of its own.
        const QString mac = QStringLiteral("02:aa:00:00:00:%1").arg(ip.right(2));
        QVERIFY(HostFixture::sh(QStringLiteral("ip -6 neigh replace %1 lladdr %2 nud %3 dev wlan0").arg(ip, mac, nud)));
        // The same address on another interface is not wlan0's.
        QVERIFY(HostFixture::sh(
            QStringLiteral("ip -6 neigh replace %1 lladdr 02:bb:00:00:00:01 nud permanent dev eth0").arg(ip)));
        const std::vector<Ipv6State::Neighbour> entries = Ipv6State::neighbours(QStringLiteral("wlan0"));
        // Both entries go before the first check, so a failed comparison leaves nothing behind for
        // the next row.
        QVERIFY(HostFixture::sh(QStringLiteral("ip -6 neigh del %1 dev wlan0; ip -6 neigh del %1 dev eth0").arg(ip)));
        const Ipv6State::Neighbour *entry = find(entries, ip);
        QVERIFY2(entry, qPrintable(ip));
        QCOMPARE(entry->mac, mac);
        QCOMPARE(entry->state, state);
        int sameAddress = 0;
        for (const Ipv6State::Neighbour &other : entries)
            sameAddress += other.ip == ip;
        // An entry of eth0 that slipped in would make this 2, whichever of the two find() had met
        // first.
        QCOMPARE(sameAddress, 1);
    }

    void entryLearntFromTraffic()
    {
        QVERIFY(HostFixture::sh(QStringLiteral("busybox ping -6 -c 1 -W 2 fd00:aa::5 >/dev/null")));
        const std::vector<Ipv6State::Neighbour> entries = Ipv6State::neighbours(QStringLiteral("wlan0"));
        const Ipv6State::Neighbour *entry = find(entries, QStringLiteral("fd00:aa::5"));
        QVERIFY(entry);
        // The kernel found this address by itself: to send the ping it had to ask for the
        // neighbour's link address.
        QCOMPARE(entry->mac, clientMac());
        // Reachable, or already delayed or stale: a known link address.
        QVERIFY2(entry->state & (0x02 | 0x04 | 0x08 | 0x10), qPrintable(QString::number(entry->state, 16)));
    }

    void noSuchInterface_data()
    {
        QTest::addColumn<QString>("iface");
        QTest::newRow("missing") << "wlan9";
        QTest::newRow("empty") << "";
        QTest::newRow("too long") << "an-interface-name-too-long";
    }
    void noSuchInterface()
    {
        QFETCH(QString, iface);
        // With an entry on wlan0 the table isn't empty, so an empty answer below comes from the
        // name. An empty name must not mean all interfaces here.
        QVERIFY(HostFixture::sh(QStringLiteral("ip -6 neigh replace fd00:aa::20 lladdr 02:aa:00:00:00:20 nud "
                                               "permanent dev wlan0")));
        QVERIFY(Ipv6State::neighbours(iface).empty());
        QVERIFY(!Ipv6State::neighbours(QStringLiteral("wlan0")).empty());
    }

    void addressesOfTheKernel()
    {
        // The address given above, as the kernel lists it now.
        const std::vector<Ipv6State::Address> found = Ipv6State::addresses(QStringLiteral("wlan0"));
        // wlan0 may list other addresses too, such as a link-local one, so the loop looks for the
        // one given in initTestCase().
        bool seen = false;
        for (const Ipv6State::Address &address : found) {
            QCOMPARE(address.iface, QStringLiteral("wlan0"));
            if (address.address == QLatin1String("fd00:aa::1")) {
                seen = true;
                QCOMPARE(address.prefixLength, 64);
                QCOMPARE(address.scope, quint8(0));
                QVERIFY(!address.failed());
            }
        }
        QVERIFY(seen);
        QVERIFY(Ipv6State::addresses(QStringLiteral("wlan9")).empty());
    }
};

QTEST_GUILESS_MAIN(TestIpv6StateHost)
#include "tst_ipv6state_host.moc"
