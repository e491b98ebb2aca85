/*
 * Checks, over fixed tables and not a live system, which neighbour entries become a client's IPv6
 * addresses, when IPv6 counts as served, and how both reach the JSON and the text of a status
 * report. A slot runs once for each row its _data partner adds, and fetches the columns by name
 * and type. The report slots fill a StatusReport by hand, so a failure there points at the output
 * and not at the matching or judging rules. Being asked for and being served are kept apart
 * throughout, since the report words "off" and "not served" differently.
 */
#include "monitor/Devices.h"
#include "monitor/Ipv6Service.h"
#include "monitor/StatusReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The clients' IPv6 addresses matched from the neighbour table, whether IPv6
// is served, and both in the command line's status: pure rules over values
// as the kernel and the settings give them.
namespace {

using Neighbour = Ipv6State::Neighbour;
using Address = Ipv6State::Address;

// NUD_* of <linux/neighbour.h>
constexpr quint16 incomplete = 0x01;
constexpr quint16 reachable = 0x02;
constexpr quint16 stale = 0x04;
constexpr quint16 delay = 0x08;
constexpr quint16 probe = 0x10;
constexpr quint16 failed = 0x20;
constexpr quint16 noArp = 0x40;
constexpr quint16 permanent = 0x80;

// The first octet, 02, marks a locally administered unicast address, so neither can be a
// manufacturer's own. They differ in the last octet only, which makes a comparison of part of the
// address show up.
const QString phone = QStringLiteral("02:aa:00:00:00:07");
const QString laptop = QStringLiteral("02:aa:00:00:00:08");

// The gateway is the network's own ::1, so both strings have to change together. served() passes
// this when IPv6 is asked for, and a default-constructed Network when it is not.
ClientIpv6::Network network()
{
    return {QStringLiteral("fd3c:29a0:5d60::/64"), QStringLiteral("fd3c:29a0:5d60::1")};
}

// Fills the aggregate by position: text, prefix length, scope, flags, interface. Length, scope and
// flags are all integers, so a swapped pair would still compile.
Address address(const QString &text, int length, quint8 scope, quint32 flags, const QString &iface)
{
    return {text, length, scope, flags, iface};
}

} // namespace

// Qt can carry a type in a test column only once its metatype is known. The macro specialises a
// template of Qt's and has to stand at global scope, outside the unnamed namespace; there the
// short aliases are not used, but they name the same types.
Q_DECLARE_METATYPE(std::vector<Ipv6State::Neighbour>)
Q_DECLARE_METATYPE(std::vector<Ipv6State::Address>)
Q_DECLARE_METATYPE(Ipv6Service::State)

class TestClientsIpv6 : public QObject
{
    Q_OBJECT

private slots:
    void ipv6Of_data()
    {
        QTest::addColumn<QString>("mac");
        QTest::addColumn<std::vector<Neighbour>>("table");
        QTest::addColumn<QStringList>("expected");
        // The table lists fd3c: first and the result 2001: first, so the order comes from sorting
        // and not from the table. Reachable and stale entries both count.
        QTest::newRow("one global, one unique local, sorted")
            << phone
            << std::vector<Neighbour>{{"fd3c:29a0:5d60:0:aa:ff:fe00:7", phone, reachable},
                                      {"2001:db8:18::7", phone, stale}}
            << QStringList{"2001:db8:18::7", "fd3c:29a0:5d60:0:aa:ff:fe00:7"};
        // Entries are picked by link address: ::8 is in the same network and just as reachable,
        // but belongs to the laptop.
        QTest::newRow("another device's left out")
            << phone
            << std::vector<Neighbour>{{"fd3c:29a0:5d60::7", phone, reachable}, {"fd3c:29a0:5d60::8", laptop, reachable}}
            << QStringList{"fd3c:29a0:5d60::7"};
        // Link-local is fe80::/10, which runs from fe80 to febf. A test for the text "fe80" alone
        // would let febf::1 through.
        QTest::newRow("link-local left out") << phone
                                             << std::vector<Neighbour>{{"fe80::aa:ff:fe00:7", phone, reachable},
                                                                       {"febf::1", phone, reachable},
                                                                       {"fd3c:29a0:5d60::7", phone, delay}}
                                             << QStringList{"fd3c:29a0:5d60::7"};
        // In order: two multicast addresses, the unspecified one, loopback, an IPv4-mapped and an
        // IPv4-compatible address. Their states would all be accepted for an ordinary address, so
        // only the address itself can rule them out.
        QTest::newRow("nobody's addresses left out")
            << phone
            << std::vector<Neighbour>{{"ff02::1", phone, noArp | permanent},
                                      {"ff05::2", phone, permanent},
                                      {"::", phone, reachable},
                                      {"::1", phone, reachable},
                                      {"::ffff:192.168.112.7", phone, reachable},
                                      {"::192.168.112.7", phone, reachable}}
            << QStringList();
        // fec0 is the first value past febf, so this row and the febf::1 one pin the upper edge of
        // the range from both sides. It also shows that the probe state counts.
        QTest::newRow("just outside link-local kept")
            << phone << std::vector<Neighbour>{{"fec0::7", phone, probe}} << QStringList{"fec0::7"};
        // The state tells whether the link address can be relied on: incomplete, failed and no
        // state at all drop the entry, permanent keeps it. The link address matches in all four,
        // so the state alone decides.
        QTest::newRow("unknown link address left out")
            << phone
            << std::vector<Neighbour>{{"fd3c:29a0:5d60::7", phone, incomplete},
                                      {"fd3c:29a0:5d60::9", phone, failed},
                                      {"fd3c:29a0:5d60::a", phone, 0},
                                      {"fd3c:29a0:5d60::b", phone, permanent}}
            << QStringList{"fd3c:29a0:5d60::b"};
        // The two entries differ in state, so removing duplicates has to compare the address text
        // and not whole entries.
        QTest::newRow("each once") << phone
                                   << std::vector<Neighbour>{{"fd3c:29a0:5d60::7", phone, reachable},
                                                             {"fd3c:29a0:5d60::7", phone, stale}}
                                   << QStringList{"fd3c:29a0:5d60::7"};
        // The empty MAC equals the empty link address in the table, so plain equality would match
        // here. A client without a known device must get no addresses from entries that have none
        // either.
        QTest::newRow("no device") << QString() << std::vector<Neighbour>{{"fd3c:29a0:5d60::7", QString(), reachable}}
                                   << QStringList();
        // One text with digits that are not hexadecimal, one with an interface suffix and an empty
        // one. All are dropped without disturbing the rest of the table.
        QTest::newRow("not an address") << phone
                                        << std::vector<Neighbour>{{"fd3c::zz", phone, reachable},
                                                                  {"fe80::1%wlan0", phone, reachable},
                                                                  {"", phone, reachable}}
                                        << QStringList();
        // Twenty addresses go in and eight come out. The suffixes run from 10 to 23 in
        // hexadecimal, all two digits long, so sorting by text and sorting by value give the same
        // order.
        std::vector<Neighbour> many;
        QStringList firstEight;
        for (int i = 0; i < 20; ++i)
            many.push_back({QStringLiteral("fd3c:29a0:5d60::%1").arg(0x10 + i, 0, 16), phone, stale});
        // The eight lowest, ::10 to ::17. The limit keeps the front of the sorted list.
        for (int i = 0; i < 8; ++i)
            firstEight.append(QStringLiteral("fd3c:29a0:5d60::%1").arg(0x10 + i, 0, 16));
        QTest::newRow("bounded") << phone << many << firstEight;
    }
    // Comparing whole lists checks the order and the count as well as the contents.
    void ipv6Of()
    {
        QFETCH(QString, mac);
        QFETCH(std::vector<Neighbour>, table);
        QFETCH(QStringList, expected);
        QCOMPARE(Devices::ipv6Of(mac, table), expected);
    }

    void served_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::addColumn<std::vector<Address>>("addresses");
        QTest::addColumn<bool>("served");
        // The same address as network() gives for its gateway, on the interface that served() asks
        // about. The rows below change one thing at a time against it.
        const Address gateway = address("fd3c:29a0:5d60::1", 64, 0, 0x80, "wlan0");
        QTest::newRow("asked, held") << true << std::vector<Address>{gateway} << true;
        QTest::newRow("asked, not held") << true << std::vector<Address>{address("fe80::1", 64, 0x20, 0x80, "wlan0")}
                                         << false;
        // Same address, length and flags on eth0: holding it on another interface does not serve
        // the clients of wlan0.
        QTest::newRow("asked, held by another interface")
            << true << std::vector<Address>{address("fd3c:29a0:5d60::1", 64, 0, 0x80, "eth0")} << false;
        // Only the flags differ from the held gateway: 0xc8 is 0x80 with 0x40 and 0x08 added. The
        // address is listed on the interface but does not count as held.
        QTest::newRow("asked, duplicate found")
            << true << std::vector<Address>{address("fd3c:29a0:5d60::1", 64, 0, 0xc8, "wlan0")} << false;
        // An address left on the interface does not turn serving on; being asked for comes first.
        QTest::newRow("not asked, held") << false << std::vector<Address>{gateway} << false;
    }
    void served()
    {
        QFETCH(bool, asked);
        QFETCH(std::vector<Address>, addresses);
        QFETCH(bool, served);
        const Ipv6Service::State state =
            Ipv6Service::judge(asked ? network() : ClientIpv6::Network(), addresses, QStringLiteral("wlan0"));
        QCOMPARE(state.asked, asked);
        QCOMPARE(state.served, served);
        // Prefix and gateway come back whenever IPv6 is asked for, also when it is not served. The
        // status line needs them to name the address that is missing.
        QCOMPARE(state.prefix, asked ? QStringLiteral("fd3c:29a0:5d60::/64") : QString());
        QCOMPARE(state.gateway, asked ? QStringLiteral("fd3c:29a0:5d60::1") : QString());
    }

    // Without the settings: the dnsmasq file's router advertisements and an
    // address of the interface that is a /64's gateway.
    void servedFromDnsmasqFile_data()
    {
        // There is no column for served: the test slot takes it from whether a gateway is
        // expected.
        QTest::addColumn<QString>("file");
        QTest::addColumn<std::vector<Address>>("addresses");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("gateway");
        const QString announcing = QStringLiteral("interface=wlan0\nenable-ra\ndhcp-range=::,constructor:wlan0,"
                                                  "ra-stateless,64\n");
        const Address gateway = address("fd3c:29a0:5d60::1", 64, 0, 0x80, "wlan0");
        const Address link = address("fe80::1", 64, 0x20, 0x80, "wlan0");
        QTest::newRow("announcing, gateway held")
            << announcing << std::vector<Address>{link, gateway} << true << "fd3c:29a0:5d60::1";
        // No prefix is configured here, so the ::1 of any /64 on the interface will do, including
        // one with a subnet number such as 12.
        QTest::newRow("announcing, subnet gateway held")
            << announcing << std::vector<Address>{address("2001:db8:0:12::1", 64, 0, 0x80, "wlan0")} << true
            << "2001:db8:0:12::1";
        // The file asks for IPv6, so asked stays true though nothing can be served. In the rows
        // with an empty gateway, link-local, ::2, a /48, another interface and a duplicate are
        // each enough to fail.
        QTest::newRow("announcing, only link-local") << announcing << std::vector<Address>{link} << true << "";
        QTest::newRow("announcing, not ::1")
            << announcing << std::vector<Address>{address("fd3c:29a0:5d60::2", 64, 0, 0x80, "wlan0")} << true << "";
        QTest::newRow("announcing, not a /64")
            << announcing << std::vector<Address>{address("fd3c:29a0:5d60::1", 48, 0, 0x80, "wlan0")} << true << "";
        QTest::newRow("announcing, on another interface")
            << announcing << std::vector<Address>{address("fd3c:29a0:5d60::1", 64, 0, 0x80, "eth0")} << true << "";
        QTest::newRow("announcing, duplicate found")
            << announcing << std::vector<Address>{address("fd3c:29a0:5d60::1", 64, 0, 0xc8, "wlan0")} << true << "";
        // The gateway is held in this row and the next, so only the text of the file can make
        // asked false. A commented line must not count as the setting.
        QTest::newRow("commented out") << QStringLiteral("interface=wlan0\n#enable-ra\n")
                                       << std::vector<Address>{gateway} << false << "";
        // A dhcp-range alone is no sign of IPv6, since IPv4 uses the same key.
        QTest::newRow("IPv4 only") << QStringLiteral("interface=wlan0\ndhcp-range=192.168.112.2,192.168.112.254,1h\n")
                                   << std::vector<Address>{gateway} << false << "";
    }
    void servedFromDnsmasqFile()
    {
        QFETCH(QString, file);
        QFETCH(std::vector<Address>, addresses);
        QFETCH(bool, asked);
        QFETCH(QString, gateway);
        const Ipv6Service::State state = Ipv6Service::judgeFromDnsmasqFile(file, addresses, QStringLiteral("wlan0"));
        QCOMPARE(state.asked, asked);
        QCOMPARE(state.served, !gateway.isEmpty());
        QCOMPARE(state.gateway, gateway);
        // The prefix is the gateway without its final 1: "2001:db8:0:12::1" loses one character
        // and becomes "2001:db8:0:12::/64". This works because every expected gateway ends in
        // "::1".
        QCOMPARE(state.prefix, gateway.isEmpty() ? QString() : gateway.chopped(1) + QStringLiteral("/64"));
    }

    // --status --json: "ipv6" of the report and of each client.
    void statusJson_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("served");
        QTest::addColumn<bool>("interfaceUnread");
        QTest::addColumn<QByteArray>("expected"); // the "ipv6" object, compact
        // QJsonObject keeps its keys sorted, so the compact text has gateway, prefix, served in
        // that order whatever order the report wrote them in.
        QTest::newRow("served") << true << true << false
                                << QByteArray(R"({"gateway":"fd3c:29a0:5d60::1","prefix":"fd3c:29a0:5d60::/64",)"
                                              R"("served":true})");
        QTest::newRow("asked, not served")
            << true << false << false
            << QByteArray(R"({"gateway":"fd3c:29a0:5d60::1","prefix":"fd3c:29a0:5d60::/64","served":false})");
        QTest::newRow("off") << false << false << false
                             << QByteArray(R"({"gateway":null,"prefix":null,"served":false})");
        // Unlike "off", served is null here: without reading the interface the report cannot say
        // no. Readers of the JSON have to tell null from false.
        QTest::newRow("interface unread")
            << false << false << true << QByteArray(R"({"gateway":null,"prefix":null,"served":null})");
    }
    void statusJson()
    {
        QFETCH(bool, asked);
        QFETCH(bool, served);
        QFETCH(bool, interfaceUnread);
        QFETCH(QByteArray, expected);
        StatusReport report;
        report.iface = QStringLiteral("wlan0");
        // When not asked for, report.ipv6 keeps its default value, the same for "off" and for
        // "interface unread". The unread list is what separates the two.
        if (asked)
            report.ipv6 = {true, served, QStringLiteral("fd3c:29a0:5d60::/64"), QStringLiteral("fd3c:29a0:5d60::1")};
        if (interfaceUnread)
            report.unread.append(StatusReport::Unread::Interface);
        StatusReport::Client client;
        client.ip = QStringLiteral("192.168.112.7");
        client.mac = phone;
        client.device = phone;
        client.ipv6 = QStringList{"2001:db8:18::7", "fd3c:29a0:5d60::7"};
        // This client gets no device and no addresses, so it shows what the report writes for
        // fields left at their defaults.
        StatusReport::Client quiet;
        quiet.ip = QStringLiteral("192.168.112.8");
        quiet.mac = laptop;
        report.clients = {client, quiet};
        // Parsing the output first makes the test independent of indentation and of the fields
        // around "ipv6".
        const QJsonObject object = QJsonDocument::fromJson(report.json()).object();
        QCOMPARE(QJsonDocument(object.value(QLatin1String("ipv6")).toObject()).toJson(QJsonDocument::Compact),
                 expected);
        const QJsonArray clients = object.value(QLatin1String("clients")).toArray();
        QCOMPARE(clients.size(), 2);
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(clients.at(0).toObject().value(QLatin1String("ipv6")).toArray(),
                 (QJsonArray{"2001:db8:18::7", "fd3c:29a0:5d60::7"}));
        // An empty array, not null, for a client the table has no address of.
        QVERIFY(clients.at(1).toObject().value(QLatin1String("ipv6")).isArray());
        // toArray() gives an empty array for null or a missing key too, so this comparison proves
        // nothing without the isArray() check before it.
        QCOMPARE(clients.at(1).toObject().value(QLatin1String("ipv6")).toArray(), QJsonArray());
    }

    void statusText_data()
    {
        QTest::addColumn<Ipv6Service::State>("ipv6");
        QTest::addColumn<bool>("interfaceUnread");
        QTest::addColumn<QString>("line");
        QTest::newRow("served") << Ipv6Service::State{true, true, "fd3c:29a0:5d60::/64", "fd3c:29a0:5d60::1"} << false
                                << "IPv6 for clients: served, network fd3c:29a0:5d60::/64, gateway fd3c:29a0:5d60::1";
        // With a gateway known, the line names the address the interface lacks. With an empty one,
        // as in the next row, it can only say that there is none.
        QTest::newRow("not held") << Ipv6Service::State{true, false, "fd3c:29a0:5d60::/64", "fd3c:29a0:5d60::1"}
                                  << false
                                  << "IPv6 for clients: not served (wlan0 does not hold the gateway's address "
                                     "fd3c:29a0:5d60::1)";
        QTest::newRow("announced, no gateway address") << Ipv6Service::State{true, false, "", ""} << false
                                                       << "IPv6 for clients: not served (wlan0 holds no gateway "
                                                          "address)";
        QTest::newRow("off") << Ipv6Service::State{} << false << "IPv6 for clients: off";
        // The state equals that of "off"; the unread interface takes precedence over it and
        // changes the wording.
        QTest::newRow("unread") << Ipv6Service::State{} << true << "IPv6 for clients: unknown (needs the superuser)";
    }
    void statusText()
    {
        QFETCH(Ipv6Service::State, ipv6);
        QFETCH(bool, interfaceUnread);
        QFETCH(QString, line);
        StatusReport report;
        report.iface = QStringLiteral("wlan0");
        report.ipv6 = ipv6;
        if (interfaceUnread)
            report.unread.append(StatusReport::Unread::Interface);
        StatusReport::Client client;
        client.ip = QStringLiteral("192.168.112.7");
        client.mac = phone;
        client.device = phone;
        client.name = QStringLiteral("demo-phone");
        client.connectedAt = std::nullopt;
        client.ipv6 = QStringList{"2001:db8:18::7", "fd3c:29a0:5d60::7"};
        report.clients = {client};
        const QStringList lines = report.text().split(QLatin1Char('\n'));
        // contains() on a list wants a whole line, so text added before or after the expected
        // words fails as well. The full report is printed on failure.
        QVERIFY2(lines.contains(line), qPrintable(report.text()));
        // Together with the check above, this rules out a second line that contradicts the first.
        QCOMPARE(lines.filter(QStringLiteral("IPv6 for clients")).size(), 1);
        const QStringList clientLines = lines.filter(QStringLiteral("192.168.112.7"));
        QCOMPARE(clientLines.size(), 1);
        // The addresses close the client's line, separated by blanks and in the order given. A
        // field added after them would break this check.
        QVERIFY2(clientLines.first().endsWith(QLatin1String(", IPv6 2001:db8:18::7 fd3c:29a0:5d60::7")),
                 qPrintable(clientLines.first()));
    }
};

// The guiless main starts a core application only, so no display is needed. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestClientsIpv6)
#include "tst_clientsipv6.moc"
