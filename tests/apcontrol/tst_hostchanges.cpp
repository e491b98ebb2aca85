/*
 * Checks the text and argument lists that HostChanges, Sysctl, FirewallRules and UndoRecord build,
 * by comparing them with fixed values; no command is run and no kernel switch is written. Tables
 * filled by the _data slots drive the tests, apart from the FORWARD rules, which are compared
 * once. Input that can't be used is expected to give an empty string or an empty list, never a
 * partly built result. The last test ties the pieces together: a change built by a helper is
 * formatted as a record line, and the line is parsed back into the same action and arguments.
 */
#include "apcontrol/FirewallRules.h"
#include "apcontrol/HostChanges.h"
#include "host/Sysctl.h"
#include "host/UndoRecord.h"

#include <QTest>

// The text rules of what activation records about the host: networks from an
// address and a netmask, the addresses the record keeps, the FORWARD rules,
// and how entries read back from the record's lines.
class TestHostChanges : public QObject
{
    Q_OBJECT

private slots:
    void subnetAndPrefix_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("subnet");
        QTest::addColumn<QString>("withPrefix");
        QTest::newRow("default") << "192.168.112.1"
                                 << "255.255.255.0"
                                 << "192.168.112.0/24"
                                 << "192.168.112.1/24";
        QTest::newRow("class B") << "10.20.30.1"
                                 << "255.255.0.0"
                                 << "10.20.0.0/16"
                                 << "10.20.30.1/16";
        // The mask's last byte, 192, has two bits set, which gives 24 + 2 = 26. In the address,
        // 130 & 192 = 128 is the start of the network, while withPrefix keeps the 130.
        QTest::newRow("odd prefix") << "172.16.5.130"
                                    << "255.255.255.192"
                                    << "172.16.5.128/26"
                                    << "172.16.5.130/26";
        QTest::newRow("host route") << "10.0.0.7"
                                    << "255.255.255.255"
                                    << "10.0.0.7/32"
                                    << "10.0.0.7/32";
        QTest::newRow("zero mask") << "10.0.0.7"
                                   << "0.0.0.0"
                                   << "0.0.0.0/0"
                                   << "10.0.0.7/0";
        // Blanks and line feeds around either value are dropped, and the result holds none of
        // them.
        QTest::newRow("blanks around") << " 192.168.1.1 "
                                       << "255.255.255.0\n"
                                       << "192.168.1.0/24"
                                       << "192.168.1.1/24";
        // The set bits must be contiguous from the left. Counting them would give 16 for this mask
        // and name a network it doesn't describe.
        QTest::newRow("holes in the mask") << "10.0.0.1"
                                           << "255.0.255.0"
                                           << ""
                                           << "";
        // A prefix length isn't taken in place of a dotted mask.
        QTest::newRow("mask not an address") << "10.0.0.1"
                                             << "24"
                                             << ""
                                             << "";
        QTest::newRow("address out of range") << "192.168.1.300"
                                              << "255.255.255.0"
                                              << ""
                                              << "";
        QTest::newRow("IPv6") << "fe80::1"
                              << "255.255.255.0"
                              << ""
                              << "";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
    }
    void subnetAndPrefix()
    {
        QFETCH(QString, address);
        QFETCH(QString, mask);
        QFETCH(QString, subnet);
        QFETCH(QString, withPrefix);
        // Both functions must refuse the same input, each with an empty string, so the table needs
        // no separate column for failure.
        QCOMPARE(HostChanges::subnet(address, mask), subnet);
        QCOMPARE(HostChanges::withPrefix(address, mask), withPrefix);
    }

    // Only what `ip addr add` takes as an address and broadcast: a record
    // someone edited cannot slip options into the command.
    void addressArguments_data()
    {
        // An empty list in the second column means the recorded text is refused as a whole; no
        // usable part of it is kept.
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("address") << "10.9.9.1/24" << QStringList{"10.9.9.1/24"};
        // One recorded string becomes three arguments, split at the blanks, so that each reaches
        // the command as a word of its own.
        QTest::newRow("with broadcast") << "10.9.9.1/24 brd 10.9.9.255"
                                        << QStringList{"10.9.9.1/24", "brd", "10.9.9.255"};
        QTest::newRow("prefix 0 and 32") << "1.2.3.4/32" << QStringList{"1.2.3.4/32"};
        QTest::newRow("prefix too long") << "10.9.9.1/33" << QStringList();
        // A plain number conversion would take "+24" as 24, so the prefix has to be checked for
        // digits only.
        QTest::newRow("prefix with sign") << "10.9.9.1/+24" << QStringList();
        QTest::newRow("no prefix") << "10.9.9.1" << QStringList();
        // After the address only "brd" may follow; any other word would reach the command as an
        // option.
        QTest::newRow("an option") << "10.9.9.1/24 dev eth0" << QStringList();
        QTest::newRow("option as address") << "-force/24" << QStringList();
        // "ip" itself takes "+" as a broadcast to be worked out, but here only a written address
        // passes.
        QTest::newRow("broadcast not an address") << "10.9.9.1/24 brd +" << QStringList();
        // Exactly one blank separates the words; a second one is refused, not skipped.
        QTest::newRow("two blanks") << "10.9.9.1/24  brd 10.9.9.255" << QStringList();
        QTest::newRow("trailing words") << "10.9.9.1/24 brd 10.9.9.255 scope host" << QStringList();
        QTest::newRow("empty") << "" << QStringList();
    }
    void addressArguments()
    {
        QFETCH(QString, recorded);
        QFETCH(QStringList, arguments);
        QCOMPARE(HostChanges::addressArguments(recorded), arguments);
    }

    // The first rule lets the clients' packets out by interface and source network. The second
    // lets packets back in only if they belong to connections already known, so nothing outside
    // can open a connection to a client through it.
    void forwardAcceptRules()
    {
        const QList<QStringList> expected = {
            {"FORWARD", "-i", "wlan0", "-s", "192.168.112.0/24", "-j", "ACCEPT"},
            {"FORWARD", "-o", "wlan0", "-d", "192.168.112.0/24", "-m", "conntrack", "--ctstate", "RELATED,ESTABLISHED",
             "-j", "ACCEPT"},
        };
        QCOMPARE(HostChanges::forwardAcceptRules("wlan0", "192.168.112.0/24"), expected);
    }

    // A kernel switch's path is built only from a name the kernel could give
    // an interface, and a key of one word: nothing else reaches /proc/sys.
    void ipv6SwitchPaths_data()
    {
        QTest::addColumn<QString>("iface");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("path");
        QTest::newRow("interface") << "eth0"
                                   << "accept_ra"
                                   << "/proc/sys/net/ipv6/conf/eth0/accept_ra";
        QTest::newRow("all interfaces") << "all"
                                        << "forwarding"
                                        << "/proc/sys/net/ipv6/conf/all/forwarding";
        // A dot is allowed inside a name, as VLAN interfaces carry one, so refusing every dot to
        // keep out ".." would be wrong.
        QTest::newRow("a VLAN's dot") << "eth0.100"
                                      << "disable_ipv6"
                                      << "/proc/sys/net/ipv6/conf/eth0.100/disable_ipv6";
        // Made of allowed characters only, yet as a folder it would lead out of conf, so it needs
        // a check of its own.
        QTest::newRow("parent folder") << ".."
                                       << "forwarding"
                                       << "";
        QTest::newRow("a path in the name") << "../../kernel"
                                            << "forwarding"
                                            << "";
        // The kernel gives no interface a name with a blank in it, so there can be no such folder.
        QTest::newRow("a blank in the name") << "wlan 0"
                                             << "forwarding"
                                             << "";
        // These are 16 characters; Linux allows 15, since its 16 bytes include the terminating
        // zero.
        QTest::newRow("too long a name") << "abcdefghijklmnop"
                                         << "forwarding"
                                         << "";
        QTest::newRow("no name") << ""
                                 << "forwarding"
                                 << "";
        // The key is checked as strictly as the name, as its slashes and dots would lead out of
        // the interface's folder just as well.
        QTest::newRow("a path in the key") << "eth0"
                                           << "../../ipv4/ip_forward"
                                           << "";
        QTest::newRow("no key") << "eth0"
                                << ""
                                << "";
    }
    void ipv6SwitchPaths()
    {
        QFETCH(QString, iface);
        QFETCH(QString, key);
        QFETCH(QString, path);
        QCOMPARE(Sysctl::ipv6Conf(iface, key), path);
    }

    // The entries as record lines, and back: a rule with an interface name
    // holding blanks and shell characters stays one argument.
    void entriesAsRecordLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("forwarding") << QByteArray("forwarding 1") << "forwarding" << QStringList{"1"};
        // Only the blank is encoded, as %20. The semicolon, the dollar sign and the brackets stand
        // as they are, since blanks alone separate the arguments of a line.
        QTest::newRow("rule") << QByteArray("rule nat POSTROUTING -o up%20link;$(reboot) -j MASQUERADE") << "rule"
                              << QStringList{"nat", "POSTROUTING", "-o", "up link;$(reboot)", "-j", "MASQUERADE"};
        // The order is interface, the access point's address, then any earlier addresses. The
        // earlier one with a broadcast holds blanks, so it is encoded to stay a single argument:
        // four arguments in all.
        QTest::newRow("address with earlier ones")
            << QByteArray("address wlan0 192.168.112.1/24 10.9.9.1/24%20brd%2010.9.9.255 10.8.0.1/16") << "address"
            << QStringList{"wlan0", "192.168.112.1/24", "10.9.9.1/24 brd 10.9.9.255", "10.8.0.1/16"};
        QTest::newRow("address, none before")
            << QByteArray("address wlan0 192.168.112.1/24") << "address" << QStringList{"wlan0", "192.168.112.1/24"};
        QTest::newRow("IPv6 rule") << QByteArray("rule6 nat POSTROUTING -s fd3c:29a0:5d60::/64 -o eth0 -j MASQUERADE")
                                   << "rule6" << QStringList{"nat", "POSTROUTING", "-s", "fd3c:29a0:5d60::/64",
                                                             "-o",  "eth0",        "-j", "MASQUERADE"};
        QTest::newRow("IPv6 address") << QByteArray("address6 wlan0 fd3c:29a0:5d60::1/64") << "address6"
                                      << QStringList{"wlan0", "fd3c:29a0:5d60::1/64"};
        // The path comes first, then the value to be put back.
        QTest::newRow("kernel switch") << QByteArray("sysctl /proc/sys/net/ipv6/conf/eth0/accept_ra 1") << "sysctl"
                                       << QStringList{"/proc/sys/net/ipv6/conf/eth0/accept_ra", "1"};
    }
    void entriesAsRecordLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, action);
        QFETCH(QStringList, arguments);
        // Each action has its own helper, chosen below by name. The last branch takes whatever is
        // left as "address", so a row with a new action needs a branch of its own or it is built
        // as an address. Rows must also hold the arguments their branch reads by index: one for
        // "forwarding", two for "sysctl", "address6" and "address".
        UndoRecord::Change change;
        if (action == QLatin1String("forwarding"))
            change = HostChanges::forwarding(arguments.at(0));
        else if (action == QLatin1String("rule"))
            change = HostChanges::rule(arguments.at(0), arguments.mid(1));
        else if (action == QLatin1String("rule6"))
            change = FirewallRules::entry(arguments.at(0), arguments.mid(1), Iptables::Family::IPv6);
        else if (action == QLatin1String("address6"))
            change = HostChanges::address6(arguments.at(0), arguments.at(1));
        else if (action == QLatin1String("sysctl"))
            change = HostChanges::sysctl(arguments.at(0), arguments.at(1));
        else
            change = HostChanges::address(arguments.at(0), arguments.at(1), arguments.mid(2));
        // The line must match byte for byte, encoding included, and formatLine adds no line feed.
        QCOMPARE(UndoRecord::formatLine(change), line);
        // Parsing starts from the table's line, not from the formatted one, so each direction is
        // checked against fixed text and two matching mistakes can't cancel out.
        const std::optional<UndoRecord::Change> read = UndoRecord::parseLine(line);
        // Ends the test before the empty optional could be dereferenced below.
        QVERIFY(read.has_value());
        QCOMPARE(read->action, action);
        QCOMPARE(read->arguments, arguments);
    }
};

QTEST_GUILESS_MAIN(TestHostChanges)
#include "tst_hostchanges.moc"
