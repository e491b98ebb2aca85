// The text rules behind the status, traffic and client monitors, on fixed
// inputs: no files, no host.
#include "mainwindow/ApStatus.h"
#include "mainwindow/Leases.h"
#include "mainwindow/StatusProbe.h"
#include "mainwindow/Traffic.h"

#include <QTest>

#include <cstdlib>
#include <ctime>

// Feeds literal text and numbers to the parsing and formatting functions behind the monitors and
// compares the results. Qt Test pairs a slot with the slot of the same name plus _data: the data
// slot fills typed columns, and the test slot runs once per row and reads them with QFETCH, so
// column names and types must agree in both. A slot without such a partner runs once. The optional
// reading is made a metatype so that it can be a column. The time zone, pinned before the first
// test, is shared state on which the expected times of day rest.
Q_DECLARE_METATYPE(std::optional<Traffic::Reading>)

class TestMonitoringText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Times of day are local: pin the zone so the expected texts hold.
        qputenv("TZ", "UTC");
        // The C library may already have loaded a zone; tzset makes it read TZ again.
        tzset();
    }

    // The result 0 stands for "no usable process id", whatever the reason: empty content, text, or
    // a real 0.
    void pidFromFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("pid");
        QTest::newRow("id and line feed") << QByteArray("1234\n") << 1234;
        // Blanks and line feeds on both sides do not count, so 77 comes out although the file ends
        // in two line feeds.
        QTest::newRow("blanks around") << QByteArray("  77 \n\n") << 77;
        QTest::newRow("zero") << QByteArray("0\n") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("no number") << QByteArray("dnsmasq\n") << 0;
        // The whole content has to be one number. Taking the leading digits would give 12 here and
        // point to some unrelated process.
        QTest::newRow("number with text") << QByteArray("12ab\n") << 0;
        QTest::newRow("hexadecimal is no decimal") << QByteArray("0x10") << 0;
    }
    void pidFromFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, pid);
        QCOMPARE(ProbeText::pidFromFile(content), pid);
    }

    void listsInterface_data()
    {
        // Laid out like /proc/net/dev_mcast, with the interface name in the second column. The
        // table holds wlan01 but no wlan0, which is what the next rows depend on.
        const QString table = QStringLiteral("1    lo              1     0     01005e000001\n"
                                             "2    wlan01          1     0     333300000001\n"
                                             "3    eth0            1     0     333300000001\n");
        QTest::addColumn<QString>("devMcast");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed");
        QTest::newRow("listed") << table << "eth0" << true;
        // A plain substring search would find wlan0 inside wlan01; the name has to match as a
        // whole word.
        QTest::newRow("only inside a longer name") << table << "wlan0" << false;
        QTest::newRow("the longer name itself") << table << "wlan01" << true;
        QTest::newRow("empty name matches the blanks") << table << "" << true;
        QTest::newRow("empty table") << QString() << "wlan0" << false;
        QTest::newRow("case counts") << table << "ETH0" << false;
    }
    void listsInterface()
    {
        QFETCH(QString, devMcast);
        QFETCH(QString, name);
        QFETCH(bool, listed);
        QCOMPARE(ProbeText::listsInterface(devMcast, name), listed);
    }

    void forwardingOn_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("on");
        QTest::newRow("1") << QByteArray("1\n") << true;
        QTest::newRow("0") << QByteArray("0\n") << false;
        // Only 1 counts as on, so a test for "not zero" would fail this row.
        QTest::newRow("2") << QByteArray("2\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("text") << QByteArray("yes") << false;
    }
    void forwardingOn()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, on);
        QCOMPARE(ProbeText::forwardingOn(content), on);
    }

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
        probe.name = QStringLiteral("lo");
        // Starts as true so that the test can tell an overwritten result from an untouched one:
        // check() has to return false and also clear the old status.
        probe.status = true;
        QVERIFY(!probe.check());
        QVERIFY(!probe.status);
    }

    void processCheckWithoutName()
    {
        // No name is assigned. The check has to fail without a search, and the pid of -1 must
        // still be there afterwards.
        StatusProbe probe;
        probe.kind = StatusProbe::ProbeProcess;
        probe.pid = -1;
        QVERIFY(!probe.check());
        QCOMPARE(probe.pid, -1);
    }

    // The four flags of ApParts stand, in order, for interface, dnsmasq, hostapd and forwarding;
    // true means working. The reason names each false one in that same order.
    void offlineReason_data()
    {
        QTest::addColumn<ApParts>("parts");
        QTest::addColumn<QString>("reason");
        QTest::newRow("only hostapd") << ApParts{true, true, false, true}
                                      << "AP offline because Hostapd offline.";
        QTest::newRow("only forwarding") << ApParts{true, true, true, false}
                                         << "AP offline because IP Forward disabled.";
        QTest::newRow("interface and forwarding")
            << ApParts{false, true, true, false}
            << "AP offline because network interface is down and IP Forward disabled.";
        QTest::newRow("interface and dnsmasq") << ApParts{false, false, true, true}
                                               << "AP offline because network interface is down and DNSMASQ offline.";
        // An empty initializer leaves all four flags false, so each part is named and the joining
        // text appears three times.
        QTest::newRow("all four") << ApParts{}
                                  << "AP offline because network interface is down and DNSMASQ offline and Hostapd "
                                     "offline and IP Forward disabled.";
    }
    void offlineReason()
    {
        QFETCH(ApParts, parts);
        QFETCH(QString, reason);
        // The order is opening, the four part texts in the order of the flags, the text between
        // two parts, and the end.
        const ReasonTexts texts{"AP offline because ", "network interface is down", "DNSMASQ offline",
                                "Hostapd offline",     "IP Forward disabled",       " and ",
                                "."};
        // The leading :: is needed: inside the class the plain name finds this test slot, which
        // hides the free function.
        QCOMPARE(::offlineReason(parts, texts), reason);
    }

    // After the name and colon, a line holds eight receive numbers and then eight transmit
    // numbers. The received bytes are the first number and the sent bytes the ninth, 900 and 800
    // in the first row.
    void findInterface_data()
    {
        QTest::addColumn<QString>("procNetDev");
        QTest::addColumn<QString>("iface");
        QTest::addColumn<std::optional<Traffic::Reading>>("reading");
        // The two heading lines that the kernel puts above the interfaces; the parser has to pass
        // over them.
        const QString header = QStringLiteral(
            "Inter-|   Receive                                                |  Transmit\n"
            " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo "
            "colls carrier compressed\n");
        QTest::newRow("two blanks, then the numbers")
            << header + "  wlan0: 900 10 0 0 0 0 0 0 800 20 0 0 0 0 0 0\n" << "wlan0"
            << std::optional(Traffic::Reading{900, 800, true});
        QTest::newRow("kernel column layout")
            << header + "    lo:    1296      16    0    0    0     0          0         0     1296      16    0    "
                        "0    0     0       0          0\n"
                        " wlan0: 10485760  7000    0    0    0     0          0         0    52000     300    0    "
                        "0    0     0       0          0\n"
            << "wlan0" << std::optional(Traffic::Reading{10485760, 52000, true});
        // With a count this wide no blank is left after the colon, so splitting at blanks alone
        // would give "wlan0:123456789012" as one word. The value also needs more than 32 bits.
        QTest::newRow("wide count joins the colon")
            << header + " wlan0:123456789012  95000 0 0 0 0 0 0 987654321 300 0 0 0 0 0 0\n" << "wlan0"
            << std::optional(Traffic::Reading{123456789012ULL, 987654321ULL, true});
        // The wanted line stands between two longer names that begin with it. Only its own
        // numbers, 7 and 8, may come back.
        QTest::newRow("exact name, not a prefix")
            << header + "wlan01: 5 1 0 0 0 0 0 0 6 1 0 0 0 0 0 0\n  wlan0: 7 1 0 0 0 0 0 0 8 1 0 0 0 0 0 0\n"
                        "wlan0x: 9 1 0 0 0 0 0 0 10 1 0 0 0 0 0 0\n"
            << "wlan0" << std::optional(Traffic::Reading{7, 8, true});
        QTest::newRow("only the longer name present")
            << header + "wlan01: 5 1 0 0 0 0 0 0 6 1 0 0 0 0 0 0\n" << "wlan0" << std::optional<Traffic::Reading>();
        // Counting the name, the sent bytes are the tenth field. This line ends before it, so
        // hasSent is false and tells a missing column from a real count of 0.
        QTest::newRow("fewer than ten fields: received only")
            << "  wlan0: 900 10 0 0 0\n" << "wlan0" << std::optional(Traffic::Reading{900, 0, false});
        // The transmit column exists here, though it holds no number, so hasSent stays true and
        // only the values fall back to 0.
        QTest::newRow("no number reads as 0")
            << "  wlan0: abc 10 0 0 0 0 0 0 x 20 0 0 0 0 0 0\n" << "wlan0"
            << std::optional(Traffic::Reading{0, 0, true});
        QTest::newRow("missing interface") << header << "wlan0" << std::optional<Traffic::Reading>();
        QTest::newRow("empty file") << QString() << "wlan0" << std::optional<Traffic::Reading>();
    }
    void findInterface()
    {
        QFETCH(QString, procNetDev);
        QFETCH(QString, iface);
        QFETCH(std::optional<Traffic::Reading>, reading);
        const auto found = Traffic::findInterface(procNetDev, iface);
        // Compared before any field is read: a failing QCOMPARE leaves the slot, so found is
        // dereferenced below only when it holds a reading.
        QCOMPARE(found.has_value(), reading.has_value());
        if (reading) {
            QCOMPARE(found->received, reading->received);
            QCOMPARE(found->sent, reading->sent);
            QCOMPARE(found->hasSent, reading->hasSent);
        }
    }

    // Each take() moves the current values to "before" and stores the new ones. After 100 and then
    // 300 received, before is 100 and now is 300.
    void countersMoveOn()
    {
        Traffic::Counters counters;
        counters.take({100, 50, true});
        counters.take({300, 70, true});
        QCOMPARE(counters.receivedBefore, 100u);
        QCOMPARE(counters.receivedNow, 300u);
        QCOMPARE(counters.sentBefore, 50u);
        QCOMPARE(counters.sentNow, 70u);
        counters.take({400, 0, false}); // no transmit columns: sent stays
        // The earlier value still moves up from 50 to 70, so the next difference is 0 rather than
        // a fall from 70 to 0.
        QCOMPARE(counters.sentBefore, 70u);
        QCOMPARE(counters.sentNow, 70u);
    }

    void rate_data()
    {
        QTest::addColumn<quint64>("now");
        QTest::addColumn<quint64>("before");
        QTest::addColumn<int>("interval");
        QTest::addColumn<quint64>("rate");
        QTest::newRow("one second") << quint64(5000) << quint64(1000) << 1 << quint64(4000);
        // The difference of 40000 bytes is spread over the 10 seconds between readings, which
        // gives 4000.
        QTest::newRow("per second over ten") << quint64(50000) << quint64(10000) << 10 << quint64(4000);
        QTest::newRow("no change") << quint64(7) << quint64(7) << 1 << quint64(0);
        // The current value is below the earlier one. An unsigned subtraction would wrap round to
        // a huge speed, so this case has to give 0.
        QTest::newRow("counter reset gives 0") << quint64(10) << quint64(900000) << 1 << quint64(0);
        // An interval of 0 is taken as 1, which avoids a division by zero: (20 - 10) / 1 = 10.
        QTest::newRow("idle timer counts as a second") << quint64(20) << quint64(10) << 0 << quint64(10);
        // With nothing read before, the difference is the full counter. updatePeak is what keeps
        // this value out of the peak.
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

    // The arguments are the peak to change, the new speed and the earlier counter. An earlier
    // counter of 0 marks the first reading, whose speed is the whole counter and would spoil the
    // peak for good.
    void peak()
    {
        quint64 peak = 0;
        Traffic::updatePeak(peak, 5000, 0); // first reading: kept out
        QCOMPARE(peak, 0u);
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

    // The unit is an index from 0 for bytes to 4 for TB. A value moves to the next unit once it
    // reaches 0.98 of it.
    void cellNumber_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("unit");
        QTest::newRow("0") << quint64(0) << "0" << 0;
        QTest::newRow("500") << quint64(500) << "500" << 0;
        // 1003 / 1024 is about 0.9795 and stays in bytes; one byte more gives about 0.9805 and
        // becomes 0.98 KB.
        QTest::newRow("just under 0.98 KB") << quint64(1003) << "1003" << 0;
        QTest::newRow("0.98 KB") << quint64(1004) << "0.98" << 1;
        QTest::newRow("1.5 KB") << quint64(1536) << "1.5" << 1;
        // 1000000 / 1024 is 976.5625, and a 1024th of that is about 0.95, so it stays in KB. Six
        // significant digits give 976.562, cut to 976.56.
        QTest::newRow("a million: cut, not rounded") << quint64(1000000) << "976.56" << 1;
        QTest::newRow("1 MB") << quint64(1024 * 1024) << "1" << 2;
        QTest::newRow("10 MB and a bit") << quint64(10 * 1024 * 1024 + 999999) << "10.95" << 2;
        // The first factor is 64 bits wide so that the whole product is; 5 * 1024 * 1024 * 1024
        // does not fit an int.
        QTest::newRow("5 GB") << quint64(5) * 1024 * 1024 * 1024 << "5" << 3;
        QTest::newRow("2 TB") << quint64(2) * 1024 * 1024 * 1024 * 1024 << "2" << 4;
        // Index 4 is the last unit, so the number grows instead of the index.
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
        // Russian writes a decimal comma, so a number text that followed the default locale would
        // come out as 1,5.
        QLocale::setDefault(QLocale(QLocale::Russian));
        const QString text = Traffic::numberText(1.5f);
        // Put back before the comparison: a failing QCOMPARE leaves the slot at once and would
        // pass the Russian locale on to later tests.
        QLocale::setDefault(saved);
        QCOMPARE(text, QStringLiteral("1.5"));
        QCOMPARE(Traffic::numberText(1234567.0f), QStringLiteral("1.23")); // exponent form, cut after the point
    }

    // The first three fields of a line are the time stamp, the MAC address and the IP address;
    // whatever follows them is ignored.
    void leaseLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("isLease");
        QTest::addColumn<qint64>("stamp");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<QString>("ip");
        QTest::newRow("dnsmasq line") << "1765800000 d6:b7:84:7b:96:b5 192.168.112.57 phone 01:d6:b7:84:7b:96:b5\n"
                                      << true << qint64(1765800000) << "d6:b7:84:7b:96:b5" << "192.168.112.57";
        QTest::newRow("three fields, line feed not kept") << "1765800000 aa:bb 10.0.0.2\n" << true
                                                          << qint64(1765800000) << "aa:bb" << "10.0.0.2";
        // This stamp is above 2147483647, the largest signed 32-bit value, so it has to be kept in
        // 64 bits.
        QTest::newRow("beyond 2038") << "4102444800 aa:bb 10.0.0.3 * *\n" << true << qint64(4102444800LL) << "aa:bb"
                                     << "10.0.0.3";
        // A stamp that is no number does not drop the line: the client is still listed, with stamp
        // 0.
        QTest::newRow("no number") << "never aa:bb 10.0.0.4 * *\n" << true << qint64(0) << "aa:bb" << "10.0.0.4";
        QTest::newRow("empty line") << "\n" << false << qint64(0) << "" << "";
        // dnsmasq also writes a duid line into its lease file. With two fields it falls short of
        // the three that a lease needs.
        QTest::newRow("two fields") << "duid 00:01:00:01\n" << false << qint64(0) << "" << "";
    }
    void leaseLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, isLease);
        QFETCH(qint64, stamp);
        QFETCH(QString, mac);
        QFETCH(QString, ip);
        const auto lease = Leases::parseLine(line);
        QCOMPARE(lease.has_value(), isLease);
        if (!lease)
            return;
        QCOMPARE(lease->stamp, stamp);
        QCOMPARE(lease->mac, mac);
        QCOMPARE(lease->ip, ip);
    }

    // The time stamp is the lease's end; the connection is one lease length earlier.
    void leaseTimes_data()
    {
        QTest::addColumn<int>("ipTime");
        QTest::addColumn<qint64>("stamp");
        QTest::addColumn<QString>("connected");
        QTest::addColumn<QString>("end");
        // 1765800000 % 86400 is 43200, so the subtraction gives midnight, 1765756800, and twelve
        // hours more give noon. This works because days counted from the epoch begin at midnight
        // UTC.
        const qint64 noon = 1765800000 - 1765800000 % 86400 + 12 * 3600; // 12:00:00 UTC
        QTest::newRow("10 minutes") << 0 << noon << "11:50:00" << "12:00:00";
        QTest::newRow("30 minutes") << 1 << noon << "11:30:00" << "12:00:00";
        QTest::newRow("1 hour (default)") << 2 << noon << "11:00:00" << "12:00:00";
        QTest::newRow("2 hours") << 3 << noon << "10:00:00" << "12:00:00";
        QTest::newRow("6 hours") << 4 << noon << "06:00:00" << "12:00:00";
        QTest::newRow("12 hours") << 5 << noon << "00:00:00" << "12:00:00";
        // A choice outside the known ones has a lease length of 0 seconds, so both times agree.
        QTest::newRow("unknown choice: the same time") << 7 << noon << "12:00:00" << "12:00:00";
        // Noon less 11.5 hours is 00:30. One hour earlier falls on the day before, and only the
        // time of day is shown.
        QTest::newRow("across midnight") << 2 << noon - 11 * 3600 - 1800 << "23:30:00" << "00:30:00";
        QTest::newRow("no number: the epoch") << 7 << qint64(0) << "00:00:00" << "00:00:00";
    }
    void leaseTimes()
    {
        QFETCH(int, ipTime);
        QFETCH(qint64, stamp);
        QFETCH(QString, connected);
        QFETCH(QString, end);
        Leases::Lease lease;
        lease.stamp = stamp;
        // The same chain gives the connection time from a setting: choice to seconds, end less
        // seconds, then text. Choice 1 gives 1800 seconds and turns 12:00:00 into 11:30:00.
        QCOMPARE(Leases::timeOfDay(Leases::connectedAt(lease, Leases::leaseSeconds(ipTime))), connected);
        QCOMPARE(Leases::timeOfDay(lease.stamp), end);
    }
};

// The guiless main creates only a QCoreApplication, so no display is needed. The moc file has to
// be included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestMonitoringText)
#include "tst_monitoring_text.moc"
