// Who joined and who left, the stations hostapd lists, and whose desktop a
// notice goes to: the text rules, without host or daemon.

#include "host/Notice.h"
#include "monitor/ClientWatch.h"
#include "monitor/Devices.h"
#include "monitor/Leases.h"
#include "monitor/Stations.h"

#include <QTest>

using ClientWatch::Change;
using Kind = ClientWatch::Change::Kind;

namespace {

// Builds a lease from plain literals. The name is optional, and left out it is empty.
Leases::Lease lease(const char *mac, const char *ip, const char *name = "")
{
    Leases::Lease result;
    // Every lease gets the same stamp, so no result in these tests can come from a difference in
    // time.
    result.stamp = 1765800000;
    result.mac = QString::fromUtf8(mac);
    result.ip = QString::fromUtf8(ip);
    result.name = QString::fromUtf8(name);
    return result;
}

// "+mac ip name" for a join, "-mac ip name" for a leave, "!mac ip name" for
// one sent away: readable failures.
QStringList texts(const std::vector<Change> &changes)
{
    QStringList result;
    for (const Change &c : changes)
        result.append(QString(c.kind == Kind::Joined ? QLatin1Char('+')
                              : c.kind == Kind::Left ? QLatin1Char('-')
                                                     : QLatin1Char('!'))
                      + c.client.mac + QLatin1Char(' ') + c.client.ip + QLatin1Char(' ') + c.client.name);
    return result;
}

} // namespace

using LeaseList = std::vector<Leases::Lease>;
// Lets whole lease lists travel through test columns. It stands at global scope, as the macro
// requires, and before the class that uses the columns.
Q_DECLARE_METATYPE(LeaseList)

class TestClientWatch : public QObject
{
    Q_OBJECT

private slots:
    void difference_data()
    {
        QTest::addColumn<LeaseList>("before");
        QTest::addColumn<LeaseList>("after");
        QTest::addColumn<QStringList>("expected");
        const Leases::Lease phone = lease("aa:00:00:00:00:01", "192.168.112.10", "phone");
        const Leases::Lease laptop = lease("aa:00:00:00:00:02", "192.168.112.11", "laptop");
        // The tablet has no name, which covers the text with the trailing blank.
        const Leases::Lease tablet = lease("aa:00:00:00:00:03", "192.168.112.12");
        QTest::newRow("nothing before, nothing after") << LeaseList{} << LeaseList{} << QStringList{};
        QTest::newRow("same leases") << LeaseList{phone, laptop} << LeaseList{phone, laptop} << QStringList{};
        // The readings are compared as sets of clients: moving a line within the file is not news.
        QTest::newRow("same leases, other order")
            << LeaseList{phone, laptop} << LeaseList{laptop, phone} << QStringList{};
        QTest::newRow("one joins") << LeaseList{phone} << LeaseList{phone, laptop}
                                   << QStringList{"+aa:00:00:00:00:02 192.168.112.11 laptop"};
        QTest::newRow("one leaves") << LeaseList{phone, laptop} << LeaseList{laptop}
                                    << QStringList{"-aa:00:00:00:00:01 192.168.112.10 phone"};
        // difference() takes an empty reading at its word and reports everyone as gone. Guarding
        // against a file caught empty is the Watch's part, by waiting for a second reading.
        QTest::newRow("all leave: the file emptied")
            << LeaseList{phone, laptop} << LeaseList{}
            << QStringList{"-aa:00:00:00:00:01 192.168.112.10 phone", "-aa:00:00:00:00:02 192.168.112.11 laptop"};
        // The tablet (03) leaves before the phone (01), as in the earlier reading, so changes are
        // not sorted by MAC. Joins keep the order of the later reading in the same way.
        QTest::newRow("leaves first, then joins, each in its reading's order")
            << LeaseList{tablet, phone} << LeaseList{laptop, lease("aa:00:00:00:00:04", "192.168.112.13")}
            << QStringList{"-aa:00:00:00:00:03 192.168.112.12 ", "-aa:00:00:00:00:01 192.168.112.10 phone",
                           "+aa:00:00:00:00:02 192.168.112.11 laptop", "+aa:00:00:00:00:04 192.168.112.13 "};
        // The MAC alone identifies a client. A renewed lease with another address must not look
        // like one device leaving and another joining.
        QTest::newRow("another IP address for the same MAC is no change")
            << LeaseList{phone} << LeaseList{lease("aa:00:00:00:00:01", "192.168.112.99", "phone")} << QStringList{};
        QTest::newRow("another host name for the same MAC is no change")
            << LeaseList{phone} << LeaseList{lease("aa:00:00:00:00:01", "192.168.112.10", "renamed")} << QStringList{};
        // The comparison ignores letter case, so hex written differently in two readings gives no
        // false leave and join.
        QTest::newRow("MAC in other letter case is the same client")
            << LeaseList{lease("AA:BB:CC:DD:EE:FF", "10.0.0.1")} << LeaseList{lease("aa:bb:cc:dd:ee:ff", "10.0.0.1")}
            << QStringList{};
        QTest::newRow("a MAC twice joins once, with its first lease")
            << LeaseList{}
            << LeaseList{lease("aa:00:00:00:00:05", "10.0.0.5", "first"),
                         lease("aa:00:00:00:00:05", "10.0.0.6", "second")}
            << QStringList{"+aa:00:00:00:00:05 10.0.0.5 first"};
        QTest::newRow("a MAC twice leaves once")
            << LeaseList{lease("aa:00:00:00:00:05", "10.0.0.5"), lease("aa:00:00:00:00:05", "10.0.0.6")} << LeaseList{}
            << QStringList{"-aa:00:00:00:00:05 10.0.0.5 "};
        // Two leases without a MAC could be anybody's, so they are neither matched with each other
        // nor announced.
        QTest::newRow("a lease without MAC is no client")
            << LeaseList{lease("", "10.0.0.7")} << LeaseList{lease("", "10.0.0.8")} << QStringList{};
    }
    void difference()
    {
        QFETCH(LeaseList, before);
        QFETCH(LeaseList, after);
        QFETCH(QStringList, expected);
        QCOMPARE(texts(ClientWatch::difference(before, after)), expected);
    }

    // The first reading, and the first after a restart (an activation),
    // announce nothing. A join is announced at the first reading that has
    // the client, a leave at the second reading in a row that lacks it; each
    // once.
    void watchAnnouncesEachChangeOnce()
    {
        ClientWatch::Watch watch;
        const Leases::Lease phone = lease("aa:00:00:00:00:01", "192.168.112.10", "phone");
        const Leases::Lease laptop = lease("aa:00:00:00:00:02", "192.168.112.11", "laptop");
        // The first reading is the baseline: both clients become known without a join.
        QVERIFY(watch.take({phone, laptop}).empty());
        QVERIFY(watch.take({phone, laptop}).empty());
        QVERIFY(watch.take({phone}).empty()); // missing once: not yet
        // This is the second reading in a row without the laptop, so the leave comes now, with the
        // data of a lease the reading no longer holds. The watch has to keep the last lease
        // itself.
        QCOMPARE(texts(watch.take({phone})), QStringList{"-aa:00:00:00:00:02 192.168.112.11 laptop"});
        QVERIFY(watch.take({phone}).empty()); // said once
        // Once its leave is announced the laptop is forgotten, so its return is a join again, and
        // at the first reading that has it.
        QCOMPARE(texts(watch.take({phone, laptop})), QStringList{"+aa:00:00:00:00:02 192.168.112.11 laptop"});
        QVERIFY(watch.take({phone, laptop}).empty());

        // After this the next reading is a baseline again. Phone and laptop are both absent from
        // it and from the one after, which without the restart would be two leaves.
        watch.restart();
        QVERIFY(watch.take({}).empty()); // everyone gone, but this reading is a first one
        QVERIFY(watch.take({}).empty());
        // The baseline after the restart was empty, so the laptop counts as new though it was
        // known before.
        QCOMPARE(texts(watch.take({laptop})), QStringList{"+aa:00:00:00:00:02 192.168.112.11 laptop"});
    }

    // dnsmasq rewrites its file in place: a reading that catches it empty or
    // cut short, followed by a whole one, announces nothing.
    void readingCutShortAnnouncesNothing()
    {
        ClientWatch::Watch watch;
        const LeaseList all{lease("aa:00:00:00:00:01", "10.0.0.1"), lease("aa:00:00:00:00:02", "10.0.0.2"),
                            lease("aa:00:00:00:00:03", "10.0.0.3")};
        QVERIFY(watch.take(all).empty());
        // An empty reading counts as one miss for each of the three clients. The whole reading
        // that follows clears all three counts.
        QVERIFY(watch.take({}).empty());
        QVERIFY(watch.take(all).empty());
        // Cut short after the first lease: two clients miss once and are back in the next reading.
        QVERIFY(watch.take({all[0]}).empty());
        QVERIFY(watch.take(all).empty());
        QVERIFY(watch.take(all).empty());
        // Missing twice, but not in a row: still there.
        QVERIFY(watch.take({all[0], all[1]}).empty());
        // The third client is back, so its count starts again from zero. The next reading is then
        // its first miss, and the one after that its second in a row, which is the leave.
        QVERIFY(watch.take(all).empty());
        QVERIFY(watch.take({all[0], all[1]}).empty());
        QCOMPARE(texts(watch.take({all[0], all[1]})), QStringList{"-aa:00:00:00:00:03 10.0.0.3 "});
    }

    // A client leaves with the address and name it had last.
    void leaveTellsTheLastLease()
    {
        ClientWatch::Watch watch;
        QVERIFY(watch.take({lease("aa:00:00:00:00:01", "10.0.0.1", "old")}).empty());
        // The same MAC in capitals with a new address and name: no change to announce, but the
        // stored lease is replaced.
        QVERIFY(watch.take({lease("AA:00:00:00:00:01", "10.0.0.9", "new")}).empty());
        QVERIFY(watch.take({}).empty());
        // The text has the capitals of the later lease as well as its address and name, so the
        // whole lease was taken over and not single fields.
        QCOMPARE(texts(watch.take({})), QStringList{"-AA:00:00:00:00:01 10.0.0.9 new"});
    }

    // A client missing once before a restart is not known after it.
    void restartForgetsTheMissing()
    {
        ClientWatch::Watch watch;
        const Leases::Lease phone = lease("aa:00:00:00:00:01", "10.0.0.1");
        const Leases::Lease laptop = lease("aa:00:00:00:00:02", "10.0.0.2");
        QVERIFY(watch.take({phone, laptop}).empty());
        // The laptop has one miss when the restart comes. If that count survived, the next reading
        // would complete it and announce a leave.
        QVERIFY(watch.take({phone}).empty());
        watch.restart();
        QVERIFY(watch.take({phone}).empty());
        QVERIFY(watch.take({phone}).empty());
        // The laptop was absent from the baseline after the restart, so it is a plain newcomer
        // here.
        QCOMPARE(texts(watch.take({phone, laptop})), QStringList{"+aa:00:00:00:00:02 10.0.0.2 "});
    }

    // Within one reading a MAC counts once, in any letter case; leases
    // without one are no client.
    void watchCountsEachMacOnce()
    {
        ClientWatch::Watch watch;
        // An empty reading is a full baseline too: the reading after it can already announce
        // joins.
        QVERIFY(watch.take({}).empty());
        // Three leases go in and one join comes out: the second is the same MAC in capitals, the
        // third has none. The first lease of the MAC supplies address and name.
        QCOMPARE(texts(watch.take({lease("aa:00:00:00:00:05", "10.0.0.5", "first"),
                                   lease("AA:00:00:00:00:05", "10.0.0.6", "second"), lease("", "10.0.0.7")})),
                 QStringList{"+aa:00:00:00:00:05 10.0.0.5 first"});
        // The known client under its MAC in capitals is not a second client.
        QVERIFY(watch.take({lease("AA:00:00:00:00:05", "10.0.0.5")}).empty());
    }

    // Blocking a known client sends it away at once (its lease stays in the
    // file, set aside): no leave follows, and no leave once the lease runs
    // out. Let back in, it is known again without a join; a lease that goes
    // while set aside is no change either.
    void blockedClientIsSentAway()
    {
        ClientWatch::Watch watch;
        const Leases::Lease phone = lease("aa:00:00:00:00:01", "10.0.0.1", "phone");
        const Leases::Lease laptop = lease("aa:00:00:00:00:02", "10.0.0.2", "laptop");
        QVERIFY(watch.take({phone, laptop}).empty());
        // The second argument holds the leases set aside as blocked. A known client that turns up
        // there is reported in this very reading, without the wait that a leave needs.
        QCOMPARE(texts(watch.take({phone}, {laptop})), QStringList{"!aa:00:00:00:00:02 10.0.0.2 laptop"});
        QVERIFY(watch.take({phone}, {laptop}).empty());
        // Two more readings without the laptop among the listed leases: neither a repeat of the
        // notice nor a leave for the absence.
        QVERIFY(watch.take({phone}, {laptop}).empty());
        // Let back in with its lease still there: known, not joined.
        QVERIFY(watch.take({phone, laptop}).empty());
        QVERIFY(watch.take({phone, laptop}).empty());
        // Blocked again, and its lease runs out while set aside.
        QCOMPARE(texts(watch.take({phone}, {laptop})), QStringList{"!aa:00:00:00:00:02 10.0.0.2 laptop"});
        // Now the lease is gone from both lists. The laptop was already sent away, so two readings
        // without it bring no leave.
        QVERIFY(watch.take({phone}).empty());
        QVERIFY(watch.take({phone}).empty());
        // A new lease after that is a join.
        QCOMPARE(texts(watch.take({phone, laptop})), QStringList{"+aa:00:00:00:00:02 10.0.0.2 laptop"});
        // Blocked in another letter case: the same device.
        Leases::Lease upper = laptop;
        // Only the lease set aside is in capitals. The expected text stays in lower case, so the
        // notice shows the lease the watch had stored and not the one passed as blocked.
        upper.mac = upper.mac.toUpper();
        QCOMPARE(texts(watch.take({phone}, {upper})), QStringList{"!aa:00:00:00:00:02 10.0.0.2 laptop"});
    }

    // While quiet (the access point down or coming up) a lease that goes is
    // no leave, also when its second missing reading comes after the quiet;
    // a join is announced; a client blocked meanwhile is not sent away. Once
    // loud again, leaves are announced as before.
    void quietWatch()
    {
        // The fourth client, "watch", is added later to show a join during the quiet. Phone,
        // laptop and tablet are the baseline.
        ClientWatch::Watch watch;
        const Leases::Lease phone = lease("aa:00:00:00:00:01", "10.0.0.1", "phone");
        const Leases::Lease laptop = lease("aa:00:00:00:00:02", "10.0.0.2", "laptop");
        const Leases::Lease tablet = lease("aa:00:00:00:00:03", "10.0.0.3", "tablet");
        QVERIFY(watch.take({phone, laptop, tablet}).empty());
        watch.setQuiet(true);
        QVERIFY(watch.take({phone, laptop}).empty()); // the tablet missed once, quietly
        // This is the tablet's second miss in a row, which would be a leave if the watch were
        // loud.
        QVERIFY(watch.take({phone}).empty());         // and the laptop
        // Quiet holds back leaves only. The join comes out at once, while the laptop and the
        // tablet, both still absent, stay unmentioned.
        QCOMPARE(texts(watch.take({phone, lease("aa:00:00:00:00:04", "10.0.0.4", "watch")})),
                 QStringList{"+aa:00:00:00:00:04 10.0.0.4 watch"});
        watch.setQuiet(false);
        // The laptop's second missing reading: no leave either.
        QVERIFY(watch.take({phone, lease("aa:00:00:00:00:04", "10.0.0.4", "watch")}).empty());
        // A further loud reading without laptop and tablet: a loss that began during the quiet is
        // not made up for later.
        QVERIFY(watch.take({phone, lease("aa:00:00:00:00:04", "10.0.0.4", "watch")}).empty());
        // Back and gone again while loud: a join, then a leave.
        QCOMPARE(texts(watch.take({phone, laptop})), QStringList{"+aa:00:00:00:00:02 10.0.0.2 laptop"});
        // The reading just before lacked the fourth client too, so this is its second miss in a
        // row, both while loud.
        QCOMPARE(texts(watch.take({phone, laptop})), QStringList{"-aa:00:00:00:00:04 10.0.0.4 watch"});
        watch.setQuiet(true);
        // The phone is known and turns up among the blocked, which would give a "!" line at once
        // if the watch were loud.
        QVERIFY(watch.take({laptop}, {phone}).empty());
        watch.setQuiet(false);
        // Still blocked when the quiet ends, and still no notice: the phone was dropped during the
        // quiet and is not sent away afterwards.
        QVERIFY(watch.take({laptop}, {phone}).empty());
        QVERIFY(watch.take({}).empty());
        // Only the laptop leaves. The phone is absent from both readings as well, but is no longer
        // a known client.
        QCOMPARE(texts(watch.take({})), QStringList{"-aa:00:00:00:00:02 10.0.0.2 laptop"});
    }

    // The kernel's neighbour table as /proc/net/arp writes it: complete
    // entries with an Ethernet-like address only.
    void neighbours()
    {
        // Two of the seven entries pass. The others fail one check each: flags 0x0 lack the
        // complete bit, an all-zero address despite flags 0x2, an address one digit short, flags
        // without the 0x, and a missing device column. Flags 0x6 pass, so the 0x2 bit is tested
        // and not the whole value.
        const QByteArray table = "IP address       HW type     Flags       HW address            Mask     Device\n"
                                 "192.168.112.7    0x1         0x2         02:AA:00:00:00:07     *        wlan0\n"
                                 "192.168.112.9    0x1         0x0         00:00:00:00:00:00     *        wlan0\n"
                                 "198.18.0.2       0x1         0x6         02:ee:00:00:00:02     *        eth0\n"
                                 "192.168.112.10   0x1         0x2         00:00:00:00:00:00     *        wlan0\n"
                                 "192.168.112.11   0x1         0x2         02:aa:00:00:00:0     *        wlan0\n"
                                 "192.168.112.12   0x1         2           02:aa:00:00:00:12     *        wlan0\n"
                                 "192.168.112.13   0x1         0x2         02:aa:00:00:00:13     *\n"
                                 "\n";
        // The address comes out in lower case, which later comparisons can rely on. The eth0 entry
        // stays: the choice of interface is made in match() and not while parsing.
        const std::vector<Devices::Neighbour> expected{
            {QStringLiteral("192.168.112.7"), QStringLiteral("02:aa:00:00:00:07"), QStringLiteral("wlan0")},
            {QStringLiteral("198.18.0.2"), QStringLiteral("02:ee:00:00:00:02"), QStringLiteral("eth0")}};
        QVERIFY(Devices::parseNeighbours(table) == expected);
        // The header alone, nothing, or a table that starts with an entry
        // (the first line is always the header).
        QVERIFY(Devices::parseNeighbours(table.left(table.indexOf('\n') + 1)).empty());
        QVERIFY(Devices::parseNeighbours(QByteArray()).empty());
        QVERIFY(Devices::parseNeighbours(table.mid(table.indexOf('\n') + 1)).size() == 1);
    }

    // The address field of a lease may carry a hardware type in front, as two hex digits and a
    // dash. The result is the bare address in lower case, or empty when it is no six-octet
    // address.
    void leaseAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Ethernet") << "02:AA:00:00:00:07"
                                  << "02:aa:00:00:00:07";
        // The prefix is removed for types 06 and 01 alike, so the result can be compared with the
        // neighbour table and the station list, which have no prefix.
        QTest::newRow("IEEE 802, type 6") << "06-02:66:00:00:00:09"
                                          << "02:66:00:00:00:09";
        QTest::newRow("type 1 written out") << "01-02:66:00:00:00:09"
                                            << "02:66:00:00:00:09";
        // The part after the dash is a proper address, but a prefix that is not hexadecimal makes
        // the whole field unusable.
        QTest::newRow("no type digits") << "0g-02:66:00:00:00:09"
                                        << "";
        // Eight octets cannot match any address of the access point's stations, so nothing is cut
        // down to six.
        QTest::newRow("other length (InfiniBand)") << "20-00:01:02:03:04:05:06:07:08"
                                                   << "";
        QTest::newRow("client id only") << "*"
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void leaseAddress()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Devices::leaseAddress(text), expected);
    }

    // Leases, neighbour table and station list in; the rows and the device
    // each acts on out. "lease-address ip > device how" per listed row ("="
    // the lease's own address, "~" another, "?" none), "x lease-address" per
    // lease kept out as blocked.
    void devices_data()
    {
        QTest::addColumn<QByteArray>("leases");
        QTest::addColumn<QByteArray>("table");
        // The word "none" stands for no list at all. An empty list means something else: hostapd
        // was asked and has no stations.
        QTest::addColumn<QStringList>("stations"); // "none": hostapd not asked
        QTest::addColumn<QStringList>("blocked");
        QTest::addColumn<QStringList>("expected");
        const QByteArray header = "IP address       HW type     Flags       HW address            Mask     Device\n";
        const QStringList none{QStringLiteral("none")};
        // The lease fields are stamp, MAC, IP address, name and client id, with * for a name or id
        // not given. The station list is empty here, so the entry in the neighbour table is enough
        // to find the device.
        QTest::newRow("the device uses the lease's own address")
            << QByteArray("1765800000 02:aa:00:00:00:01 192.168.112.5 phone *\n")
            << header + "192.168.112.5 0x1 0x2 02:aa:00:00:00:01 * wlan0\n"
            << QStringList{} << QStringList{} << QStringList{"02:aa:00:00:00:01 192.168.112.5 > 02:aa:00:00:00:01 ="};
        // A client wrote another device's address into its request: the
        // actions fall on the one that uses the address.
        QTest::newRow("chaddr of another device")
            << QByteArray("1765800000 02:bb:00:00:00:02 192.168.112.5 * *\n")
            << header + "192.168.112.5 0x1 0x2 02:aa:00:00:00:01 * wlan0\n"
            << QStringList{"02:aa:00:00:00:01", "02:bb:00:00:00:02"} << QStringList{}
            << QStringList{"02:bb:00:00:00:02 192.168.112.5 > 02:aa:00:00:00:01 ~"};
        // The lease text has the prefix 06- and the table does not, yet the mark is "=". The
        // comparison uses the bare address, while the row still shows the lease's text unchanged.
        QTest::newRow("hardware type 6, found in the table")
            << QByteArray("1765800000 06-02:66:00:00:00:09 192.168.112.9 * *\n")
            << header + "192.168.112.9 0x1 0x2 02:66:00:00:00:09 * wlan0\n"
            << none << QStringList{} << QStringList{"06-02:66:00:00:00:09 192.168.112.9 > 02:66:00:00:00:09 ="};
        // With no entry in the table the station list is the second source, and it is searched for
        // the bare address too.
        QTest::newRow("hardware type 6, a station")
            << QByteArray("1765800000 06-02:66:00:00:00:09 192.168.112.9 * *\n") << header
            << QStringList{"02:66:00:00:00:09"} << QStringList{}
            << QStringList{"06-02:66:00:00:00:09 192.168.112.9 > 02:66:00:00:00:09 ="};
        QTest::newRow("no entry, a station") << QByteArray("1765800000 02:aa:00:00:00:01 192.168.112.5 * *\n") << header
                                             << QStringList{"02:aa:00:00:00:01"} << QStringList{}
                                             << QStringList{"02:aa:00:00:00:01 192.168.112.5 > 02:aa:00:00:00:01 ="};
        // The lease's own address is only a claim until something confirms it. Hostapd lists
        // another station, so no device is named, and nothing can act on the wrong one.
        QTest::newRow("no entry, no such station")
            << QByteArray("1765800000 02:aa:00:00:00:01 192.168.112.5 * *\n") << header
            << QStringList{"02:aa:00:00:00:03"} << QStringList{} << QStringList{"02:aa:00:00:00:01 192.168.112.5 > ?"};
        // Same result for another reason: without a station list there is nothing to confirm the
        // address with.
        QTest::newRow("no entry, hostapd not asked")
            << QByteArray("1765800000 02:aa:00:00:00:01 192.168.112.5 * *\n") << header << none << QStringList{}
            << QStringList{"02:aa:00:00:00:01 192.168.112.5 > ?"};
        // The table has an entry for this very IP address, but on eth0. Taking it would aim the
        // actions at a machine on another network.
        QTest::newRow("an entry on another interface is no device of the access point")
            << QByteArray("1765800000 02:aa:00:00:00:01 192.168.112.5 * *\n")
            << header + "192.168.112.5 0x1 0x2 02:cc:00:00:00:01 * eth0\n"
            << QStringList{} << QStringList{} << QStringList{"02:aa:00:00:00:01 192.168.112.5 > ?"};
        QTest::newRow("an incomplete entry is none")
            << QByteArray("1765800000 02:aa:00:00:00:01 192.168.112.5 * *\n")
            << header + "192.168.112.5 0x1 0x0 00:00:00:00:00:00 * wlan0\n"
            << QStringList{} << QStringList{} << QStringList{"02:aa:00:00:00:01 192.168.112.5 > ?"};
        QTest::newRow("blocked by the device's address")
            << QByteArray("1765800000 02:bb:00:00:00:02 192.168.112.5 * *\n"
                          "1765800000 02:aa:00:00:00:03 192.168.112.6 * *\n")
            << header + "192.168.112.5 0x1 0x2 02:aa:00:00:00:01 * wlan0\n"
            << none << QStringList{"02:aa:00:00:00:01"}
            << QStringList{"x 02:bb:00:00:00:02", "02:aa:00:00:00:03 192.168.112.6 > ?"};
        // Neither table nor station list knows a device here, so the lease's bare address alone
        // must be enough to block. It is compared without the prefix and in lower case, while the
        // output keeps the lease's own text.
        QTest::newRow("blocked by the lease's own address, in any case")
            << QByteArray("1765800000 02:BB:00:00:00:02 192.168.112.5 * *\n"
                          "1765800000 06-02:66:00:00:00:09 192.168.112.9 * *\n")
            << header << none << QStringList{"02:bb:00:00:00:02", "02:66:00:00:00:09"}
            << QStringList{"x 02:BB:00:00:00:02", "x 06-02:66:00:00:00:09"};
    }

    // Runs the chain from raw text to rows: parse leases and neighbours, match them, then write
    // the blocked leases first and the listed ones after them, whatever their order in the file.
    void devices()
    {
        QFETCH(QByteArray, leases);
        QFETCH(QByteArray, table);
        QFETCH(QStringList, stations);
        QFETCH(QStringList, blocked);
        QFETCH(QStringList, expected);
        std::optional<QSet<QString>> listed;
        // Without the "none" marker the optional gets a value even for an empty list, which keeps
        // "asked, no stations" apart from "not asked".
        if (stations != QStringList{QStringLiteral("none")})
            listed = QSet<QString>(stations.cbegin(), stations.cend());
        const Devices::Split split = Devices::match(Leases::parseFile(leases), QStringLiteral("wlan0"),
                                                    Devices::parseNeighbours(table), listed, blocked);
        QStringList rows;
        for (const Devices::Client &client : split.blocked)
            rows.append(QStringLiteral("x ") + client.lease.mac);
        for (const Devices::Client &client : split.listed) {
            const Devices::Device &device = client.device;
            QString row = client.lease.mac + QLatin1Char(' ') + client.lease.ip + QStringLiteral(" > ");
            if (device.found == Devices::Device::Found::None) {
                // A device that was not found must not carry an address, or a caller that skips
                // the check of "found" could act on it.
                QVERIFY(device.mac.isEmpty());
                row += QLatin1Char('?');
            } else {
                // "differs" is what separates the device in use from the address in the lease, as
                // in the chaddr row, where the lease has 02:bb and the device 02:aa.
                row += device.mac + (device.differs ? QStringLiteral(" ~") : QStringLiteral(" ="));
            }
            rows.append(row);
        }
        QCOMPARE(rows, expected);
    }

    // What a client sends as its name is put into lines of text. Characters that could split or
    // disguise such a line become "?", one for one.
    void shown_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain name") << "phone-one"
                                    << "phone-one";
        QTest::newRow("empty") << ""
                               << "";
        // The bar is an ordinary printable character, replaced only because the log uses it
        // between fields.
        QTest::newRow("log separator") << "a|b"
                                       << "a?b";
        QTest::newRow("line feed and tab") << "a\nb\tc"
                                           << "a?b?c";
        // The length of 4 is needed: without it the text would end at the NUL and the row would
        // test "a" alone.
        QTest::newRow("NUL and DEL") << QString::fromUtf8("a\0b\x7f", 4) << "a?b?";
        // U+2028 breaks a line in many viewers though it is no ASCII control character. It is
        // three bytes in UTF-8 but one character, so one "?" comes out.
        QTest::newRow("Unicode line separator") << QString::fromUtf8("a\u2028b") << "a?b";
        // Replacing everything outside ASCII would be simpler but would make such names
        // unreadable.
        QTest::newRow("non-ASCII kept") << QString::fromUtf8("телефон-Ана") << QString::fromUtf8("телефон-Ана");
    }
    void shown()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QCOMPARE(ClientWatch::shown(field), text);
    }

    // The socket is the control folder with the interface's name as the file in it. An empty
    // result means the configuration gives no usable path.
    void controlSocket_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("socket");
        QTest::newRow("plain folder") << QByteArray("interface=wlan0\ndriver=nl80211\nctrl_interface=/run/hostapd\n")
                                      << "/run/hostapd/wlan0";
        // The path can be put together only after the whole file is read, since either key may
        // come first.
        QTest::newRow("folder before the interface")
            << QByteArray("ctrl_interface=/var/run/hostapd\ninterface=wlp2s0\n") << "/var/run/hostapd/wlp2s0";
        // The folder ends at the blank before GROUP=. Keeping the rest would give a path that does
        // not exist.
        QTest::newRow("DIR= and GROUP= form")
            << QByteArray("interface=wlan0\nctrl_interface=DIR=/run/hostapd GROUP=netdev\n") << "/run/hostapd/wlan0";
        QTest::newRow("DIR= form without group")
            << QByteArray("interface=wlan0\nctrl_interface=DIR=/run/hapd\n") << "/run/hapd/wlan0";
        // Both parts are needed. This row and the ones after it lack one of them, by absence, by a
        // comment sign or by an empty value, and no default folder is filled in.
        QTest::newRow("no control interface") << QByteArray("interface=wlan0\ndriver=nl80211\nssid=x\n") << "";
        QTest::newRow("commented out") << QByteArray("interface=wlan0\n#ctrl_interface=/run/hostapd\n") << "";
        QTest::newRow("empty control interface") << QByteArray("interface=wlan0\nctrl_interface=\n") << "";
        QTest::newRow("no interface") << QByteArray("ctrl_interface=/run/hostapd\n") << "";
        // Each key is overridden on its own and both last values are joined: /b and wlan1.
        QTest::newRow("last assignment counts")
            << QByteArray("interface=wlan0\nctrl_interface=/a\ninterface=wlan1\nctrl_interface=/b\n") << "/b/wlan1";
        // The bss= line starts the section of another network, so wlan9 after it must not replace
        // wlan0. Without that rule the last assignment would win here as well.
        QTest::newRow("a second BSS does not count")
            << QByteArray("interface=wlan0\nctrl_interface=/run/hostapd\nbss=wlan0_1\ninterface=wlan9\n")
            << "/run/hostapd/wlan0";
        // Keys are not trimmed: " ctrl_interface" is a different key, so no folder is set.
        QTest::newRow("a blank before the key is another key")
            << QByteArray("interface=wlan0\n ctrl_interface=/run/hostapd\n") << "";
        QTest::newRow("no final line feed")
            << QByteArray("interface=wlan0\nctrl_interface=/run/hostapd") << "/run/hostapd/wlan0";
        QTest::newRow("empty file") << QByteArray() << "";
    }
    void controlSocket()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, socket);
        QCOMPARE(Stations::controlSocket(config), socket);
    }

    // Answers as hostapd gives them: the MAC address first, then "key=value"
    // lines about the station.
    void stationOf_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("station");
        QTest::newRow("station with its details")
            << QByteArray("02:00:00:00:01:00\nflags=[AUTH][ASSOC][AUTHORIZED]\naid=1\ncapability=0x0\n"
                          "listen_interval=5\nsupported_rates=82 84 8b 96\ntimeout_next=NULLFUNC POLL\n"
                          "rx_packets=12\ntx_packets=7\nconnected_time=42\n")
            << "02:00:00:00:01:00";
        // Lower case is the form the neighbour table and the lease addresses are brought to as
        // well, so the three can be compared as plain text.
        QTest::newRow("upper-case hex comes out in lower case")
            << QByteArray("0A:1B:2C:3D:4E:5F\naid=2\n") << "0a:1b:2c:3d:4e:5f";
        QTest::newRow("only the address") << QByteArray("02:00:00:00:02:00") << "02:00:00:00:02:00";
        // An empty answer is the normal end of the list and not an error, and so gives no station.
        QTest::newRow("empty: no more stations") << QByteArray() << "";
        // Error answers are recognised only by not being an address, so no list of error words has
        // to be kept.
        QTest::newRow("FAIL") << QByteArray("FAIL\n") << "";
        QTest::newRow("unknown command") << QByteArray("UNKNOWN COMMAND\n") << "";
        // The length is checked exactly: five octets here and seven in the next row are both
        // refused, so no part of a longer text is taken for an address.
        QTest::newRow("address cut short") << QByteArray("02:00:00:00:01\n") << "";
        QTest::newRow("address too long") << QByteArray("02:00:00:00:01:00:00\n") << "";
        QTest::newRow("not hexadecimal") << QByteArray("02:00:00:00:0g:00\n") << "";
        QTest::newRow("other separator") << QByteArray("02-00-00-00-01-00\n") << "";
        // The first line must be the address and nothing else. It is not trimmed, neither of a
        // blank nor of the carriage return in the next row.
        QTest::newRow("blank after the address") << QByteArray("02:00:00:00:01:00 \n") << "";
        QTest::newRow("carriage return after the address") << QByteArray("02:00:00:00:01:00\r\n") << "";
        // Only the first line is looked at. An address further down may belong to a detail and not
        // to the station.
        QTest::newRow("address on the second line only") << QByteArray("\n02:00:00:00:01:00\n") << "";
    }
    void stationOf()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, station);
        QCOMPARE(Stations::stationOf(answer), station);
    }

    // A path that no socket address can hold is refused before any socket
    // call, and said why.
    void unreachableSocketPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString();
        // On Linux the path field of a Unix socket address holds 108 bytes, the final NUL
        // included. 107 characters are the most that fit, and this is the first length that does
        // not.
        QTest::newRow("108 bytes, no room for the final NUL") << QString(108, QLatin1Char('a'));
        // The length of 8 keeps the NUL and the b after it. Passed on unchecked, the path would
        // end at the NUL and name another file, /run/a.
        QTest::newRow("NUL inside") << QString::fromUtf8("/run/a\0b", 8);
    }
    void unreachableSocketPath()
    {
        QFETCH(QString, path);
        QString error;
        // Needs no running hostapd, because the refusal comes from the path alone.
        QVERIFY(!Stations::associated(path, 100, &error));
        QVERIFY(error.contains(QStringLiteral("no socket address")));
    }

    void invokingUser_data()
    {
        QTest::addColumn<QStringList>("variables");
        // The column is an int so that -1 can stand for "nobody". The test slot turns it back into
        // an unsigned number before comparing.
        QTest::addColumn<int>("uid"); // -1: nobody
        QTest::newRow("pkexec") << QStringList{"PKEXEC_UID=1000"} << 1000;
        QTest::newRow("sudo") << QStringList{"SUDO_UID=1001"} << 1001;
        // SUDO_UID is given first, yet PKEXEC_UID wins. The environment is a map, so the order of
        // the variables cannot matter.
        QTest::newRow("pkexec wins over sudo") << QStringList{"SUDO_UID=1001", "PKEXEC_UID=1002"} << 1002;
        QTest::newRow("neither") << QStringList{"USER=root", "HOME=/root"} << -1;
        // 0 is a real user and must not be taken for a missing value; only an empty optional says
        // that there is none.
        QTest::newRow("root itself") << QStringList{"SUDO_UID=0"} << 0;
        QTest::newRow("empty") << QStringList{"PKEXEC_UID="} << -1;
        // Once PKEXEC_UID is present it decides alone. Falling back would send the notice to a
        // user picked by the wrong variable.
        QTest::newRow("a bad PKEXEC_UID does not fall back to SUDO_UID")
            << QStringList{"PKEXEC_UID=x", "SUDO_UID=1001"} << -1;
        // A usual number parser may accept a sign or blanks around the digits. This row and those
        // after it demand digits and nothing else.
        QTest::newRow("sign") << QStringList{"SUDO_UID=+1000"} << -1;
        QTest::newRow("negative") << QStringList{"SUDO_UID=-1"} << -1;
        QTest::newRow("blank around") << QStringList{"SUDO_UID= 1000"} << -1;
        QTest::newRow("trailing text") << QStringList{"SUDO_UID=1000abc"} << -1;
        // 4294967295 is 2^32 - 1, the same bits as -1, which system calls use for "no user".
        QTest::newRow("no user (all ones)") << QStringList{"SUDO_UID=4294967295"} << -1;
        // One below the reserved value is still valid. As an int it becomes -2, which differs from
        // the -1 for nobody, and the test slot's cast to uint brings 4294967294 back.
        QTest::newRow("largest user") << QStringList{"SUDO_UID=4294967294"} << int(4294967294U);
        QTest::newRow("past 32 bits") << QStringList{"SUDO_UID=4294967296"} << -1;
        // The value is 1000 and would fit, but fifteen digits are refused. So the length is
        // limited too, and not only the value.
        QTest::newRow("many digits") << QStringList{"SUDO_UID=000000000001000"} << -1;
        // Read as decimal: a leading zero does not make it octal, which would give 512.
        QTest::newRow("leading zero") << QStringList{"SUDO_UID=01000"} << 1000;
        // These are digits by Unicode's rules and read as 10, but only 0 to 9 are accepted.
        QTest::newRow("Arabic-Indic digits") << QStringList{QString::fromUtf8("SUDO_UID=\u0661\u0660")} << -1;
    }
    void invokingUser()
    {
        QFETCH(QStringList, variables);
        QFETCH(int, uid);
        QProcessEnvironment environment;
        for (const QString &variable : variables) {
            // Splits at the first "=". For "PKEXEC_UID=" the value is empty but the variable
            // exists, which is what the "empty" row needs.
            const qsizetype equals = variable.indexOf(QLatin1Char('='));
            environment.insert(variable.left(equals), variable.mid(equals + 1));
        }
        const std::optional<uint> user = Notice::invokingUser(environment);
        // Checked before the value, so that a missing user and a wrong one fail in different
        // places.
        QCOMPARE(user.has_value(), uid != -1);
        if (user)
            QCOMPARE(*user, uint(uid));
    }
};

// None of the rules tested here needs a window system, so a core application is enough. The moc
// file below belongs to the class defined in this source.
QTEST_GUILESS_MAIN(TestClientWatch)
#include "tst_clientwatch.moc"
