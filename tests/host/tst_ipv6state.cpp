/*
 * Checks the parsing of the kernel's IPv6 address list and the flag test on a parsed address, both
 * without touching the host. Sample lines are put together into texts, parseAddresses() turns each
 * text into entries, and these are compared field by field and in order with the expected ones. A
 * damaged line is expected to be dropped on its own, while the good lines around it still count.
 */
#include "host/Ipv6State.h"

#include <QTest>

// The interfaces' IPv6 addresses as /proc/net/if_inet6 lists them. The lines
// are the kernel's own ("%pi6 %02x %02x %02x %02x %8s"): an access point's
// interface with its gateway address and its link-local one, an uplink with
// an address from router advertisements, loopback.
namespace {
using Address = Ipv6State::Address;
// The fields are address, interface index, prefix length, scope, flags and name, with the numbers
// in hexadecimal: 40 is a /64 and 80 the permanent flag.
const QByteArray gateway = "fd3c29a05d6000000000000000000001 05 40 00 80    wlan0\n";
const QByteArray linkLocal = "fe8000000000000000aa00fffe000001 05 40 20 80    wlan0\n";
const QByteArray fromRa = "20010db8001800000000000000000042 02 40 00 00     eth0\n";
const QByteArray loopback = "00000000000000000000000000000001 01 80 10 80       lo\n";
// The flags 0xc8 are permanent (0x80), tentative (0x40) and duplicate detection failed (0x08)
// together.
const QByteArray dadFailed = "fd3c29a05d6000000000000000000001 05 40 00 c8    wlan0\n";
const QByteArray longName = "20010db8000000000000000000000001 1a 40 00 80 veth-with-a-long\n";
} // namespace

// A test column's type has to be known to Qt's meta-type system. The macro specialises a template
// of the global namespace, so it stands outside the unnamed one.
Q_DECLARE_METATYPE(std::vector<Ipv6State::Address>)

class TestIpv6State : public QObject
{
    Q_OBJECT

private slots:
    void parseAddresses_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("iface");
        QTest::addColumn<std::vector<Address>>("expected");
        const Address wlanGateway{"fd3c:29a0:5d60::1", 64, 0x00, 0x80, "wlan0"};
        const Address wlanLink{"fe80::aa:ff:fe00:1", 64, 0x20, 0x80, "wlan0"};
        const Address eth{"2001:db8:18::42", 64, 0x00, 0x00, "eth0"};
        const Address lo{"::1", 128, 0x10, 0x80, "lo"};
        // A null interface name asks for the addresses of all interfaces, in the order of the
        // text.
        QTest::newRow("all interfaces") << gateway + linkLocal + fromRa + loopback << QString()
                                        << std::vector<Address>{wlanGateway, wlanLink, eth, lo};
        QTest::newRow("one interface") << gateway + fromRa + linkLocal << "wlan0"
                                       << std::vector<Address>{wlanGateway, wlanLink};
        QTest::newRow("name prefix only") << gateway << "wlan" << std::vector<Address>{};
        QTest::newRow("failed duplicate detection kept, flagged")
            << dadFailed << "wlan0" << std::vector<Address>{{"fd3c:29a0:5d60::1", 64, 0x00, 0xc8, "wlan0"}};
        QTest::newRow("long name") << longName << QString()
                                   << std::vector<Address>{{"2001:db8::1", 64, 0x00, 0x80, "veth-with-a-long"}};
        QTest::newRow("no final line feed") << fromRa.chopped(1) << "eth0" << std::vector<Address>{eth};
        QTest::newRow("empty") << QByteArray() << QString() << std::vector<Address>{};
        // 31 digits instead of 32: the line is dropped, not padded.
        QTest::newRow("address too short")
            << QByteArray("fd3c29a05d600000000000000000001 05 40 00 80 wlan0\n") << QString() << std::vector<Address>{};
        QTest::newRow("address not hexadecimal") << QByteArray("fd3c29a05d60000000000000000000x1 05 40 00 80 wlan0\n")
                                                 << QString() << std::vector<Address>{};
        // 0x81 is 129, one more than an IPv6 address has bits. Loopback's 0x80, that is 128, is
        // still accepted.
        QTest::newRow("prefix length beyond 128") << QByteArray("fd3c29a05d6000000000000000000001 05 81 00 80 wlan0\n")
                                                  << QString() << std::vector<Address>{};
        QTest::newRow("field missing") << QByteArray("fd3c29a05d6000000000000000000001 05 40 00 wlan0\n") << QString()
                                       << std::vector<Address>{};
        QTest::newRow("field too many") << QByteArray("fd3c29a05d6000000000000000000001 05 40 00 80 wlan0 x\n")
                                        << QString() << std::vector<Address>{};
        QTest::newRow("flags not hexadecimal") << QByteArray("fd3c29a05d6000000000000000000001 05 40 00 8g wlan0\n")
                                               << QString() << std::vector<Address>{};
        QTest::newRow("garbage between") << fromRa + QByteArray("\0\xff\xfe junk\n", 9) + loopback << QString()
                                         << std::vector<Address>{eth, lo};
    }
    void parseAddresses()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, iface);
        QFETCH(std::vector<Address>, expected);
        const std::vector<Address> found = Ipv6State::parseAddresses(text, iface);
        // A failed QCOMPARE leaves the function, so the loop below can't index past the end of
        // `expected`.
        QCOMPARE(found.size(), expected.size());
        for (size_t i = 0; i < found.size(); ++i) {
            QCOMPARE(found[i].address, expected[i].address);
            QCOMPARE(found[i].prefixLength, expected[i].prefixLength);
            QCOMPARE(found[i].scope, expected[i].scope);
            QCOMPARE(found[i].flags, expected[i].flags);
            QCOMPARE(found[i].iface, expected[i].iface);
        }
    }

    void failedFlag_data()
    {
        QTest::addColumn<quint32>("flags");
        QTest::addColumn<bool>("failed");
        QTest::newRow("permanent") << quint32(0x80) << false;
        QTest::newRow("tentative") << quint32(0x40) << false;
        // 0xc8 is 0x80 + 0x40 + 0x08. The two rows above show that neither 0x80 nor 0x40 counts as
        // failed alone, so 0x08 decides.
        QTest::newRow("duplicate found") << quint32(0xc8) << true;
        QTest::newRow("none") << quint32(0) << false;
    }
    void failedFlag()
    {
        QFETCH(quint32, flags);
        QFETCH(bool, failed);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((Address{"fd00::1", 64, 0, flags, "wlan0"}.failed()), failed);
    }
};

QTEST_GUILESS_MAIN(TestIpv6State)
#include "tst_ipv6state.moc"
