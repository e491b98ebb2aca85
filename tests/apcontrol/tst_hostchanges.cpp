/*
 * Checks the pure text functions behind the host changes that activation makes and later undoes.
 * Addresses and masks go in as strings and come out in prefix notation, or as an empty string when
 * either is unusable. Addresses read from the record are accepted only in one strict form before
 * they become command arguments. The last test closes the circle: a change built by HostChanges is
 * written as a line by UndoRecord, and the same line is parsed back into the same action and
 * arguments. The tables fill strings and lists only, and no test depends on another.
 */
#include "apcontrol/HostChanges.h"
#include "host/UndoRecord.h"

#include <QTest>

// The text rules of what activation records about the host: networks from an
// address and a netmask, the addresses the record keeps, the FORWARD rules,
// and how entries read back from the record's lines.
class TestHostChanges : public QObject
{
    Q_OBJECT

private slots:
    // Good rows expect both results filled, bad rows expect both empty, so a caller can test for
    // an empty string instead of getting half an answer.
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
        // A mask that ends inside a byte: 192 is 11000000 in binary, so 24 + 2 bits give /26, and
        // 130 & 192 = 128 gives the network 172.16.5.128.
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
        // Blanks and a line feed around either value are cut off and do not reach the result.
        QTest::newRow("blanks around") << " 192.168.1.1 "
                                       << "255.255.255.0\n"
                                       << "192.168.1.0/24"
                                       << "192.168.1.1/24";
        QTest::newRow("holes in the mask") << "10.0.0.1"
                                           << "255.0.255.0"
                                           << ""
                                           << "";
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
        QCOMPARE(HostChanges::subnet(address, mask), subnet);
        QCOMPARE(HostChanges::withPrefix(address, mask), withPrefix);
    }

    // Only what `ip addr add` takes as an address and broadcast: a record
    // someone edited cannot slip options into the command.
    void addressArguments_data()
    {
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("address") << "10.9.9.1/24" << QStringList{"10.9.9.1/24"};
        // The broadcast form yields three separate arguments, as a program started without a shell
        // needs them.
        QTest::newRow("with broadcast") << "10.9.9.1/24 brd 10.9.9.255"
                                        << QStringList{"10.9.9.1/24", "brd", "10.9.9.255"};
        QTest::newRow("prefix 0 and 32") << "1.2.3.4/32" << QStringList{"1.2.3.4/32"};
        // 32 is the longest IPv4 prefix.
        QTest::newRow("prefix too long") << "10.9.9.1/33" << QStringList();
        // A number conversion such as QString::toInt() would take +24 as 24, so the sign must be
        // refused on its own.
        QTest::newRow("prefix with sign") << "10.9.9.1/+24" << QStringList();
        QTest::newRow("no prefix") << "10.9.9.1" << QStringList();
        // After the address only "brd" and one more address may follow. Any other word, like dev,
        // could point the command at another interface.
        QTest::newRow("an option") << "10.9.9.1/24 dev eth0" << QStringList();
        QTest::newRow("option as address") << "-force/24" << QStringList();
        // `ip` itself understands + as a computed broadcast; here only a written address passes.
        QTest::newRow("broadcast not an address") << "10.9.9.1/24 brd +" << QStringList();
        // Words are separated by exactly one blank, and the text is not tidied up before it is
        // judged.
        QTest::newRow("two blanks") << "10.9.9.1/24  brd 10.9.9.255" << QStringList();
        QTest::newRow("trailing words") << "10.9.9.1/24 brd 10.9.9.255 scope host" << QStringList();
        QTest::newRow("empty") << "" << QStringList();
    }
    void addressArguments()
    {
        QFETCH(QString, recorded);
        QFETCH(QStringList, arguments);
        // A refused record gives an empty list, never the part that was readable. The caller must
        // treat empty as nothing to restore.
        QCOMPARE(HostChanges::addressArguments(recorded), arguments);
    }

    void forwardAcceptRules()
    {
        // The two directions differ on purpose: clients may open connections outward through the
        // first rule, while the second lets in only packets that belong to connections already
        // known to conntrack. Without the second, replies would depend on the other FORWARD rules
        // and the policy.
        const QList<QStringList> expected = {
            {"FORWARD", "-i", "wlan0", "-s", "192.168.112.0/24", "-j", "ACCEPT"},
            {"FORWARD", "-o", "wlan0", "-d", "192.168.112.0/24", "-m", "conntrack", "--ctstate", "RELATED,ESTABLISHED",
             "-j", "ACCEPT"},
        };
        QCOMPARE(HostChanges::forwardAcceptRules("wlan0", "192.168.112.0/24"), expected);
    }

    // The entries as record lines, and back: a rule with an interface name
    // holding blanks and shell characters stays one argument.
    void entriesAsRecordLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("forwarding") << QByteArray("forwarding 1") << "forwarding" << QStringList{"1"};
        // A blank inside an argument is written as %20, because a plain blank ends the argument.
        // The shell characters stand as they are: the parsed list keeps "up link;$(reboot)" as a
        // single argument.
        QTest::newRow("rule") << QByteArray("rule nat POSTROUTING -o up%20link;$(reboot) -j MASQUERADE") << "rule"
                              << QStringList{"nat", "POSTROUTING", "-o", "up link;$(reboot)", "-j", "MASQUERADE"};
        // Arguments are the interface, the new address, then each earlier address. An earlier one
        // with a broadcast contains blanks, so they are encoded and the whole stays one argument.
        QTest::newRow("address with earlier ones")
            << QByteArray("address wlan0 192.168.112.1/24 10.9.9.1/24%20brd%2010.9.9.255 10.8.0.1/16") << "address"
            << QStringList{"wlan0", "192.168.112.1/24", "10.9.9.1/24 brd 10.9.9.255", "10.8.0.1/16"};
        QTest::newRow("address, none before")
            << QByteArray("address wlan0 192.168.112.1/24") << "address" << QStringList{"wlan0", "192.168.112.1/24"};
    }
    void entriesAsRecordLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, action);
        QFETCH(QStringList, arguments);
        // Each action has its own builder, which takes the arguments in a different grouping: a
        // rule takes the table apart from the rest, an address takes its first two values apart
        // from the earlier addresses. A new action needs a branch here, since the last branch
        // takes everything else as an address.
        UndoRecord::Change change;
        if (action == QLatin1String("forwarding"))
            change = HostChanges::forwarding(arguments.at(0));
        else if (action == QLatin1String("rule"))
            change = HostChanges::rule(arguments.at(0), arguments.mid(1));
        else
            change = HostChanges::address(arguments.at(0), arguments.at(1), arguments.mid(2));
        // The written form is compared byte for byte, so a change in the encoding shows up here
        // even if reading it back still works.
        QCOMPARE(UndoRecord::formatLine(change), line);
        const std::optional<UndoRecord::Change> read = UndoRecord::parseLine(line);
        // Must come before the reads below: using -> on an empty optional is undefined behaviour.
        QVERIFY(read.has_value());
        QCOMPARE(read->action, action);
        QCOMPARE(read->arguments, arguments);
    }
};

QTEST_GUILESS_MAIN(TestHostChanges)
#include "tst_hostchanges.moc"
