/*
 * Feeds fixed text and small temporary folders to the parsers and finding builders behind the
 * pre-flight checks, and compares what comes back with exact expectations. The constant tables at
 * the top are shared, read-only input for the socket and route tests, and expected values such as
 * inode numbers point back into them, so a changed table row means changed expectations further
 * down. Small helpers build netlink attributes and files for the tests on radio modes and rfkill.
 * Most tests are table driven: Qt Test runs the matching data slot first, then the test once per
 * row. User-visible messages are compared word for word, so a new wording has to be entered here
 * as well.
 */
#include "support/HostilePaths.h"
// The pre-flight checks as functions over host state given as text: socket
// tables, routing table, firewall listing, nl80211's interface modes and an
// rfkill folder built in a temporary folder. Nothing here reads the host.

#include "apcontrol/Preflight.h"
#include "config/RadioPlan.h"
#include "host/RadioCard.h"
#include "host/Wireless.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// /proc/net/udp as the kernel prints it (x86: addresses in the machine's
// little-endian order). 192.168.112.1 is 0170A8C0, 127.0.0.1 0100007F,
// 127.0.0.53 3500007F.
const QByteArray udp4 = QByteArrayLiteral(
    "   sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode ref pointer drops             \n"
    "  337: 00000000:0043 00000000:0000 07 00000000:00000000 00:00000000 00000000     0        0 21345 2 0000000000000000 0         \n"
    "  580: 0170A8C0:0035 00000000:0000 07 00000000:00000000 00:00000000 00000000     0        0 21350 2 0000000000000000 0         \n"
    "  600: 0100007F:0035 00000000:0000 07 00000000:00000000 00:00000000 00000000     0        0 21360 2 0000000000000000 0         \n"
    "  601: 3500007F:0035 00000000:0000 07 00000000:00000000 00:00000000 00000000   101        0 21361 2 0000000000000000 0         \n"
    "  602: 0A00020F:0043 00000000:0000 07 00000000:00000000 00:00000000 00000000     0        0 21362 2 0000000000000000 0         \n"
    "  700: 00000000:1F90 00000000:0000 07 00000000:00000000 00:00000000 00000000     0        0 21370 2 0000000000000000 0         \n");

const QByteArray udp6 = QByteArrayLiteral(
    "  sl  local_address                         remote_address                        st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode ref pointer drops\n"
    "  100: 00000000000000000000000000000000:0035 00000000000000000000000000000000:0000 07 00000000:00000000 00:00000000 00000000     0        0 22000 2 0000000000000000 0\n"
    "  101: 00000000000000000000000001000000:0035 00000000000000000000000000000000:0000 07 00000000:00000000 00:00000000 00000000     0        0 22001 2 0000000000000000 0\n"
    "  102: 0000000000000000FFFF00000170A8C0:0043 00000000000000000000000000000000:0000 07 00000000:00000000 00:00000000 00000000     0        0 22002 2 0000000000000000 0\n");

const QByteArray routes = QByteArrayLiteral(
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT                                                       \n"
    "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0                                                                               \n"
    "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0                                                                               \n"
    "usb0\t0001A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0                                                                               \n"
    "ppp0\t00000000\t00000000\t0000\t0\t0\t0\t00000000\t0\t0\t0                                                                               \n");

// The fixtures spell out bytes in little-endian order, so the tests that depend on that order ask
// here first and skip themselves on other machines.
bool littleEndian()
{
    return Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
}

// A message's NL80211_ATTR_SUPPORTED_IFTYPES (32) with `payload` inside, as
// the kernel lays it out: little-endian length and nested type, padding to
// four bytes.
QByteArray supportedTypes(const QByteArray &payload)
{
    // The length counts the four header bytes and the payload but not the padding. A payload of 6
    // bytes gives length 10, while the finished attribute takes 12 bytes.
    const quint16 length = quint16(4 + payload.size());
    QByteArray attribute;
    // Low byte first: 0x20 0x80 is the type 0x8020, which is 32 with the nested bit 0x8000 set.
    attribute.append(char(length & 0xff)).append(char(length >> 8)).append('\x20').append('\x80');
    attribute += payload;
    // Netlink attributes start on four-byte boundaries. The zeros added here lie outside the
    // length written above, so a parser that keeps to the length does not take them for payload.
    while (attribute.size() % 4)
        attribute.append('\0');
    return attribute;
}

// A netlink flag attribute of `type` (header only), in little-endian order.
QByteArray flag(quint16 type)
{
    // The size 2 is given explicitly because the literal holds a zero byte: without it the
    // QByteArray would end after \x04. flag(3) yields 04 00 03 00, that is length 4 and type 3
    // with no data.
    return QByteArray("\x04\x00", 2) + char(type & 0xff) + char(type >> 8);
}

// Gives false when the file cannot be opened or fewer bytes than asked are accepted, so callers
// wrap it in QVERIFY. The file is closed on return, which flushes the content before the code
// under test reads it.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here. It pairs a test with its rows by name, `x` with `x_data`, so both must be renamed
// together, or QFETCH finds no data. The object has no fields: no test depends on what an earlier
// one left behind.
class TestPreflight : public QObject
{
    Q_OBJECT

private slots:
    void parsesSocketTables();
    void kernelAddress_data();
    void kernelAddress();
    void portHolders_data();
    void portHolders();
    void dnsmasqBinding_data();
    void dnsmasqBinding();
    void socketInode_data();
    void socketInode();
    void forwardPolicy_data();
    void forwardPolicy();
    void defaultRoute_data();
    void defaultRoute();
    void radioDrivers_data();
    void radioDrivers();
    void interfaceNames_data();
    void interfaceNames();
    void apMode_data();
    void apMode();
    void rfkillFlag_data();
    void rfkillFlag();
    void rfkillFolder_data();
    void rfkillFolder();
    void rfkillFolderRefusesFifo();
    void protection_data();
    void protection();
    void texts_data();
    void texts();
    void blockingDecides();
    void settingsBlock();
    void reportsInOrder_data();
    void reportsInOrder();
    void ipv6WithoutUplinkRoute_data();
    void ipv6WithoutUplinkRoute();
};

void TestPreflight::parsesSocketTables()
{
    // The heading line must not count as a socket: seven lines give six entries, in table order.
    // Addresses stay the kernel's hex text, while ports are converted from hex (0043 is 67, 1F90
    // is 8080) and inodes from decimal.
    const QList<Preflight::UdpSocket> sockets = Preflight::parseUdpTable(udp4);
    QCOMPARE(sockets.size(), 6);
    QCOMPARE(sockets.at(0).address, QByteArray("00000000"));
    QCOMPARE(sockets.at(0).port, quint16(67));
    QCOMPARE(sockets.at(0).inode, quint64(21345));
    QCOMPARE(sockets.at(1).address, QByteArray("0170A8C0"));
    QCOMPARE(sockets.at(1).port, quint16(53));
    QCOMPARE(sockets.at(5).port, quint16(8080));

    const QList<Preflight::UdpSocket> sockets6 = Preflight::parseUdpTable(udp6);
    QCOMPARE(sockets6.size(), 3);
    QCOMPARE(sockets6.at(2).address, QByteArray("0000000000000000FFFF00000170A8C0"));
    QCOMPARE(sockets6.at(2).port, quint16(67));
    QCOMPARE(sockets6.at(2).inode, quint64(22002));

    // Damaged lines are skipped, the good one after them is kept.
    const QByteArray damaged = QByteArrayLiteral("   sl  local_address\n"
                                                 "  1: 00000000:XYZ0 00000000:0000 07 0:0 0:0 0 0 0 5\n"
                                                 "  2: 00000000 00000000:0000 07 0:0 0:0 0 0 0 6\n"
                                                 "  3: 00000000:0043\n"
                                                 "  4: 000000:0043 00000000:0000 07 0:0 0:0 0 0 0 7\n"
                                                 "  5: 00000000:0043 00000000:0000 07 0:0 0:0 0 0 0 notanumber\n"
                                                 "  6: 00000000:0035 00000000:0000 07 0:0 0:0 0 0 0 8\n");
    const QList<Preflight::UdpSocket> kept = Preflight::parseUdpTable(damaged);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.at(0).inode, quint64(8));
    QCOMPARE(kept.at(0).port, quint16(53));
    // Empty input gives an empty list and is not an error.
    QVERIFY(Preflight::parseUdpTable(QByteArray()).isEmpty());
}

void TestPreflight::kernelAddress_data()
{
    QTest::addColumn<QString>("dotted");
    QTest::addColumn<QByteArray>("hex");
    // The four bytes C0 A8 70 01 are written in reverse as upper-case hex, 01 70 A8 C0. The result
    // must match the table's spelling exactly, because the socket addresses are kept as text.
    QTest::newRow("access point") << "192.168.112.1" << QByteArray("0170A8C0");
    QTest::newRow("loopback") << "127.0.0.1" << QByteArray("0100007F");
    QTest::newRow("ten net") << "10.0.0.5" << QByteArray("0500000A");
    QTest::newRow("any") << "0.0.0.0" << QByteArray("00000000");
    // Surrounding white space, line feed included, is dropped before the address is split.
    QTest::newRow("blanks around") << " 192.168.112.1\n" << QByteArray("0170A8C0");
    // From here on the text is no IPv4 address and the result must be empty. An empty result is
    // also a valid input further on: the "dns, no address" row of the port test passes one.
    QTest::newRow("byte too big") << "256.1.1.1" << QByteArray();
    QTest::newRow("three parts") << "192.168.1" << QByteArray();
    QTest::newRow("empty part") << "192..1.1" << QByteArray();
    QTest::newRow("letters") << "a.b.c.d" << QByteArray();
    // Qt's number conversion accepts a leading plus, so a part has to be checked for being digits,
    // not just for converting.
    QTest::newRow("sign") << "+1.2.3.4" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
}

void TestPreflight::kernelAddress()
{
    // Checked before the row's data is fetched; QSKIP leaves the function, so on a big-endian
    // machine each row is reported as skipped, not failed.
    if (!littleEndian())
        QSKIP("the fixtures are the kernel's output on a little-endian machine");
    QFETCH(QString, dotted);
    QFETCH(QByteArray, hex);
    QCOMPARE(Preflight::kernelHexIPv4(dotted), hex);
}

void TestPreflight::portHolders_data()
{
    using Mode = DnsmasqFile::BindMode;
    QTest::addColumn<quint16>("port");
    QTest::addColumn<QByteArray>("apHex");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("loopbackExcluded");
    // Sockets are identified by their inode in the two tables above. The order matters as well:
    // matches from the IPv4 table come first, then those from the IPv6 table, each in table order.
    QTest::addColumn<QList<quint64>>("inodes");
    // 67: dnsmasq's DHCP socket is on 0.0.0.0 in every mode, so any IPv4
    // address clashes (10.0.2.15, another interface's, too), and the
    // access point's address mapped into IPv6. Whether a bind mode shares the
    // port with them is the kernel's to say, not the table's.
    for (const Mode mode : {Mode::Wildcard, Mode::Interfaces, Mode::Dynamic})
        QTest::addRow("dhcp, mode %d", int(mode))
            << quint16(67) << QByteArray("0170A8C0") << int(mode) << true << QList<quint64>{21345, 21362, 22002};
    // 53 without a bind option: dnsmasq takes 0.0.0.0 and ::, which clashes
    // with every address, a local resolver's loopback ones included.
    QTest::newRow("dns, wildcard") << quint16(53) << QByteArray("0170A8C0") << int(Mode::Wildcard) << true
                                   << QList<quint64>{21350, 21360, 21361, 22000, 22001};
    // Binding the interface and not the loopback one: the access point's own
    // address and "::"; not the loopback addresses a local resolver uses
    // (127.0.0.1, 127.0.0.53, ::1).
    QTest::newRow("dns, bind-dynamic without lo")
        << quint16(53) << QByteArray("0170A8C0") << int(Mode::Dynamic) << true << QList<quint64>{21350, 22000};
    // For port 53 the two binding modes give the same holders. What changes the result is whether
    // dnsmasq binds at all (the wildcard row) and whether lo is left out.
    QTest::newRow("dns, bind-interfaces without lo")
        << quint16(53) << QByteArray("0170A8C0") << int(Mode::Interfaces) << true << QList<quint64>{21350, 22000};
    // With lo, which dnsmasq adds by itself: 127.0.0.1 and ::1 as well, still
    // not systemd-resolved's 127.0.0.53.
    QTest::newRow("dns, bind-interfaces with lo") << quint16(53) << QByteArray("0170A8C0") << int(Mode::Interfaces)
                                                  << false << QList<quint64>{21350, 21360, 22000, 22001};
    // Another access point address: only the wildcard sockets count.
    QTest::newRow("dns, other address") << quint16(53) << QByteArray("0132A8C0") << int(Mode::Dynamic) << true
                                        << QList<quint64>{22000};
    // An empty address must match nothing by itself. The socket on "::" still remains, because it
    // clashes whatever the access point's address is.
    QTest::newRow("dns, no address") << quint16(53) << QByteArray() << int(Mode::Dynamic) << true
                                     << QList<quint64>{22000};
    // Wildcard mode with lo included is the widest match there is, so an empty result here shows
    // that the port alone rules sockets out.
    QTest::newRow("free port") << quint16(5353) << QByteArray("0170A8C0") << int(Mode::Wildcard) << false
                               << QList<quint64>{};
}

void TestPreflight::portHolders()
{
    QFETCH(quint16, port);
    QFETCH(QByteArray, apHex);
    QFETCH(int, mode);
    QFETCH(bool, loopbackExcluded);
    QFETCH(QList<quint64>, inodes);
    if (!littleEndian())
        QSKIP("the fixtures are the kernel's output on a little-endian machine");
    DnsmasqFile::Binding binding;
    // The mode travels through the test data as a plain int and is turned back into the enum here,
    // so the rows do not depend on the enum's numeric values.
    binding.mode = DnsmasqFile::BindMode(mode);
    binding.loopbackExcluded = loopbackExcluded;
    QList<quint64> found;
    // The same two tables serve each row; port, address and binding alone select from them. Just
    // the inodes are collected, which keeps the expected lists short and still identifies each
    // socket.
    for (const Preflight::UdpSocket &socket : Preflight::portHolders(udp4, udp6, apHex, port, binding))
        found.append(socket.inode);
    // Compares the lists element by element, so a missing, extra, repeated or reordered holder
    // fails the row.
    QCOMPARE(found, inodes);
}

void TestPreflight::dnsmasqBinding_data()
{
    using Mode = DnsmasqFile::BindMode;
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("loopbackExcluded");
    // How dnsmasq 2.90 read each of these in the sandbox (which addresses it
    // bound, or that it refused the line).
    QTest::newRow("empty") << "" << int(Mode::Wildcard) << false;
    QTest::newRow("earlier default file")
        << "#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\ndhcp-range=192.168.112.2,192.168.112.225,1h\n"
        << int(Mode::Wildcard) << false;
    // Both settings come from one text here, and the last line has no line feed. Other options in
    // between must not disturb the result.
    QTest::newRow("generated file")
        << "#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\ndhcp-range=192.168.112.2,192.168.112.225,1h\n\n"
           "bind-dynamic\nexcept-interface=lo\nno-ping\ndhcp-rapid-commit"
        << int(Mode::Dynamic) << true;
    QTest::newRow("bind-interfaces") << "interface=wlan0\nbind-interfaces\n" << int(Mode::Interfaces) << false;
    // Leading blanks and tabs, a carriage return before the line feed and a trailing comment all
    // have to be removed before the option is compared.
    QTest::newRow("blanks and a comment after it") << "interface=wlan0\n \tbind-interfaces   # mine\r\n"
                                                   << int(Mode::Interfaces) << false;
    QTest::newRow("last line without line feed") << "interface=wlan0\nbind-dynamic" << int(Mode::Dynamic) << false;
    QTest::newRow("commented out") << "#bind-interfaces\n# bind-dynamic\n" << int(Mode::Wildcard) << false;
    // dnsmasq refuses these lines: no bind option.
    QTest::newRow("comment without a blank") << "bind-interfaces#mine\n" << int(Mode::Wildcard) << false;
    // Option names are compared with their case, so this line leaves the mode at Wildcard.
    QTest::newRow("other letter case") << "BIND-INTERFACES\n" << int(Mode::Wildcard) << false;
    // The exclusion stands before the bind option here and after it in the next row: the order of
    // the lines must not matter.
    QTest::newRow("except-interface=lo") << "except-interface=lo\nbind-interfaces\n" << int(Mode::Interfaces) << true;
    QTest::newRow("except-interface, blanks around =") << "bind-interfaces\nexcept-interface = lo\n"
                                                       << int(Mode::Interfaces) << true;
    // The value is a comma-separated list, and the blank after the comma is not part of the name.
    // A comparison with the whole value would miss lo.
    QTest::newRow("except-interface list") << "bind-dynamic\nexcept-interface=eth0, lo\n" << int(Mode::Dynamic) << true;
    // A trailing * matches by prefix, so l* covers lo. The next row holds the opposite cases: lo0
    // is a different name, not a prefix match, and eth* does not reach lo.
    QTest::newRow("except-interface pattern") << "bind-dynamic\nexcept-interface=l*\n" << int(Mode::Dynamic) << true;
    QTest::newRow("except-interface of another") << "bind-dynamic\nexcept-interface=lo0\nexcept-interface=eth*\n"
                                                 << int(Mode::Dynamic) << false;
    QTest::newRow("except-interface commented out") << "bind-dynamic\n#except-interface=lo\n"
                                                    << int(Mode::Dynamic) << false;
    // The name of this option ends in the same words as a real exclusion would, so the whole
    // option name has to be compared, not its ending.
    QTest::newRow("no DHCP on lo is not except-interface") << "bind-dynamic\nno-dhcp-interface=lo\n"
                                                           << int(Mode::Dynamic) << false;
    // A # with no blank before it belongs to the value. The bind option on the following line must
    // still be found.
    QTest::newRow("# inside a value") << "server=/a#b/1.2.3.4\nbind-dynamic\n" << int(Mode::Dynamic) << false;
    // Inside quotes even a # after a blank is text. On the second line the # stands outside
    // quotes, so it starts a comment, and the quotes within that comment have no effect.
    QTest::newRow("quoted # is no comment") << "txt-record=\"x #y\"\nbind-interfaces # \"z\"\n"
                                            << int(Mode::Interfaces) << false;
}

void TestPreflight::dnsmasqBinding()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(bool, loopbackExcluded);
    const DnsmasqFile::Binding binding = DnsmasqFile::binding(text);
    QCOMPARE(int(binding.mode), mode);
    QCOMPARE(binding.loopbackExcluded, loopbackExcluded);
}

void TestPreflight::socketInode_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<quint64>("inode");
    QTest::newRow("socket") << QByteArray("socket:[21345]") << quint64(21345);
    // This is 2^64 - 1, the largest quint64. Parsing through a signed or narrower type would lose
    // it.
    QTest::newRow("largest") << QByteArray("socket:[18446744073709551615]") << quint64(18446744073709551615ULL);
    // Zero is the answer for whatever is not a complete socket:[number] link, so a caller must
    // treat 0 as "no socket" and not look it up in a table.
    QTest::newRow("pipe") << QByteArray("pipe:[21345]") << quint64(0);
    QTest::newRow("file") << QByteArray("/dev/null") << quint64(0);
    QTest::newRow("empty brackets") << QByteArray("socket:[]") << quint64(0);
    QTest::newRow("letters") << QByteArray("socket:[12a]") << quint64(0);
    // The digits alone would convert; without the closing bracket the text is still refused.
    QTest::newRow("unclosed") << QByteArray("socket:[123") << quint64(0);
    QTest::newRow("empty") << QByteArray() << quint64(0);
}

void TestPreflight::socketInode()
{
    QFETCH(QByteArray, target);
    QFETCH(quint64, inode);
    QCOMPARE(Preflight::socketInode(target), inode);
}

void TestPreflight::forwardPolicy_data()
{
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<bool>("drops");
    // What counts is the chain's policy, the -P line. The jumps that follow it do not matter.
    QTest::newRow("docker") << QByteArray("-P FORWARD DROP\n-A FORWARD -j DOCKER-USER\n-A FORWARD -j "
                                          "DOCKER-ISOLATION-STAGE-1\n")
                            << true;
    QTest::newRow("drop alone, no line feed") << QByteArray("-P FORWARD DROP") << true;
    // A DROP rule inside the chain is not the policy: with -P FORWARD ACCEPT the answer stays
    // false.
    QTest::newRow("accept") << QByteArray("-P FORWARD ACCEPT\n-A FORWARD -j DROP\n") << false;
    // iptables lists a chain's policy ahead of its rules, so a policy line further down is not
    // accepted as one.
    QTest::newRow("drop not first") << QByteArray("-A FORWARD -i wlan0 -j ACCEPT\n-P FORWARD DROP\n") << false;
    QTest::newRow("other chain") << QByteArray("-P INPUT DROP\n") << false;
    // No listing means no statement about the policy, so it gives false and not a drop.
    QTest::newRow("nothing") << QByteArray() << false;
}

void TestPreflight::forwardPolicy()
{
    QFETCH(QByteArray, rules);
    QFETCH(bool, drops);
    QCOMPARE(Preflight::forwardPolicyDrops(rules), drops);
}

void TestPreflight::defaultRoute_data()
{
    QTest::addColumn<QString>("iface");
    QTest::addColumn<bool>("has");
    QTest::newRow("eth0, default through a gateway") << "eth0" << true;
    QTest::newRow("usb0, only its own network") << "usb0" << false;
    // The destination is zero as for a real default route; the missing up bit in the flags is what
    // rules it out.
    QTest::newRow("ppp0, default route not up") << "ppp0" << false;
    // "eth" begins the name eth0 in the table, so the interface column has to be compared in full.
    QTest::newRow("name prefix") << "eth" << false;
    QTest::newRow("absent") << "wlan1" << false;
}

void TestPreflight::defaultRoute()
{
    QFETCH(QString, iface);
    QFETCH(bool, has);
    QCOMPARE(Preflight::hasDefaultRoute(routes, iface), has);
    // Runs for each row: with an empty table no interface has a default route, not even eth0.
    QVERIFY(!Preflight::hasDefaultRoute(QByteArray(), iface));
}

void TestPreflight::radioDrivers_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<bool>("radio");
    QTest::newRow("nl80211") << "nl80211" << true;
    QTest::newRow("realtek") << "rtl871xdrv" << true;
    // An empty driver counts as a radio one, so leaving the setting blank does not turn off what
    // depends on it.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("none") << "none" << false;
    QTest::newRow("wired") << "wired" << false;
    // Blanks around the name and its letter case are ignored before the comparison.
    QTest::newRow("wired, odd case and blanks") << " Wired " << false;
}

void TestPreflight::radioDrivers()
{
    QFETCH(QString, driver);
    QFETCH(bool, radio);
    QCOMPARE(RadioPlan::drivesRadio(driver), radio);
}

void TestPreflight::interfaceNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plausible");
    QTest::addColumn<QString>("folder");
    QTest::newRow("wlan0") << "wlan0" << true << "/sys/class/net/wlan0";
    // Linux holds interface names in 16 bytes with the closing zero, so 15 is the longest possible
    // name and the 16 of the next row are refused.
    QTest::newRow("15 bytes") << "abcdefghijklmno" << true << "/sys/class/net/abcdefghijklmno";
    QTest::newRow("16 bytes") << "abcdefghijklmnop" << false << "";
    QTest::newRow("empty") << "" << false << "";
    // The name becomes part of a path below /sys/class/net, so slashes and the names "." and ".."
    // would lead to a different folder. They are refused, and the folder comes back empty.
    QTest::newRow("climbs") << "../../etc" << false << "";
    QTest::newRow("slash") << "a/b" << false << "";
    QTest::newRow("dot") << "." << false << "";
    QTest::newRow("dot dot") << ".." << false << "";
    QTest::newRow("blank") << "wl an" << false << "";
    // A trailing line feed makes the name invalid; unlike in the address test above, it is not
    // trimmed away.
    QTest::newRow("line feed") << "wlan0\n" << false << "";
}

void TestPreflight::interfaceNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plausible);
    QFETCH(QString, folder);
    // The two functions have to agree: wherever the name is not plausible the expected folder is
    // empty, so a caller can test the folder alone.
    QCOMPARE(Wireless::plausibleInterfaceName(name), plausible);
    QCOMPARE(Wireless::interfaceFolder(name), folder);
}

void TestPreflight::apMode_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("ap");
    // Interface modes: 1 ad-hoc, 2 station, 3 access point, 4 AP VLAN,
    // 6 monitor, 7 mesh point, 10 P2P device.
    QTest::newRow("station and access point") << flag(1) + flag(2) + flag(3) + flag(4) + flag(6) << true;
    // Monitor (6) and P2P device (10) modes do not stand in for access point mode (3).
    QTest::newRow("station only") << flag(2) + flag(6) + flag(10) << false;
    QTest::newRow("access point last") << flag(2) + flag(7) + flag(3) << true;
    QTest::newRow("empty") << QByteArray() << false;
    // An attribute of 5 bytes takes 8 with its padding; the next one follows.
    QTest::newRow("padded attribute before") << QByteArray("\x05\x00\x02\x00\x01\x00\x00\x00", 8) + flag(3) << true;
    // A length of zero is less than the header itself and would never move a parser forward, so
    // reading ends here. Neither this attribute, although its type is 3, nor the good one after it
    // counts.
    QTest::newRow("length zero") << QByteArray("\x00\x00\x03\x00", 4) + flag(3) << false;
    // The header claims 16 bytes while 8 are left in the payload. Reading ends there, so the valid
    // access point flag behind it is not found.
    QTest::newRow("length past the end") << QByteArray("\x10\x00\x02\x00", 4) + flag(3) << false;
    // Two bytes are too few for a header. The zeros that supportedTypes() appends to reach 12
    // bytes must not be read as the rest of it.
    QTest::newRow("cut header") << flag(2) + QByteArray("\x04\x00", 2) << false;
}

void TestPreflight::apMode()
{
    if (!littleEndian())
        QSKIP("the fixtures are netlink attributes in little-endian order");
    QFETCH(QByteArray, payload);
    QFETCH(bool, ap);
    // The braces make a list with one message, the attribute just built. The test goes through the
    // whole parser and asks for its verdict, instead of calling an inner step.
    QCOMPARE(RadioCard::parseWiphy({supportedTypes(payload)}).canBeAccessPoint(), ap);
}

void TestPreflight::rfkillFlag_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("set");
    QTest::newRow("blocked") << QByteArray("1\n") << true;
    QTest::newRow("free") << QByteArray("0\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // The content has to be exactly 1 apart from the line feed; a check of the first character
    // alone would take "10" for blocked.
    QTest::newRow("ten") << QByteArray("10\n") << false;
}

void TestPreflight::rfkillFlag()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, set);
    QCOMPARE(Wireless::rfkillFlagSet(content), set);
}

void TestPreflight::rfkillFolder_data()
{
    // Each switch "soft hard" as its files say; "-" for a switch without files.
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<bool>("soft");
    QTest::addColumn<bool>("hard");
    QTest::newRow("no switch") << QStringList{} << false << false;
    QTest::newRow("free") << QStringList{"0 0"} << false << false;
    QTest::newRow("soft") << QStringList{"1 0"} << true << false;
    QTest::newRow("hard") << QStringList{"0 1"} << false << true;
    QTest::newRow("both") << QStringList{"1 1"} << true << true;
    // The blocks add up over the switches: one blocked switch is enough, wherever it comes in the
    // list.
    QTest::newRow("second switch blocked") << QStringList{"0 0", "1 0"} << true << false;
    // The switch folder exists, but without soft and hard files. That reads as not blocked.
    QTest::newRow("switch without files") << QStringList{"-"} << false << false;
}

void TestPreflight::rfkillFolder()
{
    QFETCH(QStringList, switches);
    QFETCH(bool, soft);
    QFETCH(bool, hard);
    QTemporaryDir phy;
    // The temporary folder stands in for the radio's sysfs folder and is removed with its content
    // at the end of each row.
    QVERIFY(phy.isValid());
    // Files that are not switches are left alone.
    QVERIFY(QDir(phy.path()).mkdir(QStringLiteral("ieee80211")));
    QVERIFY(writeFile(phy.filePath(QStringLiteral("index")), "0\n"));
    for (int i = 0; i < switches.size(); ++i) {
        // Numbering starts at 3, so the switches have to be found by listing the folder; code that
        // simply opened rfkill0 would find nothing.
        const QString folder = phy.filePath(QStringLiteral("rfkill%1").arg(i + 3));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(writeFile(folder + QStringLiteral("/type"), "wlan\n"));
        // Leaves the folder with its type file and nothing else, the case of a switch whose state
        // cannot be read.
        if (switches.at(i) == QLatin1String("-"))
            continue;
        const QStringList values = switches.at(i).split(QLatin1Char(' '));
        QVERIFY(writeFile(folder + QStringLiteral("/soft"), values.at(0).toLatin1() + '\n'));
        QVERIFY(writeFile(folder + QStringLiteral("/hard"), values.at(1).toLatin1() + '\n'));
    }
    const Wireless::RadioBlock block = Wireless::radioBlock(phy.path());
    QCOMPARE(block.soft, soft);
    QCOMPARE(block.hard, hard);
}

void TestPreflight::rfkillFolderRefusesFifo()
{
    QTemporaryDir phy;
    QVERIFY(phy.isValid());
    const QString folder = phy.filePath(QStringLiteral("rfkill0"));
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(HostilePaths::fifo(folder + QStringLiteral("/soft")));
    QVERIFY(writeFile(folder + QStringLiteral("/hard"), "1\n"));
    // The FIFO would block a plain read for ever; it is refused unread.
    const Wireless::RadioBlock block = Wireless::radioBlock(phy.path());
    // The refused file counts as not blocked, and the hard file beside it is still read: one
    // unreadable file must not hide the other's answer.
    QVERIFY(!block.soft);
    QVERIFY(block.hard);
}

namespace {
// Expected text of the one message that protectionFindings() gives in these tests. The two sets of
// lengths describe the same keys: 5, 13 and 16 characters are 40, 104 and 128 bits, and so are 10,
// 26 and 32 hex digits at 4 bits each.
const QString wepKeyRefused = QStringLiteral(
    "The stored protection is WEP, and its key is not one a WEP network can use: it must have 5, 13 or 16 "
    "characters (Latin letters, digits, signs and blanks) or 10, 26 or 32 hexadecimal digits (0-9, a-f). Choose a "
    "protection in the options and save it (WPA/WPA2 or a newer one is safer than WEP), then activate again.");
}

void TestPreflight::protection_data()
{
    QTest::addColumn<QString>("protection");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("blocks");
    QTest::newRow("WEP, 5 characters") << "WEP"
                                       << "abcde" << false;
    QTest::newRow("WEP, 13 characters") << "WEP"
                                        << "abcdefghijklm" << false;
    QTest::newRow("WEP, 16 characters") << "WEP"
                                        << "abcdefghijklmnop" << false;
    QTest::newRow("WEP, 10 hex digits") << "WEP"
                                        << "0123456789" << false;
    QTest::newRow("WEP, 26 hex digits") << "WEP"
                                        << "0123456789abcdef0123456789" << false;
    QTest::newRow("WEP, 32 hex digits") << "WEP"
                                        << "0123456789abcdef0123456789abcdef" << false;
    // With its quotes the key is 15 characters long, which is no valid length. It passes because
    // the quotes are not counted, leaving 13.
    QTest::newRow("WEP, 13 characters in quotes") << "WEP"
                                                  << "\"abcdefghijklm\"" << false;
    QTest::newRow("WEP, 11 characters") << "WEP"
                                        << "abcdefghijk" << true;
    QTest::newRow("WEP, 25 hex digits") << "WEP"
                                        << "0123456789abcdef012345678" << true;
    // 26 is a valid length for hex digits only. The final x makes this plain text, for which 26 is
    // not allowed.
    QTest::newRow("WEP, 26 characters not all hex") << "WEP"
                                                    << "0123456789abcdef012345678x" << true;
    // Five letters would be the right count, but they are not Latin; in UTF-8 they take 10 bytes,
    // so counting characters is not enough.
    QTest::newRow("WEP, 5 Cyrillic letters") << "WEP" << QStringLiteral("ключи") << true;
    QTest::newRow("WEP, empty") << "WEP"
                                << "" << true;
    // The passphrase rules of the other protections are the options window's.
    QTest::newRow("WPA/WPA2, 11 characters") << "WPA3"
                                             << "abcdefghijk" << false;
    QTest::newRow("None, empty") << "None"
                                 << "" << false;
    // The protection's name is compared with its case. "wep" is not taken for WEP, so its
    // three-character key raises no finding.
    QTest::newRow("wep in lower case is open") << "wep"
                                               << "abc" << false;
}

void TestPreflight::protection()
{
    QFETCH(QString, protection);
    QFETCH(QString, key);
    QFETCH(bool, blocks);
    const QList<Preflight::Finding> findings = Preflight::protectionFindings(protection, key);
    // Rows that do not block expect no finding at all, not even a warning. The early return keeps
    // first() below from being called on an empty list.
    if (!blocks) {
        QCOMPARE(findings.size(), 0);
        return;
    }
    QCOMPARE(findings.size(), 1);
    QCOMPARE(findings.first().severity, Preflight::Severity::Blocking);
    QCOMPARE(findings.first().text, wepKeyRefused);
    // The key is a secret: never in the text.
    if (!key.isEmpty())
        QVERIFY(!findings.first().text.contains(key));
}

void TestPreflight::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The messages are built while the rows are set up, so the functions under test run in this
    // slot and texts() merely compares strings.
    QTest::newRow("port 67")
        << Preflight::portHeldText(67, QStringLiteral("busybox"), 4711)
        << "UDP port 67 (DHCP) is already used by busybox (process 4711) on an address the access point needs. "
           "Stop that program or make it free the port, then activate again.";
    // A process name is foreign text and may contain %1. It has to come out unchanged, which
    // chained arg() calls would not ensure: a later call would replace placeholders brought in by
    // the name.
    QTest::newRow("port 53, name with placeholders")
        << Preflight::portHeldText(53, QStringLiteral("x%1%4"), 12)
        << "UDP port 53 (DNS) is already used by x%1%4 (process 12) on an address the access point needs. "
           "Stop that program or make it free the port, then activate again.";
    QTest::newRow("port, unknown process")
        << Preflight::portHeldUnknownText(53)
        << "UDP port 53 (DNS) is already used on an address the access point needs, by a process that could not "
           "be found. Free the port, then activate again.";
    // Program and package are separate arguments that happen to have the same value here.
    QTest::newRow("program") << Preflight::programMissingText(QStringLiteral("hostapd"), QStringLiteral("hostapd"))
                             << "hostapd is not installed. Install the Debian package hostapd (apt install "
                                "hostapd), then activate again.";
    QTest::newRow("route") << Preflight::noDefaultRouteText(QStringLiteral("eth0"))
                           << "The Internet interface eth0 has no default route: the access point will work, but "
                              "its clients may have no Internet access. Connect eth0 to the Internet first.";
}

void TestPreflight::texts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestPreflight::blockingDecides()
{
    using F = Preflight::Finding;
    using S = Preflight::Severity;
    // No findings at all must let the activation go on.
    QVERIFY(!Preflight::blocks({}));
    QVERIFY(!Preflight::blocks({F{S::Warning, QStringLiteral("a")}, F{S::Warning, QStringLiteral("b")}}));
    // The blocking finding stands second, so looking at the first entry is not enough.
    QVERIFY(Preflight::blocks({F{S::Warning, QStringLiteral("a")}, F{S::Blocking, QStringLiteral("b")}}));
}

// Each broken rule of the settings is a blocking finding that names the
// setting; a missing interface keeps the words it always had.
void TestPreflight::settingsBlock()
{
    using Fault = SettingsCheck::Fault;
    // Each problem holds the fault, the setting's key, its value and a message. For a missing
    // interface the text is built from the value wlan7, and the message "unused" must not appear.
    // For the empty name it is the message plus the key.
    const QList<Preflight::Finding> findings = Preflight::settingsFindings(
        {{Fault::InterfaceMissing, QStringLiteral("AP/Iface"), QStringLiteral("wlan7"), QStringLiteral("unused")},
         {Fault::SsidEmpty, QStringLiteral("AP/SSID"), QString(), QStringLiteral("The name is empty.")}});
    QCOMPARE(findings.size(), 2);
    QCOMPARE(findings.at(0).severity, Preflight::Severity::Blocking);
    QCOMPARE(findings.at(0).text, QStringLiteral("The interface wlan7 does not exist. Choose an existing wireless "
                                                 "interface in the options, then activate again."));
    QCOMPARE(findings.at(1).severity, Preflight::Severity::Blocking);
    QCOMPARE(findings.at(1).text, QStringLiteral("The name is empty. Correct the setting AP/SSID in the options and "
                                                 "save it, then activate again."));
    QVERIFY(Preflight::settingsFindings({}).isEmpty());
}

void TestPreflight::reportsInOrder_data()
{
    using F = Preflight::Finding;
    using S = Preflight::Severity;
    QTest::addColumn<QList<Preflight::Finding>>("findings");
    // The expected calls in order, one string per callback. The number after "log" is the numeric
    // value of EventLog::Type: 0 for a warning finding and 2 for a blocking one, so renumbering
    // that enum breaks these rows.
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("stop");
    QTest::newRow("nothing") << QList<F>{} << QStringList{} << false;
    // Each finding is logged and then shown as a step before the next one starts; the calls are
    // not grouped by kind.
    QTest::newRow("warnings") << QList<F>{F{S::Warning, QStringLiteral("no route")},
                                          F{S::Warning, QStringLiteral("drop")}}
                              << QStringList{"log 0 no route", "step no route", "log 0 drop", "step drop"} << false;
    // A blocking finding does not end the report: the second one is still logged and shown, so the
    // user learns of both ports at once. The result true comes on top of that.
    QTest::newRow("blocking after a warning")
        << QList<F>{F{S::Warning, QStringLiteral("no route")}, F{S::Blocking, QStringLiteral("port 67")},
                    F{S::Blocking, QStringLiteral("port 53")}}
        << QStringList{"log 0 no route", "step no route", "log 2 port 67",
                       "step port 67",   "log 2 port 53", "step port 53"}
        << true;
}

void TestPreflight::reportsInOrder()
{
    QFETCH(QList<Preflight::Finding>, findings);
    QFETCH(QStringList, calls);
    QFETCH(bool, stop);
    QStringList seen;
    // Both callbacks append to the same list, which is what makes their relative order visible.
    // They capture it by reference, and report() has called them by the time it returns.
    const bool stops = Preflight::report(
        findings,
        [&](EventLog::Type type, const QString &text) {
            seen.append(QStringLiteral("log %1 %2").arg(int(type)).arg(text));
        },
        [&](const QString &text) { seen.append(QStringLiteral("step ") + text); });
    QCOMPARE(seen, calls);
    QCOMPARE(stops, stop);
}

void TestPreflight::ipv6WithoutUplinkRoute_data()
{
    QTest::addColumn<bool>("ipv6On");
    QTest::addColumn<bool>("route");
    QTest::addColumn<QString>("uplink");
    QTest::addColumn<QStringList>("texts");
    // The %1 is filled in per row with the uplink's name. The second row uses another name to show
    // that the text follows the argument and is not fixed to eth0.
    const QString localOnly = QStringLiteral(
        "IPv6 for clients is on, but the Internet interface %1 has no IPv6 default route: clients get IPv6 "
        "addresses on the access point's network only (no Internet over IPv6); IPv4 still takes them to the "
        "Internet.");
    QTest::newRow("on, no route") << true << false << "eth0" << QStringList{localOnly.arg("eth0")};
    QTest::newRow("on, no route, other uplink") << true << false << "enp3s0" << QStringList{localOnly.arg("enp3s0")};
    // Having the route or having IPv6 switched off is each enough for silence; the finding needs
    // IPv6 on and the route missing.
    QTest::newRow("on, route") << true << true << "eth0" << QStringList();
    QTest::newRow("off, no route") << false << false << "eth0" << QStringList();
    QTest::newRow("off, route") << false << true << "eth0" << QStringList();
}

void TestPreflight::ipv6WithoutUplinkRoute()
{
    QFETCH(bool, ipv6On);
    QFETCH(bool, route);
    QFETCH(QString, uplink);
    QFETCH(QStringList, texts);
    const QList<Preflight::Finding> findings = Preflight::ipv6Findings(ipv6On, route, uplink);
    QStringList seen;
    for (const Preflight::Finding &finding : findings) {
        // Information only: the access point comes up all the same.
        QCOMPARE(finding.severity, Preflight::Severity::Warning);
        seen.append(finding.text);
    }
    // For the silent rows the loop above does not run, and an empty list is compared with an empty
    // list.
    QCOMPARE(seen, texts);
    QVERIFY(!Preflight::blocks(findings));
    // Reported as one information line (and its step text).
    QList<EventLog::Type> types;
    Preflight::report(
        findings, [&types](EventLog::Type type, const QString &) { types.append(type); }, [](const QString &) {});
    // As many Info entries as there are texts: one for the two rows with a finding, none for the
    // others. This ties Severity::Warning to the log type Info.
    QCOMPARE(types, QList<EventLog::Type>(texts.size(), EventLog::Type::Info));
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc output
// has to be included below because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestPreflight)
#include "tst_preflight.moc"
