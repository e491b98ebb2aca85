// What the status of an ordinary user reads from the generated dnsmasq file:
// the interface dnsmasq serves and the lease length it gives, as dnsmasq's
// own syntax has them (dnsmasq(8), --interface and --dhcp-range).

#include "config/DnsmasqFile.h"

#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<qint64>)

class TestDnsmasqFile : public QObject
{
    Q_OBJECT

private slots:
    void firstInterface_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("iface");
        QTest::newRow("the generated file") << "interface=wlan0\ndhcp-range=192.168.112.2,192.168.112.254,1h\n"
                                            << "wlan0";
        QTest::newRow("a list, blanks around the =") << "# served\ninterface = wlp2s0,wlan1\n"
                                                     << "wlp2s0";
        QTest::newRow("the first of two lines") << "interface=wlan1\ninterface=wlan0\n"
                                                << "wlan1";
        QTest::newRow("a comment is no line") << "#interface=wlan0\nexcept-interface=lo\n"
                                              << "";
        QTest::newRow("none") << "bind-dynamic\n"
                              << "";
    }
    void firstInterface()
    {
        QFETCH(QString, text);
        QFETCH(QString, iface);
        QCOMPARE(DnsmasqFile::firstInterface(text), iface);
    }

    void leaseSeconds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("seconds");
        const QString range = QStringLiteral("dhcp-range=192.168.112.2,192.168.112.254");
        QTest::newRow("hours") << range + ",1h\n" << std::optional<qint64>(3600);
        QTest::newRow("minutes") << range + ",10m\n" << std::optional<qint64>(600);
        QTest::newRow("seconds") << range + ",7200\n" << std::optional<qint64>(7200);
        QTest::newRow("seconds with s") << range + ",300s\n" << std::optional<qint64>(300);
        QTest::newRow("days") << range + ",2d\n" << std::optional<qint64>(172800);
        QTest::newRow("weeks, upper case") << range + ",1W\n" << std::optional<qint64>(604800);
        QTest::newRow("with a netmask") << range + ",255.255.255.0,12h\n" << std::optional<qint64>(43200);
        QTest::newRow("no lease time: dnsmasq's hour") << range + "\n" << std::optional<qint64>(3600);
        QTest::newRow("netmask, no lease time") << range + ",255.255.255.0\n" << std::optional<qint64>(3600);
        QTest::newRow("infinite") << range + ",infinite\n" << std::optional<qint64>();
        QTest::newRow("no range") << "interface=wlan0\n" << std::optional<qint64>();
        QTest::newRow("the first range counts") << range + ",30m\n" + range + ",2h\n" << std::optional<qint64>(1800);
    }
    void leaseSeconds()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, seconds);
        QCOMPARE(DnsmasqFile::leaseSeconds(text), seconds);
    }
};

QTEST_GUILESS_MAIN(TestDnsmasqFile)
#include "tst_dnsmasqfile.moc"
