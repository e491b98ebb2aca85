// What the status of an ordinary user reads from the generated dnsmasq file:
// the interface dnsmasq serves and the lease length it gives, as dnsmasq's
// own syntax has them (dnsmasq(8), --interface and --dhcp-range); and the
// lines IPv6 for clients adds to a file that lacks them.

#include "config/DnsmasqFile.h"

#include <QTest>

#include <optional>

// Table-driven Qt Test cases that hand configuration text to the functions of DnsmasqFile and
// compare what comes back exactly. Qt Test runs the _data function of a test first, then the test
// once for each row, which QFETCH reads by column name. The first two pairs cover reading values
// out of a text, the last two cover finding the lines it lacks and appending them. The metatype
// declaration lets std::optional<qint64> serve as a column type.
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
        // The value ends at the first comma and loses the blanks around it, so wlan1 is dropped.
        QTest::newRow("a list, blanks around the =") << "# served\ninterface = wlp2s0,wlan1\n"
                                                     << "wlp2s0";
        // Position in the text decides, not the name: wlan1 wins although wlan0 sorts before it.
        QTest::newRow("the first of two lines") << "interface=wlan1\ninterface=wlan0\n"
                                                << "wlan1";
        // Two near misses: a commented-out line, and an option whose name merely ends in
        // "interface". A plain search for "interface=" would return lo here.
        QTest::newRow("a comment is no line") << "#interface=wlan0\nexcept-interface=lo\n"
                                              << "";
        QTest::newRow("none") << "bind-dynamic\n"
                              << "";
    }
    void firstInterface()
    {
        QFETCH(QString, text);
        QFETCH(QString, iface);
        // QString compares null and empty as equal, so either result satisfies the rows that
        // expect no interface.
        QCOMPARE(DnsmasqFile::firstInterface(text), iface);
    }

    void leaseSeconds_data()
    {
        QTest::addColumn<QString>("text");
        // The rows must stream exactly this type: a bare 3600 would go in as an int and fail Qt
        // Test's check against the column type.
        QTest::addColumn<std::optional<qint64>>("seconds");
        const QString range = QStringLiteral("dhcp-range=192.168.112.2,192.168.112.254");
        QTest::newRow("hours") << range + ",1h\n" << std::optional<qint64>(3600);
        QTest::newRow("minutes") << range + ",10m\n" << std::optional<qint64>(600);
        QTest::newRow("seconds") << range + ",7200\n" << std::optional<qint64>(7200);
        QTest::newRow("seconds with s") << range + ",300s\n" << std::optional<qint64>(300);
        QTest::newRow("days") << range + ",2d\n" << std::optional<qint64>(172800);
        // 7 * 86400 = 604800; the unit letter counts in either case.
        QTest::newRow("weeks, upper case") << range + ",1W\n" << std::optional<qint64>(604800);
        QTest::newRow("with a netmask") << range + ",255.255.255.0,12h\n" << std::optional<qint64>(43200);
        QTest::newRow("no lease time: dnsmasq's hour") << range + "\n" << std::optional<qint64>(3600);
        // The last field is a netmask here and must not be read as a number of seconds; the
        // default hour applies.
        QTest::newRow("netmask, no lease time") << range + ",255.255.255.0\n" << std::optional<qint64>(3600);
        // An endless lease has no number of seconds, so the result is an empty optional, the same
        // as for a text without a range.
        QTest::newRow("infinite") << range + ",infinite\n" << std::optional<qint64>();
        QTest::newRow("no range") << "interface=wlan0\n" << std::optional<qint64>();
        // 30 * 60 = 1800; the 7200 seconds of the second range play no part.
        QTest::newRow("the first range counts") << range + ",30m\n" + range + ",2h\n" << std::optional<qint64>(1800);
    }
    void leaseSeconds()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, seconds);
        QCOMPARE(DnsmasqFile::leaseSeconds(text), seconds);
    }

    // Which IPv6 lines a text lacks, with IPv6 for clients on wlan0 (or off:
    // no interface), and that missingLines() puts them after the bind and
    // answer lines.
    void missingIpv6Lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("iface");
        QTest::addColumn<QStringList>("ipv6");
        QTest::addColumn<QStringList>("all");
        // This text has no except-interface=lo, yet the "off" row expects nothing to be missing:
        // beside an existing bind-dynamic that line is not asked for.
        const QString bound = QStringLiteral("interface=wlan0\nbind-dynamic\nno-ping\ndhcp-rapid-commit\n");
        const QString ra = QStringLiteral("enable-ra");
        const QString range = QStringLiteral("dhcp-range=::,constructor:wlan0,ra-stateless,64");
        QTest::newRow("off: nothing") << bound << QString() << QStringList() << QStringList();
        QTest::newRow("on: both") << bound << "wlan0" << QStringList{ra, range} << QStringList{ra, range};
        // The constructor takes its name from the argument, not from the text, which still says
        // interface=wlan0.
        QTest::newRow("another interface")
            << bound << "wlp2s0" << QStringList{ra, QStringLiteral("dhcp-range=::,constructor:wlp2s0,ra-stateless,64")}
            << QStringList{ra, QStringLiteral("dhcp-range=::,constructor:wlp2s0,ra-stateless,64")};
        QTest::newRow("empty text: no file to complete") << QString() << "wlan0" << QStringList() << QStringList();
        QTest::newRow("after the bind lines")
            << "interface=wlan0\n"
            << "wlan0" << QStringList{ra, range}
            << QStringList{"bind-dynamic", "except-interface=lo", "no-ping", "dhcp-rapid-commit", ra, range};
        // A range with literal IPv6 addresses and no constructor counts as an IPv6 range too, so
        // no second one is added beside it.
        QTest::newRow("the user's own range and advertisements: nothing")
            << bound + "enable-ra\ndhcp-range=fd00:1::10,fd00:1::ff,64,12h\n"
            << "wlan0" << QStringList() << QStringList();
        // The tag stands before the addresses, so looking at the first field alone would miss this
        // range.
        QTest::newRow("constructor range with tags") << bound + "dhcp-range=set:ap,::1,::400,constructor:wlan0,slaac\n"
                                                     << "wlan0" << QStringList{ra} << QStringList{ra};
        QTest::newRow("advertisements with a comment after them")
            << bound + "  enable-ra # on\n"
            << "wlan0" << QStringList{range} << QStringList{range};
        // The colon in tag:ap does not make the range an IPv6 one; a test for any colon in the
        // line would go wrong here.
        QTest::newRow("an IPv4 range is none for IPv6")
            << bound + "dhcp-range=tag:ap,192.168.112.2,192.168.112.254,1h\n"
            << "wlan0" << QStringList{ra, range} << QStringList{ra, range};
        QTest::newRow("only mentioned in comments")
            << bound + "# enable-ra\n#dhcp-range=::,constructor:wlan0,ra-stateless,64\n"
            << "wlan0" << QStringList{ra, range} << QStringList{ra, range};
    }
    void missingIpv6Lines()
    {
        QFETCH(QString, text);
        QFETCH(QString, iface);
        QFETCH(QStringList, ipv6);
        QFETCH(QStringList, all);
        QCOMPARE(DnsmasqFile::missingIpv6Lines(text, iface), ipv6);
        QCOMPARE(DnsmasqFile::missingLines(text, iface), all);
        // The classifier has to agree with the generator: true for each IPv6 line expected above,
        // false for the lines missingLines() gives without an interface.
        for (const QString &line : ipv6)
            QVERIFY2(DnsmasqFile::isIpv6Line(line), qPrintable(line));
        for (const QString &line : DnsmasqFile::missingLines(text))
            QVERIFY2(!DnsmasqFile::isIpv6Line(line), qPrintable(line));
        // Completed, the text lacks nothing more.
        QCOMPARE(DnsmasqFile::missingLines(DnsmasqFile::complete(text, iface), iface), QStringList());
    }

    // The lines as the file gets them: after one comment line that gives
    // each its reason.
    void completeWithIpv6_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The mask ends without a newline, so the completed text must start a new line before the
        // comment; otherwise the comment would run on from dhcp-rapid-commit.
        const QString mask = QStringLiteral("#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\n"
                                            "dhcp-range=192.168.112.2,192.168.112.254,1h\n\nbind-dynamic\n"
                                            "except-interface=lo\nno-ping\ndhcp-rapid-commit");
        QTest::newRow("default mask") << mask
                                      << mask
                                             + "\n# Added by Aeriso: announce the access point's IPv6 network and "
                                               "its DNS server in router advertisements; give IPv6 clients addresses "
                                               "in the prefix of the interface's own address (SLAAC) and answer "
                                               "stateless DHCPv6.\n"
                                               "enable-ra\ndhcp-range=::,constructor:wlan0,ra-stateless,64\n";
        // Six lines but five reasons, in the order of the lines: bind-dynamic and
        // except-interface=lo share the first. This text already ends in a newline, and no blank
        // line is put in.
        QTest::newRow("earlier mask: one comment for all")
            << "interface=wlan0\n"
            << "interface=wlan0\n# Added by Aeriso: listen on the access point's interface only, leaving port 53 "
               "elsewhere to a local resolver such as systemd-resolved; offer addresses without a 3 s ping check; "
               "give clients that ask for rapid commit their address at once; announce the access point's IPv6 "
               "network and its DNS server in router advertisements; give IPv6 clients addresses in the prefix of "
               "the interface's own address (SLAAC) and answer stateless DHCPv6.\nbind-dynamic\n"
               "except-interface=lo\nno-ping\ndhcp-rapid-commit\nenable-ra\n"
               "dhcp-range=::,constructor:wlan0,ra-stateless,64\n";
        // The comment gives reasons only for lines really added, here enable-ra alone; the slaac
        // range stays as it is.
        QTest::newRow("only the advertisements lacking")
            << "bind-dynamic\nno-ping\ndhcp-rapid-commit\ndhcp-range=::,constructor:wlan0,slaac\n"
            << "bind-dynamic\nno-ping\ndhcp-rapid-commit\ndhcp-range=::,constructor:wlan0,slaac\n"
               "# Added by Aeriso: announce the access point's IPv6 network and its DNS server in router "
               "advertisements.\nenable-ra\n";
    }
    void completeWithIpv6()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(DnsmasqFile::complete(text, QStringLiteral("wlan0")), expected);
        // Completing a completed text must return it unchanged, so that repeated runs don't pile
        // up comments and lines.
        QCOMPARE(DnsmasqFile::complete(expected, QStringLiteral("wlan0")), expected);
    }
};

QTEST_GUILESS_MAIN(TestDnsmasqFile)
#include "tst_dnsmasqfile.moc"
