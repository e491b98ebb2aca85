// The text rules behind the status, traffic and client monitors, on fixed
// inputs: no files, no host.
#include "monitor/ApStatus.h"
#include "monitor/Leases.h"
#include "monitor/StatusProbe.h"
#include "monitor/Traffic.h"

#include <QTest>

#include <cstdlib>
#include <ctime>
#include <limits>

// Lets a test column hold an optional reading, so that "no such interface" (empty) stays apart
// from a reading whose counts are 0.
Q_DECLARE_METATYPE(std::optional<Traffic::Reading>)

class TestMonitoringText : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the other tests. They all run in one process and share
    // its zone and default locale, so a test that changes either must put it back.
    void initTestCase()
    {
        // Times of day are local: pin the zone so the expected texts hold.
        qputenv("TZ", "UTC");
        // Changing the variable alone is not enough: the C library keeps its own copy of the zone,
        // which this call refreshes.
        tzset();
    }

    // 0 stands for "no process id", so a file that really holds 0 cannot be told from an
    // unreadable one.
    void pidFromFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("pid");
        QTest::newRow("id and line feed") << QByteArray("1234\n") << 1234;
        QTest::newRow("blanks around") << QByteArray("  77 \n\n") << 77;
        QTest::newRow("zero") << QByteArray("0\n") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("no number") << QByteArray("dnsmasq\n") << 0;
        // The whole trimmed text must be a number. Reading only the leading digits would give 12,
        // the id of some unrelated process.
        QTest::newRow("number with text") << QByteArray("12ab\n") << 0;
        QTest::newRow("hexadecimal is no decimal") << QByteArray("0x10") << 0;
        // The length of 4 keeps the NUL in the array; from the bare literal it would be plain
        // `812` and read as a valid id.
        QTest::newRow("NUL after the id") << QByteArray("812\0", 4) << 0;
        QTest::newRow("NUL then text") << QByteArray("812\0x", 5) << 0;
    }
    void pidFromFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, pid);
        QCOMPARE(ProbeText::pidFromFile(content), pid);
    }

    // The table follows the layout of `/proc/net/dev_mcast`, with the name as a blank-padded
    // column. It holds `wlan01` but not `wlan0`, so a plain substring search would give a wrong
    // hit.
    void listsInterface_data()
    {
        const QByteArray table("1    lo              1     0     01005e000001\n"
                               "2    wlan01          1     0     333300000001\n"
                               "3    eth0            1     0     333300000001\n");
        QTest::addColumn<QByteArray>("devMcast");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed");
        QTest::newRow("listed") << table << "eth0" << true;
        QTest::newRow("only inside a longer name") << table << "wlan0" << false;
        QTest::newRow("the longer name itself") << table << "wlan01" << true;
        // True for an empty name says nothing about an interface, so a caller has to rule that
        // case out itself.
        QTest::newRow("empty name matches the blanks") << table << "" << true;
        QTest::newRow("empty table") << QByteArray() << "wlan0" << false;
        QTest::newRow("case counts") << table << "ETH0" << false;
        // A line is read up to 1024 bytes: a name reaching past that is cut.
        QTest::newRow("name ends at the line bound") << QByteArray(1020, ' ') + "eth1 1\n"
                                                     << "eth1" << true;
        // 1021 blanks put the `1` of `eth1` at byte 1025, so only `eth` is left. In the row
        // before, 1020 + 4 = 1024 and the name just fits, even though the blank after it does not.
        QTest::newRow("name crosses the line bound") << QByteArray(1021, ' ') + "eth1 1\n"
                                                     << "eth1" << false;
        // The surplus of an overlong line must not swallow the next one: that line is still read
        // from its own start.
        QTest::newRow("next line after a long one")
            << QByteArray(5000, ' ') + "\n4    eth1            1     0     333300000001\n"
            << "eth1" << true;
    }
    void listsInterface()
    {
        QFETCH(QByteArray, devMcast);
        QFETCH(QString, name);
        QFETCH(bool, listed);
        QCOMPARE(ProbeText::listsInterface(devMcast, name), listed);
    }

    // Only the value 1 means on. Any other number, such as 2, counts as off, as do empty content
    // and text.
    void forwardingOn_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("on");
        QTest::newRow("1") << QByteArray("1\n") << true;
        QTest::newRow("0") << QByteArray("0\n") << false;
        QTest::newRow("2") << QByteArray("2\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("text") << QByteArray("yes") << false;
        QTest::newRow("NUL after 1") << QByteArray("1\n\0", 3) << false;
    }
    void forwardingOn()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, on);
        QCOMPARE(ProbeText::forwardingOn(content), on);
    }

    // The name comes from the `Name:` line and must equal the daemon's name exactly. In the last
    // row `Name:` and the tab take 6 of the 1024 bytes, so 1018 of the 1100 letters are left.
    void processName_data()
    {
        const QByteArray rest("Umask:\t0022\nState:\tS (sleeping)\nTgid:\t612\nPid:\t612\n");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("processName");
        QTest::addColumn<bool>("isDaemon");
        QTest::newRow("the daemon") << "Name:\tdnsmasq\n" + rest << "dnsmasq"
                                    << "dnsmasq" << true;
        QTest::newRow("hostapd") << "Name:\thostapd\n" + rest << "hostapd"
                                 << "hostapd" << true;
        QTest::newRow("name around the daemon's") << "Name:\txdnsmasqx\n" + rest << "dnsmasq"
                                                  << "xdnsmasqx" << false;
        // `hostapd_cli` starts with `hostapd`, so a prefix comparison would take the control tool
        // for the daemon.
        QTest::newRow("the daemon's control tool") << "Name:\thostapd_cli\n" + rest << "hostapd"
                                                   << "hostapd_cli" << false;
        QTest::newRow("shorter name") << "Name:\tdnsmas\n" + rest << "dnsmasq"
                                      << "dnsmas" << false;
        QTest::newRow("another program") << "Name:\tsleep\n" + rest << "dnsmasq"
                                         << "sleep" << false;
        QTest::newRow("case counts") << "Name:\tDnsmasq\n" + rest << "dnsmasq"
                                     << "Dnsmasq" << false;
        QTest::newRow("no line feed") << QByteArray("Name:\tdnsmasq") << "dnsmasq"
                                      << "dnsmasq" << true;
        // The daemon's name on a later line must not count, so a search through the whole text
        // would not do.
        QTest::newRow("daemon named on another line") << "Name:\tbash\nComment:\tdnsmasq\n" + rest << "dnsmasq"
                                                      << "bash" << false;
        QTest::newRow("no name line") << rest << "dnsmasq"
                                      << "" << false;
        QTest::newRow("empty file") << QByteArray() << "dnsmasq"
                                    << "" << false;
        // Both names are empty and would compare equal, yet the answer is false: an empty name
        // never identifies a process.
        QTest::newRow("empty daemon name") << "Name:\t\n" + rest << ""
                                           << "" << false;
        // The name line is read up to 1024 bytes.
        QTest::newRow("long name line cut") << "Name:\t" + QByteArray(1100, 'd') + "\n"
                                            << "dnsmasq" << QString(1018, QLatin1Char('d')) << false;
    }
    void processName()
    {
        QFETCH(QByteArray, status);
        QFETCH(QString, name);
        QFETCH(QString, processName);
        QFETCH(bool, isDaemon);
        // Both functions read the same bytes, so a row shows the name that was found next to the
        // verdict on it.
        QCOMPARE(ProbeText::processName(status), processName);
        QCOMPARE(ProbeText::isProcessNamed(status, name), isDaemon);
    }

    // 0 and 3 are kinds for which `check()` has nothing to look at; it must report failure for
    // them.
    void kindsThatCheckNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("0") << 0;
        QTest::newRow("3") << 3;
    }
    void kindsThatCheckNothing()
    {
        QFETCH(int, kind);
        StatusProbe probe;
        probe.kind = kind;
        // `lo` is present on practically any Linux host, so an interface lookup made by mistake
        // would succeed and show up here.
        probe.name = QStringLiteral("lo");
        // Set to true beforehand, so the test proves that `check()` clears the flag and does not
        // merely leave it at false.
        probe.status = true;
        QVERIFY(!probe.check());
        QVERIFY(!probe.status);
    }

    // No name is given, so the check must fail. The -1 must survive it: a failed check of this
    // sort does not overwrite `pid`.
    void processCheckWithoutName()
    {
        StatusProbe probe;
        probe.kind = StatusProbe::ProbeProcess;
        probe.pid = -1;
        QVERIFY(!probe.check());
        QCOMPARE(probe.pid, -1);
    }

    // The four flags of `ApParts` stand for interface, dnsmasq, hostapd and forwarding, in that
    // order, and true means the part is fine. The reason lists the parts that are off in the same
    // order. Each row has at least one part off.
    void offlineReason_data()
    {
        QTest::addColumn<ApParts>("parts");
        QTest::addColumn<QString>("reason");
        QTest::newRow("only hostapd") << ApParts{true, true, false, true} << "AP offline because Hostapd offline.";
        QTest::newRow("only forwarding") << ApParts{true, true, true, false}
                                         << "AP offline because IP Forward disabled.";
        QTest::newRow("interface and forwarding")
            << ApParts{false, true, true, false}
            << "AP offline because network interface is down and IP Forward disabled.";
        QTest::newRow("interface and dnsmasq")
            << ApParts{false, false, true, true} << "AP offline because network interface is down and DNSMASQ offline.";
        // A default `ApParts` has all four parts off. They are joined by three times " and ", with
        // no commas.
        QTest::newRow("all four") << ApParts{}
                                  << "AP offline because network interface is down and DNSMASQ offline and Hostapd "
                                     "offline and IP Forward disabled.";
    }
    void offlineReason()
    {
        QFETCH(ApParts, parts);
        QFETCH(QString, reason);
        // The wording comes from the caller: the opening, the four parts in the order of the
        // flags, the joining word and the closing stop.
        const ReasonTexts texts{"AP offline because ",
                                "network interface is down",
                                "DNSMASQ offline",
                                "Hostapd offline",
                                "IP Forward disabled",
                                " and ",
                                "."};
        // The leading `::` is needed: inside the class the plain name finds this test slot, which
        // hides the function under test.
        QCOMPARE(::offlineReason(parts, texts), reason);
    }

    // After the name come eight receive columns and then the transmit columns, so the received
    // bytes are the first number and the sent bytes the ninth. The flag in a reading tells whether
    // that ninth number was there.
    void findInterface_data()
    {
        QTest::addColumn<QByteArray>("procNetDev");
        QTest::addColumn<QString>("iface");
        QTest::addColumn<std::optional<Traffic::Reading>>("reading");
        // The two title lines hold colons or words like an interface line might; neither may be
        // taken for one.
        const QByteArray header(
            "Inter-|   Receive                                                |  Transmit\n"
            " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo "
            "colls carrier compressed\n");
        QTest::newRow("two blanks, then the numbers") << header + "  wlan0: 900 10 0 0 0 0 0 0 800 20 0 0 0 0 0 0\n"
                                                      << "wlan0" << std::optional(Traffic::Reading{900, 800, true});
        // Columns are padded with runs of blanks, and a run counts as one separator. Counting each
        // blank would move the ninth number elsewhere.
        QTest::newRow("kernel column layout")
            << header
                   + "    lo:    1296      16    0    0    0     0          0         0     1296      16    0    "
                     "0    0     0       0          0\n"
                     " wlan0: 10485760  7000    0    0    0     0          0         0    52000     300    0    "
                     "0    0     0       0          0\n"
            << "wlan0" << std::optional(Traffic::Reading{10485760, 52000, true});
        // The NUL spoils its own field only, which reads as 0. The fields after it keep their
        // places, so 800 is still found. The length 48 carries the bytes past the NUL into the
        // array.
        QTest::newRow("NUL in a count is no count")
            << header + QByteArray("  wlan0: 900\0 10 0 0 0 0 0 0 800 20 0 0 0 0 0 0\n", 48) << "wlan0"
            << std::optional(Traffic::Reading{0, 800, true});
        // The name ends at the colon, not at a blank. The received count is also above 4294967295,
        // so it needs more than 32 bits.
        QTest::newRow("wide count joins the colon")
            << header + " wlan0:123456789012  95000 0 0 0 0 0 0 987654321 300 0 0 0 0 0 0\n"
            << "wlan0" << std::optional(Traffic::Reading{123456789012ULL, 987654321ULL, true});
        // One longer name stands before the wanted line and one after it, so neither the first nor
        // the last partial match gives 7 and 8.
        QTest::newRow("exact name, not a prefix")
            << header
                   + "wlan01: 5 1 0 0 0 0 0 0 6 1 0 0 0 0 0 0\n  wlan0: 7 1 0 0 0 0 0 0 8 1 0 0 0 0 0 0\n"
                     "wlan0x: 9 1 0 0 0 0 0 0 10 1 0 0 0 0 0 0\n"
            << "wlan0" << std::optional(Traffic::Reading{7, 8, true});
        QTest::newRow("only the longer name present") << header + "wlan01: 5 1 0 0 0 0 0 0 6 1 0 0 0 0 0 0\n"
                                                      << "wlan0" << std::optional<Traffic::Reading>();
        QTest::newRow("fewer than ten fields: received only")
            << QByteArray("  wlan0: 900 10 0 0 0\n") << "wlan0" << std::optional(Traffic::Reading{900, 0, false});
        // The name and nine numbers: the ninth is the transmitted count.
        QTest::newRow("exactly ten fields: both counts") << QByteArray("  wlan0: 900 10 0 0 0 0 0 0 800\n") << "wlan0"
                                                         << std::optional(Traffic::Reading{900, 800, true});
        // One number short of the row before: eight receive columns and no ninth. The received
        // count is still taken, sent is 0 and the flag says that this 0 was not read.
        QTest::newRow("nine fields: received only")
            << QByteArray("  wlan0: 900 10 0 0 0 0 0 0\n") << "wlan0" << std::optional(Traffic::Reading{900, 0, false});
        // The ninth field is there, so the flag is true although its text is no number. Compare
        // the row with nine fields, where 0 comes with false.
        QTest::newRow("no number reads as 0") << QByteArray("  wlan0: abc 10 0 0 0 0 0 0 x 20 0 0 0 0 0 0\n") << "wlan0"
                                              << std::optional(Traffic::Reading{0, 0, true});
        QTest::newRow("missing interface") << header << "wlan0" << std::optional<Traffic::Reading>();
        QTest::newRow("empty file") << QByteArray() << "wlan0" << std::optional<Traffic::Reading>();

        // Only the first 102400 bytes of the file count. `padded` fills the
        // space before the interface's line with other interfaces' lines so
        // that the line starts at byte `start`.
        const QByteArray line("  wlan0: 900 10 0 0 0 0 0 0 800 20 0 0 0 0 0 0\n");
        const auto padded = [&header](qsizetype start) {
            QByteArray text = header;
            int n = 0;
            // Each filler line has 43 bytes, or 44 once `n` has five digits, so the loop leaves
            // between 77 and 120 bytes for the closing line.
            while (start - text.size() > 120)
                text +=
                    "  eth" + QByteArray::number(n++).rightJustified(4, '0') + ": 1 1 0 0 0 0 0 0 1 1 0 0 0 0 0 0\n";
            // `lo:` and `1` with its line feed take 5 bytes; the blanks make up the rest, so the
            // text ends exactly at `start`. The line stays far below the 1024-byte bound.
            text += "lo:" + QByteArray(start - text.size() - 5, ' ') + "1\n"; // one line up to `start`
            return text;
        };
        // The rows below place single bytes at the bound, so the padding has to be exact. This
        // checks it once before they rely on it.
        QCOMPARE(padded(90000).size(), 90000);
        QTest::newRow("line well within the bound")
            << padded(90000) + line << "wlan0" << std::optional(Traffic::Reading{900, 800, true});
        // The line feed is byte 102400, the last one read. For the cut row that follows, `800`
        // begins 28 bytes into the line, so a start of 102400 - 28 - 1 = 102371 makes the `8` the
        // last byte, and the count reads as 8.
        QTest::newRow("line ends at the bound")
            << padded(102400 - line.size()) + line << "wlan0" << std::optional(Traffic::Reading{900, 800, true});
        // The bound falls just after the 8 of 800.
        QTest::newRow("line cut by the bound") << padded(102400 - line.indexOf("800") - 1) + line << "wlan0"
                                               << std::optional(Traffic::Reading{900, 8, true});
        // The whole line lies behind the last byte read, so the interface counts as absent even
        // though the file lists it.
        QTest::newRow("line past the bound") << padded(102400) + line << "wlan0" << std::optional<Traffic::Reading>();
        QTest::newRow("line far past the bound")
            << padded(4 * 1024 * 1024) + line << "wlan0" << std::optional<Traffic::Reading>();
        // A line is read up to 1024 bytes.
        QTest::newRow("counts past the line bound")
            << "  wlan0:" + QByteArray(1020, ' ') + "900 10 0 0 0 0 0 0 800 20 0 0 0 0 0 0\n"
            << "wlan0" << std::optional<Traffic::Reading>();
        // 8 bytes of name and 1012 blanks put `900` at bytes 1021 to 1023, so it is read whole and
        // the sent count is lost. In the row before, 8 + 1020 already passes 1024: a name without
        // any count gives no reading.
        QTest::newRow("received count at the line bound")
            << "  wlan0:" + QByteArray(1012, ' ') + "900 10 0 0 0 0 0 0 800 20 0 0 0 0 0 0\n"
            << "wlan0" << std::optional(Traffic::Reading{900, 0, false});
    }
    // Each `take` moves the current counts to "before" and stores the new ones. The calls build on
    // each other: 100 then 300 leaves 100 before and 300 now.
    void countersMoveOn()
    {
        Traffic::Counters counters;
        counters.take({100, 50, true});
        counters.take({300, 70, true});
        QCOMPARE(counters.receivedBefore, 100u);
        QCOMPARE(counters.receivedNow, 300u);
        QCOMPARE(counters.sentBefore, 50u);
        QCOMPARE(counters.sentNow, 70u);
        // "Before" still moves up to 70, so before and now are equal and the sent rate becomes 0.
        // Otherwise the difference of 20 would be counted a second time.
        counters.take({400, 0, false}); // no transmit columns: sent stays
        QCOMPARE(counters.sentBefore, 70u);
        QCOMPARE(counters.sentNow, 70u);
    }

    // The rate is the growth of a counter divided by the seconds between two readings.
    void rate_data()
    {
        QTest::addColumn<quint64>("now");
        QTest::addColumn<quint64>("before");
        QTest::addColumn<int>("interval");
        QTest::addColumn<quint64>("rate");
        QTest::newRow("one second") << quint64(5000) << quint64(1000) << 1 << quint64(4000);
        QTest::newRow("per second over ten") << quint64(50000) << quint64(10000) << 10 << quint64(4000);
        QTest::newRow("no change") << quint64(7) << quint64(7) << 1 << quint64(0);
        // The counts are unsigned: 10 - 900000 would wrap round to a huge number, so a falling
        // counter has to be caught before the subtraction.
        QTest::newRow("counter reset gives 0") << quint64(10) << quint64(900000) << 1 << quint64(0);
        // An interval of 0 is taken as 1, which avoids a division by zero: (20 - 10) / 1 = 10.
        QTest::newRow("idle timer counts as a second") << quint64(20) << quint64(10) << 0 << quint64(10);
        // With nothing read before, the result is all traffic since the counter began and no real
        // speed. `updatePeak` keeps such a first value out of the peak.
        QTest::newRow("first tick: the whole counter") << quint64(123456) << quint64(0) << 1 << quint64(123456);
    }
    void rate()
    {
        QFETCH(quint64, now);
        QFETCH(quint64, before);
        QFETCH(int, interval);
        QFETCH(quint64, rate);
        QCOMPARE(Traffic::rate(now, before, interval), rate);
    }

    // Stored values are brought into the range 1 to 30, whatever the setting holds. Both ends are
    // tested with the value on the limit and one beyond it.
    void intervalSeconds_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("seconds");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("-5") << -5 << 1;
        QTest::newRow("smallest int") << int(std::numeric_limits<int>::min()) << 1;
        QTest::newRow("536870912") << 536870912 << 30;
        QTest::newRow("largest int") << int(std::numeric_limits<int>::max()) << 30;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("30") << 30 << 30;
        QTest::newRow("31") << 31 << 30;
    }
    void intervalSeconds()
    {
        QFETCH(int, stored);
        QFETCH(int, seconds);
        QCOMPARE(Traffic::intervalSeconds(stored), seconds);
    }

    // The peak is passed by reference, followed by the new rate and the counter reading before it.
    // A previous reading of 0 marks the first tick. The calls share one peak, so their order
    // matters.
    void peak()
    {
        quint64 peak = 0;
        Traffic::updatePeak(peak, 5000, 0); // first reading: kept out
        QCOMPARE(peak, 0u);
        // 300 is taken although 5000 came earlier, which shows that the first value really left no
        // trace.
        Traffic::updatePeak(peak, 300, 5000);
        QCOMPARE(peak, 300u);
        Traffic::updatePeak(peak, 300, 5300); // equal: taken
        QCOMPARE(peak, 300u);
        Traffic::updatePeak(peak, 100, 5600); // never falls
        QCOMPARE(peak, 300u);
        Traffic::updatePeak(peak, 0, 10); // a reset tick leaves it alone
        QCOMPARE(peak, 300u);
        Traffic::updatePeak(peak, 900, 5700);
        QCOMPARE(peak, 900u);
    }

    // `scale` picks the unit, from 0 for bytes to 4 for TB, and `numberText` writes the scaled
    // value with at most two decimals and no trailing zeros.
    void cellNumber_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("unit");
        QTest::newRow("0") << quint64(0) << "0" << 0;
        QTest::newRow("500") << quint64(500) << "500" << 0;
        QTest::newRow("just under 0.98 KB") << quint64(1003) << "1003" << 0;
        // The unit changes at 0.98 of the next one, not at 1: 1004 / 1024 = 0.9805 is shown as KB,
        // while 1003 / 1024 = 0.9795 stays in bytes.
        QTest::newRow("0.98 KB") << quint64(1004) << "0.98" << 1;
        QTest::newRow("1.5 KB") << quint64(1536) << "1.5" << 1;
        // 1000000 / 1024 = 976.5625, still short of the point where MB begins.
        QTest::newRow("a million: cut, not rounded") << quint64(1000000) << "976.56" << 1;
        QTest::newRow("1 MB") << quint64(1024 * 1024) << "1" << 2;
        // 11485759 / 1048576 = 10.9537, shown as 10.95.
        QTest::newRow("10 MB and a bit") << quint64(10 * 1024 * 1024 + 999999) << "10.95" << 2;
        // The cast comes first so that the whole product is worked out in 64 bits; in plain `int`
        // it would overflow.
        QTest::newRow("5 GB") << quint64(5) * 1024 * 1024 * 1024 << "5" << 3;
        QTest::newRow("2 TB") << quint64(2) * 1024 * 1024 * 1024 * 1024 << "2" << 4;
        // There is no unit above TB, so the number itself grows past 1024.
        QTest::newRow("beyond TB stays in TB") << quint64(3000) * 1024 * 1024 * 1024 * 1024 << "3000" << 4;
    }
    void cellNumber()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, number);
        QFETCH(int, unit);
        const Traffic::Scaled scaled = Traffic::scale(bytes);
        QCOMPARE(scaled.unit, unit);
        QCOMPARE(Traffic::numberText(scaled.value), number);
    }

    void numberTextIsLocaleFree()
    {
        const QLocale saved;
        // Russian writes a decimal comma, so text made with the default locale would come out as
        // `1,5`.
        QLocale::setDefault(QLocale(QLocale::Russian));
        const QString text = Traffic::numberText(1.5f);
        // Restored before the comparison: a failing QCOMPARE leaves the function at once, and the
        // later tests would then run with the Russian locale.
        QLocale::setDefault(saved);
        QCOMPARE(text, QStringLiteral("1.5"));
        // The cut also removes the exponent, so the size of the number is lost. Values this large
        // have to go through `scale` first.
        QCOMPARE(Traffic::numberText(1234567.0f), QStringLiteral("1.23")); // exponent form, cut after the point
    }

    // A lease line holds the stamp, MAC, IP, host name and client id, separated by single blanks.
    // Three fields are enough. In the rows that are no lease the remaining columns are only
    // placeholders and are not compared.
    void leaseLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("isLease");
        QTest::addColumn<qint64>("stamp");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("name");
        QTest::newRow("dnsmasq line") << QByteArray(
            "1765800000 d6:b7:84:7b:96:b5 192.168.112.57 phone 01:d6:b7:84:7b:96:b5\n")
                                      << true << qint64(1765800000) << "d6:b7:84:7b:96:b5"
                                      << "192.168.112.57" << QString("phone");
        // An absent name is expected as a null `QString`, which compares equal to an empty one, so
        // the rows do not tell the two apart.
        QTest::newRow("three fields, line feed not kept")
            << QByteArray("1765800000 aa:bb 10.0.0.2\n") << true << qint64(1765800000) << "aa:bb"
            << "10.0.0.2" << QString();
        QTest::newRow("carriage return not kept")
            << QByteArray("1765800000 aa:bb 10.0.0.2\r\n") << true << qint64(1765800000) << "aa:bb"
            << "10.0.0.2" << QString();
        // The stamp is past 2147483647 and so needs 64 bits. The lone `*` in the name field means
        // that no name is known and comes back empty.
        QTest::newRow("beyond 2038") << QByteArray("4102444800 aa:bb 10.0.0.3 * *\n") << true << qint64(4102444800LL)
                                     << "aa:bb"
                                     << "10.0.0.3" << QString();
        // A stamp that cannot be read does not discard the lease: it becomes 0 and the other
        // fields are kept.
        QTest::newRow("no number") << QByteArray("never aa:bb 10.0.0.4 * *\n") << true << qint64(0) << "aa:bb"
                                   << "10.0.0.4" << QString();
        QTest::newRow("smallest stamp") << QByteArray("-9223372036854775808 aa:bb 10.0.0.5\n") << true
                                        << std::numeric_limits<qint64>::min() << "aa:bb"
                                        << "10.0.0.5" << QString();
        // One above the largest 64-bit value. It reads as 0 like any other bad number and is not
        // held at the maximum.
        QTest::newRow("past 64 bits is no number")
            << QByteArray("9223372036854775808 aa:bb 10.0.0.6\n") << true << qint64(0) << "aa:bb"
            << "10.0.0.6" << QString();
        // Here each blank separates, unlike in the traffic table, where a run of blanks counts as
        // one. Two blanks therefore enclose an empty MAC, and the IP stays in the third field.
        QTest::newRow("two blanks: empty MAC")
            << QByteArray("1765800000  10.0.0.7\n") << true << qint64(1765800000) << ""
            << "10.0.0.7" << QString();
        QTest::newRow("UTF-8 host field kept apart")
            << QByteArray("1 aa:bb 10.0.0.8 \xd0\xbf\xd0\xba\n") << true << qint64(1) << "aa:bb"
            << "10.0.0.8" << QString::fromUtf8("\xd0\xbf\xd0\xba");
        // 27 bytes take in the text after the NUL: 10 digits, the NUL, 6 for the MAC with its
        // blank, 9 for the IP with its blank, and the line feed.
        QTest::newRow("NUL in the stamp is no number")
            << QByteArray("1765797296\0 aa:bb 10.0.0.9\n", 27) << true << qint64(0) << "aa:bb"
            << "10.0.0.9" << QString();
        QTest::newRow("host name without client id")
            << QByteArray("1765800000 aa:bb 10.0.0.10 laptop\n") << true << qint64(1765800000) << "aa:bb"
            << "10.0.0.10"
            << "laptop";
        QTest::newRow("host name before a carriage return")
            << QByteArray("1765800000 aa:bb 10.0.0.11 tablet\r\n") << true << qint64(1765800000) << "aa:bb"
            << "10.0.0.11"
            << "tablet";
        // The empty field keeps its place, so the client id after it does not slip into the name.
        QTest::newRow("empty host name field")
            << QByteArray("1765800000 aa:bb 10.0.0.12  01:aa:bb\n") << true << qint64(1765800000) << "aa:bb"
            << "10.0.0.12"
            << "";
        // Only a field that is exactly `*` means no name; stars within a longer name belong to it.
        QTest::newRow("a star inside a name is kept")
            << QByteArray("1765800000 aa:bb 10.0.0.13 *pc* *\n") << true << qint64(1765800000) << "aa:bb"
            << "10.0.0.13"
            << "*pc*";
        QTest::newRow("empty line") << QByteArray("\n") << false << qint64(0) << ""
                                    << "" << QString();
        QTest::newRow("two fields") << QByteArray("duid 00:01:00:01\n") << false << qint64(0) << ""
                                    << "" << QString();
    }
    void leaseLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, isLease);
        QFETCH(qint64, stamp);
        QFETCH(QString, mac);
        QFETCH(QString, ip);
        QFETCH(QString, name);
        const auto lease = Leases::parseLine(line);
        QCOMPARE(lease.has_value(), isLease);
        // For a line that is no lease there is nothing to compare, and reading through the empty
        // optional would be undefined.
        if (!lease)
            return;
        QCOMPARE(lease->stamp, stamp);
        QCOMPARE(lease->mac, mac);
        QCOMPARE(lease->ip, ip);
        QCOMPARE(lease->name, name);
    }

    // The whole file: file order, lines that are no lease skipped, and the
    // bounds: 16 MiB of the file, 1024 bytes a line, 100,000 leases.
    void leaseFile()
    {
        // Four lines, two of them leases. The last one has no line feed and must count all the
        // same.
        const QByteArray content("1765800000 aa:aa:aa:aa:aa:01 192.168.112.10 one *\n"
                                 "duid 00:01:00:01:2f:00\n"
                                 "\n"
                                 "1765803600 aa:aa:aa:aa:aa:02 192.168.112.11 two *");
        const std::vector<Leases::Lease> leases = Leases::parseFile(content);
        // Checked first: on a wrong size QCOMPARE leaves the function, so the indexing below stays
        // in range.
        QCOMPARE(leases.size(), size_t(2));
        QCOMPARE(leases[0].ip, QStringLiteral("192.168.112.10"));
        QCOMPARE(leases[0].stamp, qint64(1765800000));
        QCOMPARE(leases[1].ip, QStringLiteral("192.168.112.11"));
        QCOMPARE(leases[1].mac, QStringLiteral("aa:aa:aa:aa:aa:02"));
        QVERIFY(Leases::parseFile(QByteArray()).empty());
    }
    void leaseFileLineBound()
    {
        // The IP ends at byte 1024 of its line, or one byte later.
        const QByteArray mac(1024 - 2 - 1 - 8, 'm');
        // 2 bytes of stamp and blank, 1013 of MAC, 1 blank and 8 of IP make 1024. The extra `m` in
        // the next line pushes the last digit to byte 1025.
        const QByteArray within = "1 " + mac + " 10.0.0.1 host-name-past-the-bound\n";
        const QByteArray crossing = "1 " + mac + "m 10.0.0.1 host-name-past-the-bound\n";
        std::vector<Leases::Lease> leases = Leases::parseFile(within + crossing);
        QCOMPARE(leases.size(), size_t(2));
        QCOMPARE(leases[0].ip, QStringLiteral("10.0.0.1"));
        QCOMPARE(leases[1].ip, QStringLiteral("10.0.0.")); // its last digit cut off
        // A line of 100 MB without a line feed: the MAC is cut, no IP remains.
        leases = Leases::parseFile("1 " + QByteArray(100 * 1000 * 1000, 'm') + " 10.0.0.2\n");
        // What is left of the line is the stamp and 1022 letters. Those are two fields, one too
        // few for a lease.
        QVERIFY(leases.empty());
    }
    void leaseFileByteBound()
    {
        const QByteArray lease("1765800000 aa:aa:aa:aa:aa:01 192.168.112.10 * *\n");
        // Lines that are no lease (no blank) up to `size` bytes.
        const auto filler = [](qsizetype size) {
            QByteArray text;
            text.reserve(size);
            // Each round adds 1000 bytes and the loop stops with 1 to 1000 to go, so the last line
            // can always fill up to exactly `size`. All these lines stay below the 1024-byte line
            // bound.
            while (text.size() + 1000 < size)
                text += QByteArray(999, '#') + '\n';
            text += QByteArray(size - text.size() - 1, '#') + '\n';
            return text;
        };
        const qsizetype bound = 16 * 1024 * 1024;
        // The lease's line feed is the last byte inside the bound, so it is found; in the next
        // check the lease starts one byte behind the bound and is not.
        QCOMPARE(Leases::parseFile(filler(bound - lease.size()) + lease).size(), size_t(1));
        QCOMPARE(Leases::parseFile(filler(bound) + lease).size(), size_t(0));
        // Cut by the bound in its IP field: what is left of it is taken.
        const std::vector<Leases::Lease> cut = Leases::parseFile(filler(bound - 40) + lease);
        // 40 bytes of the lease remain: 11 for the stamp and its blank, 18 for the MAC and its
        // blank, and 11 for the start of the IP, `192.168.112`.
        QCOMPARE(cut.size(), size_t(1));
        QCOMPARE(cut[0].ip, QStringLiteral("192.168.112"));
    }
    void leaseFileCountBound()
    {
        QByteArray content;
        // One lease more than the bound. The number serves as stamp and as IP, so the last entry
        // shows that the surplus was dropped at the end and not at the front.
        for (int n = 1; n <= 100001; ++n)
            content += QByteArray::number(n) + " aa:bb " + QByteArray::number(n) + "\n";
        const std::vector<Leases::Lease> leases = Leases::parseFile(content);
        QCOMPARE(leases.size(), size_t(100000));
        QCOMPARE(leases.back().ip, QStringLiteral("100000"));
        QCOMPARE(leases.back().stamp, qint64(100000));
    }

    // The time stamp is the lease's end; the connection is one lease length earlier.
    void leaseTimes_data()
    {
        QTest::addColumn<int>("ipTime");
        QTest::addColumn<qint64>("stamp");
        QTest::addColumn<QString>("connected");
        QTest::addColumn<QString>("end");
        // Taking off the remainder gives midnight, and 12 hours lead to noon. Here 1765800000 %
        // 86400 = 43200, so the sum comes back to 1765800000; the formula would give noon for any
        // other stamp of that day too.
        const qint64 noon = 1765800000 - 1765800000 % 86400 + 12 * 3600; // 12:00:00 UTC
        // `ipTime` is the index of a choice, not a duration: 0 to 5 stand for 600, 1800, 3600,
        // 7200, 21600 and 43200 seconds.
        QTest::newRow("10 minutes") << 0 << noon << "11:50:00"
                                    << "12:00:00";
        QTest::newRow("30 minutes") << 1 << noon << "11:30:00"
                                    << "12:00:00";
        QTest::newRow("1 hour (default)") << 2 << noon << "11:00:00"
                                          << "12:00:00";
        QTest::newRow("2 hours") << 3 << noon << "10:00:00"
                                 << "12:00:00";
        QTest::newRow("6 hours") << 4 << noon << "06:00:00"
                                 << "12:00:00";
        QTest::newRow("12 hours") << 5 << noon << "00:00:00"
                                  << "12:00:00";
        // An index outside the list gives a length of 0, so both times are equal.
        QTest::newRow("unknown choice: the same time") << 7 << noon << "12:00:00"
                                                       << "12:00:00";
        // Noon less 11.5 hours is 00:30, and one hour before that is 23:30 of the previous day.
        // The text carries no date.
        QTest::newRow("across midnight") << 2 << noon - 11 * 3600 - 1800 << "23:30:00"
                                         << "00:30:00";
        QTest::newRow("no number: the epoch") << 7 << qint64(0) << "00:00:00"
                                              << "00:00:00";
    }
    void leaseTimes()
    {
        QFETCH(int, ipTime);
        QFETCH(qint64, stamp);
        QFETCH(QString, connected);
        QFETCH(QString, end);
        Leases::Lease lease;
        lease.stamp = stamp;
        // The same chain the rows describe: index to seconds, end less seconds, then the time of
        // day as text.
        QCOMPARE(Leases::timeOfDay(Leases::connectedAt(lease, Leases::leaseSeconds(ipTime))), connected);
        QCOMPARE(Leases::timeOfDay(lease.stamp), end);
    }

    // The connection time saturates at the smallest time instead of
    // wrapping round to a time far in the future.
    void connectedAtSaturates_data()
    {
        const qint64 smallest = std::numeric_limits<qint64>::min();
        const qint64 largest = std::numeric_limits<qint64>::max();
        QTest::addColumn<qint64>("stamp");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qint64>("connected");
        QTest::newRow("ordinary") << qint64(1765800000) << qint64(3600) << qint64(1765796400);
        // Saturation is only for the 64-bit limit. Times before the epoch are ordinary: 100 - 600
        // = -500 is kept and not raised to 0.
        QTest::newRow("before the epoch") << qint64(100) << qint64(600) << qint64(-500);
        QTest::newRow("smallest stamp") << smallest << qint64(600) << smallest;
        // The difference would be one below the smallest value. The next two rows land exactly on
        // it and one above it, so a limit that is off by one shows up.
        QTest::newRow("just overflowing") << smallest + 599 << qint64(600) << smallest;
        QTest::newRow("landing on the smallest") << smallest + 600 << qint64(600) << smallest;
        QTest::newRow("one above") << smallest + 601 << qint64(600) << smallest + 1;
        QTest::newRow("no length") << smallest << qint64(0) << smallest;
        QTest::newRow("largest stamp") << largest << qint64(43200) << largest - 43200;
    }
    void connectedAtSaturates()
    {
        QFETCH(qint64, stamp);
        QFETCH(qint64, length);
        QFETCH(qint64, connected);
        Leases::Lease lease;
        lease.stamp = stamp;
        QCOMPARE(Leases::connectedAt(lease, length), connected);
    }

    void timeOfDay_data()
    {
        QTest::addColumn<qint64>("stamp");
        QTest::addColumn<QString>("text");
        QTest::newRow("epoch") << qint64(0) << "00:00:00";
        // -1 is a valid time here, the last second before the epoch, and not an error mark.
        QTest::newRow("one second before") << qint64(-1) << "23:59:59";
        QTest::newRow("single digits") << qint64(3600 + 2 * 60 + 3) << "01:02:03";
        QTest::newRow("last second of a day") << qint64(1765843199) << "23:59:59";
        // 4102444800 is a midnight in UTC, so the added hours, minutes and seconds are the
        // expected text.
        QTest::newRow("year 2100") << qint64(4102444800LL + 13 * 3600 + 14 * 60 + 15) << "13:14:15";
        // Times this far out have no usable calendar date; they give empty text, as does the
        // largest one.
        QTest::newRow("smallest time") << std::numeric_limits<qint64>::min() << "";
        QTest::newRow("largest time") << std::numeric_limits<qint64>::max() << "";
    }
    void timeOfDay()
    {
        QFETCH(qint64, stamp);
        QFETCH(QString, text);
        QCOMPARE(Leases::timeOfDay(stamp), text);
    }

    // Local time: a zone half an hour off the hour, ahead of UTC.
    void timeOfDayIsLocal()
    {
        // In this notation the sign is reversed: -5:30 means 5.5 hours ahead of UTC. The letters
        // are just a zone name.
        qputenv("TZ", "XST-5:30");
        tzset();
        const QString noon = Leases::timeOfDay(1765800000 - 1765800000 % 86400 + 12 * 3600);
        const QString late = Leases::timeOfDay(1765800000 - 1765800000 % 86400 + 20 * 3600);
        // The zone is put back before the comparisons, since a failing one leaves the function and
        // the later tests expect UTC.
        qputenv("TZ", "UTC");
        tzset();
        QCOMPARE(noon, QStringLiteral("17:30:00"));
        // 20:00 plus 5:30 runs past midnight to 01:30.
        QCOMPARE(late, QStringLiteral("01:30:00"));
    }

    // A changed zone shows at the next refresh of the list.
    void clientRowsFollowTheZone()
    {
        std::vector<Leases::Lease> leases(1);
        leases[0].stamp = 1765800000 - 1765800000 % 86400 + 12 * 3600;
        // No `tzset` follows here on purpose of the test: `clientRows` has to notice the changed
        // variable by itself.
        qputenv("TZ", "XST-5:30");
        const std::vector<Leases::ClientRow> rows = Leases::clientRows(leases, 0);
        qputenv("TZ", "UTC");
        tzset();
        // The rows hold finished text, so the ones built earlier keep 17:30 after the zone has
        // changed back. Only a new call gives 12:00.
        QCOMPARE(rows.at(0).end, QStringLiteral("17:30:00"));
        QCOMPARE(Leases::clientRows(leases, 0).at(0).end, QStringLiteral("12:00:00"));
    }

    // The clients list leaves out the blocked devices' leases, whatever the
    // letter case dnsmasq wrote, and keeps the others in file order.
    void withoutBlocked_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("blocked");
        QTest::addColumn<QStringList>("shown");
        // The second MAC is in capitals while the blocked list has it in lower case, so an exact
        // comparison would let that device through.
        const QByteArray file = "1765800000 02:aa:00:00:00:07 192.168.112.10 phone *\n"
                                "1765800001 02:AA:00:00:00:08 192.168.112.11 laptop *\n"
                                "1765800002 02:aa:00:00:00:09 192.168.112.12 * *\n";
        QTest::newRow("none blocked") << file << QStringList()
                                      << QStringList{"192.168.112.10", "192.168.112.11", "192.168.112.12"};
        QTest::newRow("the first") << file << QStringList{"02:aa:00:00:00:07"}
                                   << QStringList{"192.168.112.11", "192.168.112.12"};
        QTest::newRow("written in capitals")
            << file << QStringList{"02:aa:00:00:00:08"} << QStringList{"192.168.112.10", "192.168.112.12"};
        // The blocked list is in the reverse order of the file, which must make no difference.
        QTest::newRow("all") << file << QStringList{"02:aa:00:00:00:09", "02:aa:00:00:00:08", "02:aa:00:00:00:07"}
                             << QStringList();
        QTest::newRow("a device with no lease") << file << QStringList{"02:aa:00:00:00:0a"}
                                                << QStringList{"192.168.112.10", "192.168.112.11", "192.168.112.12"};
    }
    void withoutBlocked()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, blocked);
        QFETCH(QStringList, shown);
        QStringList got;
        // The IPs are gathered in the order returned, so the comparison checks the file order as
        // well as the choice of leases.
        for (const Leases::Lease &lease : Leases::withoutBlocked(Leases::parseFile(file), blocked))
            got.append(lease.ip);
        QCOMPARE(got, shown);
    }

    void clientRows()
    {
        std::vector<Leases::Lease> leases(3);
        leases[0] = {1765800000 - 1765800000 % 86400 + 12 * 3600, QStringLiteral("aa:01"), QStringLiteral("10.0.0.1"),
                     QStringLiteral("phone")};
        // Stamp 0 less 1800 seconds is 23:30 of the day before the epoch; the lease still gets a
        // full row.
        leases[1] = {0, QStringLiteral("aa:02"), QStringLiteral("10.0.0.2"), QString()};
        // The start saturates at the smallest time, and neither time can be written. The row must
        // still appear, with both texts empty.
        leases[2] = {std::numeric_limits<qint64>::min(), QStringLiteral("aa:03"), QStringLiteral("10.0.0.3"),
                     QString()};
        const std::vector<Leases::ClientRow> rows = Leases::clientRows(leases, 1800);
        QCOMPARE(rows.size(), size_t(3));
        const QStringList first{rows[0].ip, rows[0].connected, rows[0].mac, rows[0].end, rows[0].name};
        // The extra parentheses are needed: QCOMPARE is a macro and would take the commas inside
        // the braces as separators between its arguments.
        QCOMPARE(first, (QStringList{"10.0.0.1", "11:30:00", "aa:01", "12:00:00", "phone"}));
        const QStringList second{rows[1].ip, rows[1].connected, rows[1].mac, rows[1].end, rows[1].name};
        QCOMPARE(second, (QStringList{"10.0.0.2", "23:30:00", "aa:02", "00:00:00", ""}));
        const QStringList third{rows[2].ip, rows[2].connected, rows[2].mac, rows[2].end, rows[2].name};
        QCOMPARE(third, (QStringList{"10.0.0.3", "", "aa:03", "", ""}));
    }
};

QTEST_GUILESS_MAIN(TestMonitoringText)
#include "tst_monitoring_text.moc"
