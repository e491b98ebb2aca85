/*
 * Feeds fixed texts to static functions of FirewallOpening and NetworkManagerRelease and compares
 * what they return, so no firewall or network service has to run. Qt Test calls each slot ending
 * in _data first to fill a table, then runs the slot of the same name once for each row, which
 * fetches its columns by name. The two INPUT tests share one function and differ in the address
 * family, so a rule for the same port can count in one and not in the other. In doubt the expected
 * answer leans towards "may drop", while zones and device states fall back to an empty string or
 * Unknown.
 */
#include "apcontrol/FirewallOpening.h"
#include "apcontrol/NetworkManagerRelease.h"

#include <QTest>

// The text rules by which activation reads the desktop's own network
// services: whether the INPUT chain may drop what clients send to the access
// point, which firewalld zone an interface is in, and what NetworkManager
// says of a device.
class TestDesktopServices : public QObject
{
    Q_OBJECT

private slots:
    // Chains as `iptables -S INPUT` prints them on the hosts people have.
    void inputMayDrop_data()
    {
        QTest::addColumn<QByteArray>("chain");
        QTest::addColumn<bool>("mayDrop");
        QTest::newRow("fresh host") << QByteArray("-P INPUT ACCEPT\n") << false;
        QTest::newRow("iptables missing: nothing printed") << QByteArray() << false;
        // The policy alone decides here: with no rule to accept a packet, DROP is what meets it.
        QTest::newRow("policy DROP, no rules") << QByteArray("-P INPUT DROP\n") << true;
        QTest::newRow("ufw enabled") << QByteArray("-P INPUT DROP\n"
                                                   "-A INPUT -j ufw-before-logging-input\n"
                                                   "-A INPUT -j ufw-before-input\n"
                                                   "-A INPUT -j ufw-after-input\n"
                                                   "-A INPUT -j ufw-after-logging-input\n"
                                                   "-A INPUT -j ufw-reject-input\n"
                                                   "-A INPUT -j ufw-track-input\n")
                                     << true;
        // The ports are ours, but a rule that accepts can't drop anything, so only the policy is
        // left to decide.
        QTest::newRow("libvirt's accepts only") << QByteArray("-P INPUT ACCEPT\n"
                                                              "-A INPUT -i virbr0 -p udp -m udp --dport 53 -j ACCEPT\n"
                                                              "-A INPUT -i virbr0 -p tcp -m tcp --dport 67 -j ACCEPT\n")
                                                << false;
        // The last rule names no interface, protocol or port, so it meets new DHCP and DNS packets
        // too. The accepts before it cover only established connections and the loopback.
        QTest::newRow("a hand-made firewall ending in REJECT")
            << QByteArray("-P INPUT ACCEPT\n"
                          "-A INPUT -m conntrack --ctstate RELATED,ESTABLISHED -j ACCEPT\n"
                          "-A INPUT -i lo -j ACCEPT\n"
                          "-A INPUT -j REJECT --reject-with icmp-port-unreachable\n")
            << true;
        // The listing of INPUT doesn't show what a chain jumped to does with a packet, so the jump
        // itself counts as a possible drop, although the policy is ACCEPT.
        QTest::newRow("a chain of its own") << QByteArray("-P INPUT ACCEPT\n-A INPUT -j LIBVIRT_INP\n") << true;
        QTest::newRow("goto a chain") << QByteArray("-P INPUT ACCEPT\n-A INPUT -p udp -g guard\n") << true;
        // The interface is weighed before the target: packets from wlan0 never reach this goto,
        // whatever the chain holds.
        QTest::newRow("goto a chain for another interface")
            << QByteArray("-P INPUT ACCEPT\n-A INPUT -i eth0 -g guard\n") << false;
        // LOG hands the packet on to the next rule, and RETURN in a built-in chain leads to the
        // policy, here ACCEPT. Neither may be taken for a jump to an unknown chain.
        QTest::newRow("logging and returning only")
            << QByteArray("-P INPUT ACCEPT\n-A INPUT -j LOG --log-prefix \"in \"\n-A INPUT -j RETURN\n") << false;
        // The quoted comment has to be read as one word. Split at its blanks, it would yield a "-j
        // DROP" ahead of the rule's real target, ACCEPT.
        QTest::newRow("\"-j DROP\" in a comment only")
            << QByteArray("-P INPUT ACCEPT\n-A INPUT -m comment --comment \"no -j DROP here\" -j ACCEPT\n") << false;
        QTest::newRow("blanks and no final line feed") << QByteArray("  -P   INPUT   DROP") << true;
        QTest::newRow("another chain's policy") << QByteArray("-P FORWARD DROP\n-P INPUT ACCEPT\n") << false;
        // Rules that cannot meet DHCP or DNS coming in through wlan0.
        QTest::newRow("drop of another port")
            << QByteArray("-P INPUT ACCEPT\n-A INPUT -p tcp -m tcp --dport 9 -j DROP\n") << false;
        QTest::newRow("drop on another interface")
            << QByteArray("-P INPUT ACCEPT\n-A INPUT -i eth0 -p udp -m udp --dport 53 -j DROP\n") << false;
        QTest::newRow("drop of another protocol") << QByteArray("-P INPUT ACCEPT\n-A INPUT -p icmp -j DROP\n") << false;
        // A list mixes single ports and ranges: neither 22, 80 to 90 nor 443 covers 53 or 67.
        QTest::newRow("ports by list without ours")
            << QByteArray("-P INPUT ACCEPT\n-A INPUT -p udp -m multiport --dports 22,80:90,443 -j DROP\n") << false;
        // Rules that can.
        QTest::newRow("drop on every interface but another")
            << QByteArray("-P INPUT ACCEPT\n-A INPUT ! -i eth0 -p udp -m udp --dport 67 -j DROP\n") << true;
        // A trailing "+" stands for any ending in iptables, so "wl+" matches wlan0; comparing the
        // names for equality would miss the drop.
        QTest::newRow("drop on an interface pattern")
            << QByteArray("-P INPUT ACCEPT\n-A INPUT -i wl+ -j DROP\n") << true;
        QTest::newRow("drop of a port range")
            << QByteArray("-P INPUT ACCEPT\n-A INPUT -p udp --dport 1:1024 -j DROP\n") << true;
        // An open lower end means 0, so ":100" covers both 53 and 67.
        QTest::newRow("drop of an open range")
            << QByteArray("-P INPUT ACCEPT\n-A INPUT -p udp --dport :100 -j DROP\n") << true;
        // The range 67:68 inside the list holds the DHCP port, and REJECT counts just as DROP
        // does.
        QTest::newRow("ports by list with ours")
            << QByteArray("-P INPUT ACCEPT\n-A INPUT -p udp -m multiport --dports 22,67:68 -j REJECT\n") << true;
        // "domain" is the service name of port 53. A port that isn't a number must not be passed
        // over as one of no interest.
        QTest::newRow("port by name") << QByteArray("-P INPUT ACCEPT\n-A INPUT -p udp --dport domain -j DROP\n")
                                      << true;
        QTest::newRow("drop on wlan0 itself") << QByteArray("-P INPUT ACCEPT\n-A INPUT -i wlan0 -j DROP\n") << true;
    }
    void inputMayDrop()
    {
        QFETCH(QByteArray, chain);
        QFETCH(bool, mayDrop);
        // The family is left to its default, under which port 67 counts; the IPv6 test below
        // expects the opposite for that port.
        QCOMPARE(FirewallOpening::inputMayDrop(chain, QStringLiteral("wlan0")), mayDrop);
    }

    // Chains as `ip6tables -S INPUT` prints them: what IPv6 clients send is
    // DHCPv6 (UDP 547), DNS (53) and ICMPv6.
    void ipv6InputMayDrop_data()
    {
        QTest::addColumn<QByteArray>("chain");
        QTest::addColumn<bool>("mayDrop");
        QTest::newRow("fresh host") << QByteArray("-P INPUT ACCEPT\n") << false;
        QTest::newRow("policy DROP") << QByteArray("-P INPUT DROP\n") << true;
        QTest::newRow("ufw enabled") << QByteArray("-P INPUT DROP\n"
                                                   "-A INPUT -j ufw6-before-logging-input\n"
                                                   "-A INPUT -j ufw6-before-input\n")
                                     << true;
        // The policy no longer drops, so the answer rests on the jump alone, as in the IPv4 row
        // with a chain of its own.
        QTest::newRow("ufw disabled: its chains stay, policy ACCEPT")
            << QByteArray("-P INPUT ACCEPT\n-A INPUT -j ufw6-before-input\n") << true;
        // IPv6 needs ICMPv6 for neighbour discovery and router solicitations, so dropping it harms
        // clients, whereas the IPv4 table expects a drop of icmp to be ignored.
        QTest::newRow("drop of ICMPv6") << QByteArray("-P INPUT ACCEPT\n-A INPUT -p ipv6-icmp -j DROP\n") << true;
        QTest::newRow("drop of DHCPv6") << QByteArray("-P INPUT ACCEPT\n-A INPUT -p udp -m udp --dport 547 -j DROP\n")
                                        << true;
        // IPv4's DHCP port is none of IPv6's.
        QTest::newRow("drop of DHCP for IPv4's port")
            << QByteArray("-P INPUT ACCEPT\n-A INPUT -p udp -m udp --dport 67 -j DROP\n") << false;
        QTest::newRow("drop of another protocol") << QByteArray("-P INPUT ACCEPT\n-A INPUT -p esp -j DROP\n") << false;
        QTest::newRow("drop on another interface")
            << QByteArray("-P INPUT ACCEPT\n-A INPUT -i eth0 -j DROP\n") << false;
    }
    void ipv6InputMayDrop()
    {
        QFETCH(QByteArray, chain);
        QFETCH(bool, mayDrop);
        QCOMPARE(FirewallOpening::inputMayDrop(chain, QStringLiteral("wlan0"), Iptables::Family::IPv6), mayDrop);
    }

    // Inserted one by one at the top of INPUT, the last first.
    void inputAcceptRules()
    {
        // The blank in the name shows that it stays one argument and is neither split nor quoted.
        const QList<QStringList> rules = FirewallOpening::inputAcceptRules(QStringLiteral("wlan 0"));
        // Checked first, since a failing QCOMPARE leaves the function before at() could read past
        // the end of a shorter list.
        QCOMPARE(rules.size(), 3);
        // Each rule starts with the chain and holds no -I or -A, so whoever runs it has to add the
        // operation. Inserting at the top from the last to the first leaves DHCP above the two DNS
        // rules.
        QCOMPARE(rules.at(0), (QStringList{"INPUT", "-i", "wlan 0", "-p", "udp", "--dport", "67", "-j", "ACCEPT"}));
        QCOMPARE(rules.at(1), (QStringList{"INPUT", "-i", "wlan 0", "-p", "udp", "--dport", "53", "-j", "ACCEPT"}));
        QCOMPARE(rules.at(2), (QStringList{"INPUT", "-i", "wlan 0", "-p", "tcp", "--dport", "53", "-j", "ACCEPT"}));
    }

    // Answers of `firewall-cmd --get-zone-of-interface=IFACE` and its status.
    void zoneOf_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("zone");
        QTest::newRow("in public") << QByteArray("public\n") << 0 << "public";
        QTest::newRow("in trusted, no line feed") << QByteArray("trusted") << 0 << "trusted";
        QTest::newRow("in no zone") << QByteArray("no zone\n") << 2 << "";
        QTest::newRow("firewalld not running") << QByteArray("FirewallD is not running\n") << 252 << "";
        QTest::newRow("firewall-cmd missing") << QByteArray() << -1 << "";
        // Success isn't enough: an answer with a blank in it is no zone name, so "no zone" yields
        // the empty string even with status 0.
        QTest::newRow("status 0 with words") << QByteArray("no zone\n") << 0 << "";
        QTest::newRow("zone with digits and dash") << QByteArray("home-2\n") << 0 << "home-2";
    }
    void zoneOf()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, zone);
        QCOMPARE(FirewallOpening::zoneOf(answer, status), zone);
    }

    // Answers of `nmcli -g GENERAL.STATE device show IFACE`.
    void deviceState_data()
    {
        using State = NetworkManagerRelease::DeviceState;
        // The enum goes through the table as an int, so both sides of the comparison are numbers
        // and a failure prints them.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("state");
        QTest::newRow("unmanaged") << QByteArray("10 (unmanaged)\n") << int(State::Unmanaged);
        // Of the numbers tried here only 10 means Unmanaged; 20, 30, 100 and 120 are all Managed,
        // even where the device has no connection.
        QTest::newRow("unavailable (no carrier)") << QByteArray("20 (unavailable)\n") << int(State::Managed);
        QTest::newRow("disconnected") << QByteArray("30 (disconnected)\n") << int(State::Managed);
        QTest::newRow("connected") << QByteArray("100 (connected)\n") << int(State::Managed);
        QTest::newRow("connected, external") << QByteArray("100 (connected (externally))\n") << int(State::Managed);
        QTest::newRow("failed") << QByteArray("120 (failed)") << int(State::Managed);
        QTest::newRow("unknown state") << QByteArray("0 (unknown)\n") << int(State::Unknown);
        QTest::newRow("empty") << QByteArray() << int(State::Unknown);
        QTest::newRow("an error") << QByteArray("Error: NetworkManager is not running.\n") << int(State::Unknown);
        // The number must end at a blank, so a text that merely begins with 10 isn't taken for the
        // unmanaged state.
        QTest::newRow("number glued to words") << QByteArray("10(unmanaged)\n") << int(State::Unknown);
        // Only bare digits count. Qt's own number conversion would take the plus sign and read
        // 100.
        QTest::newRow("signed") << QByteArray("+100 (connected)\n") << int(State::Unknown);
    }
    void deviceState()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, state);
        QCOMPARE(int(NetworkManagerRelease::deviceState(answer)), state);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestDesktopServices)
#include "tst_desktopservices.moc"
