/*
 * Checks how Ipv6Routes::hasDefaultRoute() reads the route table as text, so no network setup is
 * needed. The sample lines are joined, cut or altered into whole tables, and each row pairs one
 * such table with an interface name and the expected answer. The test function makes one call per
 * row and keeps nothing between rows.
 */
#include "host/Ipv6Routes.h"

#include <QTest>

// Default routes in /proc/net/ipv6_route's text. The lines are the kernel's
// own, as a desktop with an uplink eth0 (a default route learnt from router
// advertisements, flags 0x00450003: up, gateway, expires, from RA) and the
// unreachable defaults of the local table shows them.
namespace {
const QByteArray raDefault = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                             "fe80000000000000022233fffe445566 00000400 00000001 00000000 00450003     eth0\n";
const QByteArray staticDefault = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                 "20010db8000000000000000000000001 00000400 00000001 00000000 00000003     eth1\n";
const QByteArray onLink = "20010db8000100020000000000000000 40 00000000000000000000000000000000 00 "
                          "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n";
// Destination and prefix length are those of a default route, but the flags 0x00200200 hold the
// reject bit 0x0200 and lack the up bit 0x0001.
const QByteArray unreachable = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                               "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
const QByteArray downDefault = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                               "fe80000000000000022233fffe445566 00000400 00000001 00000000 00450002     eth2\n";
} // namespace

class TestIpv6Routes : public QObject
{
    Q_OBJECT

private slots:
    void hasDefaultRoute_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("iface");
        QTest::addColumn<bool>("expected");
        QTest::newRow("from RA") << onLink + raDefault + unreachable << "eth0" << true;
        QTest::newRow("static") << staticDefault << "eth1" << true;
        QTest::newRow("other interface") << raDefault << "eth1" << false;
        QTest::newRow("name prefix only") << raDefault << "eth" << false;
        QTest::newRow("on-link only") << onLink << "eth0" << false;
        QTest::newRow("reject route") << unreachable << "lo" << false;
        QTest::newRow("not up") << downDefault << "eth2" << false;
        QTest::newRow("empty") << QByteArray() << "eth0" << false;
        QTest::newRow("no interface") << raDefault << "" << false;
        QTest::newRow("no final line feed") << raDefault.chopped(1) << "eth0" << true;
        // 60 characters hold the destination (32), its prefix length and 24 of the source field's
        // 32 digits, so gateway, flags and name are all gone.
        QTest::newRow("cut line") << raDefault.left(60) << "eth0" << false;
        QTest::newRow("bad flags") << QByteArray(raDefault).replace("00450003", "0045000x") << "eth0" << false;
        // The length 9 is given because the text starts with a NUL byte, where a plain C string
        // would end. The unreadable line must not hide the route after it.
        QTest::newRow("garbage before") << QByteArray("\0\0\xff junk\n", 9) + raDefault << "eth0" << true;
    }
    void hasDefaultRoute()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, iface);
        QFETCH(bool, expected);
        QCOMPARE(Ipv6Routes::hasDefaultRoute(text, iface), expected);
    }
};

QTEST_GUILESS_MAIN(TestIpv6Routes)
#include "tst_ipv6routes.moc"
