/*
 * Runs MainWindow against a host state arranged beforehand and compares its labels, buttons,
 * tables and log with what the kernel, the lease file and the daemons say. The host state or
 * settings a test needs at the start are set before the window is built, because construction
 * already makes the first status check and logs it. After that, tests drive updates by calling
 * slots by name or by letting the window's own timer run. Daemons, forwarding and the program
 * folder are shared between tests, so init() and cleanup() reset them around each function and
 * data row.
 */
#include "../HostFixture.h"
#include "../SandboxRecord.h"
#include "../TestLog.h"

#include "app/Settings.h"
#include "log/LogWriter.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/Traffic.h"

#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <csignal>
#include <memory>

using namespace HostFixture;

// The main window's status check, traffic tab and client list against real
// daemons, a real DHCP client and real traffic across the simulated interface.
class TestMonitors : public QObject
{
    Q_OBJECT

private:
    // A cell without an item gives "<empty>" instead of a null dereference, so a failed comparison
    // names the problem. An item with blank text still gives an empty string, so the two cases
    // stay distinct.
    static QString cell(QTableWidget *table, int row, int column)
    {
        const QTableWidgetItem *item = table->item(row, column);
        return item ? item->text() : QStringLiteral("<empty>");
    }
    // Calls the slot through the meta-object, so its access level does not matter. Window and test
    // share a thread, so the slot has finished on return. A wrong name makes invokeMethod return
    // false. QVERIFY then records the failure but returns only from this helper, and the calling
    // test goes on.
    static void invoke(MainWindow &window, const char *slot)
    {
        QVERIFY(QMetaObject::invokeMethod(&window, slot));
    }
    // The interface's byte counters as netlink reports them.
    static QPair<quint64, quint64> kernelCounters()
    {
        const QJsonArray links =
            QJsonDocument::fromJson(output(QStringLiteral("ip -s -j link show dev wlan0")).toUtf8()).array();
        // Received bytes go first in the pair and sent bytes second, the same order as the traffic
        // table's columns. A missing key reads as 0. JSON numbers arrive as doubles, which are
        // exact for whole numbers up to 2^53.
        const QJsonObject stats = links.at(0).toObject().value(QLatin1String("stats64")).toObject();
        return {quint64(stats.value(QLatin1String("rx")).toObject().value(QLatin1String("bytes")).toDouble()),
                quint64(stats.value(QLatin1String("tx")).toObject().value(QLatin1String("bytes")).toDouble())};
    }
    // Builds the expected cell text from Traffic's own scaling, so the comparisons test which
    // counters reach the table rather than the rounding. The unit from scale() indexes the array,
    // so the order here must match it: 0 is Byte, 2 is MB. With "/S" as suffix, zero bytes become
    // "0 Byte/S".
    static QString figure(quint64 bytes, const char *suffix = "")
    {
        static const char *units[] = {"Byte", "KB", "MB", "GB", "TB"};
        const Traffic::Scaled scaled = Traffic::scale(bytes);
        return Traffic::numberText(scaled.value) + QLatin1Char(' ') + QLatin1String(units[scaled.unit])
            + QLatin1String(suffix);
    }

private slots:
    // A failure here makes Qt Test skip all the test functions, which matters because they change
    // network state and system files.
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QVERIFY(bringUpWireless());
    }
    void init()
    {
        // Removing the folder comes first, so that it cannot take away the setting written below.
        QDir(Settings::programFolder).removeRecursively();
        // Not the very first start, which writes the daemons' configuration
        // files before the window's own steps.
        SettingsStore().setValue(Settings::Key::FirstLoad, false);
    }
    // Qt Test calls this after a failed test too, so a daemon started in one row cannot make the
    // next row's "offline" case untrue.
    void cleanup()
    {
        stopDnsmasq();
        stopHostapd();
        setForwarding(false);
    }

    // The rows fix how the reason is put together: interface, dnsmasq, hostapd, forwarding, in
    // that order, with " and " between those that fail. One failure gives a single phrase, two
    // give one " and ", four give three.
    void statusCheck_data()
    {
        QTest::addColumn<bool>("interfaceUp");
        QTest::addColumn<bool>("dnsmasq");
        QTest::addColumn<bool>("hostapd");
        QTest::addColumn<bool>("forwarding");
        QTest::addColumn<QString>("logged");
        QTest::newRow("all up") << true << true << true << true << "Programm|AP online|0";
        QTest::newRow("only forwarding off") << true << true << true << false
                                             << "Programm|AP offline because IP Forward disabled.|0";
        QTest::newRow("interface and dnsmasq down")
            << false << false << true << true
            << "Programm|AP offline because network interface is down and DNSMASQ offline.|0";
        QTest::newRow("all down") << false << false << false << false
                                  << "Programm|AP offline because network interface is down and DNSMASQ offline and "
                                     "Hostapd offline and IP Forward disabled.|0";
    }
    void statusCheck()
    {
        QFETCH(bool, interfaceUp);
        QFETCH(bool, dnsmasq);
        QFETCH(bool, hostapd);
        QFETCH(bool, forwarding);
        QFETCH(QString, logged);
        // An interface the kernel does not list is down.
        SettingsStore().setValue(Settings::Key::Iface, interfaceUp ? QStringLiteral("wlan0") : QStringLiteral("wlan7"));
        if (dnsmasq)
            QVERIFY(startDnsmasq());
        if (hostapd)
            QVERIFY(startHostapd());
        QVERIFY(setForwarding(forwarding));

        // Built only now, since the constructor's check has to see the state set above.
        MainWindow window;
        const bool up = interfaceUp && dnsmasq && hostapd && forwarding;
        // The label is in Russian although this test installs no translator, while the logged
        // reason is in English.
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("identificator"))->text(),
                 up ? QStringLiteral("<h3><font color=\"green\">Активировано</font></h3>")
                    : QStringLiteral("<h3><font color=\"red\">Отключена</font></h3>"));
        auto *statusIcon = window.findChild<QLabel *>(QStringLiteral("StatusIcon"));
        const QImage picture = statusIcon->pixmap().toImage();
        const QPixmap bundled(up ? QStringLiteral(":/pic/icons/dialog-ok-apply.png")
                                 : QStringLiteral(":/pic/icons/dialog-close.png"));
        // The whole picture, fitted into the label.
        QVERIFY(picture.width() <= statusIcon->width() && picture.height() <= statusIcon->height());
        QCOMPARE(picture, bundled.scaled(statusIcon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage());
        // The comparison above loads the same resource path, so it would not notice swapped
        // pictures, and two null images would compare equal. The colour of a real pixel settles
        // both: an invalid colour has red equal to green and fails either way.
        const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 4);
        QVERIFY2(up ? middle.green() > middle.red() : middle.red() > middle.green(), qPrintable(middle.name()));
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("Activate"))->isEnabled(), !up);
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("Disactive"))->isEnabled(), up);
        QStringList log = TestLog::todaysLines();
        // Exactly two lines: the start message, then the result of the first check.
        QCOMPARE(log.size(), 2);
        QCOMPARE(TestLog::withoutTime(log[0]), QStringLiteral("Aeriso|Programm loaded and ready|0"));
        QCOMPARE(TestLog::withoutTime(log[1]), logged);

        // After a sequence the check runs again, a second later.
        window.FromIndicator();
        // Still two lines after half a second shows that the check is delayed. The third line
        // repeats the second although nothing changed, unlike the timed checks in
        // liveStatusFollowsADyingDaemon().
        QTest::qWait(500);
        QCOMPARE(TestLog::todaysLines().size(), 2);
        QTRY_COMPARE(TestLog::todaysLines().size(), 3);
        QCOMPARE(TestLog::withoutTime(TestLog::todaysLines().value(2)), logged);
    }

    // No daemon is started and wlan7 does not exist. With forwarding off as well, all four reasons
    // appear in the line.
    void reasonInRussian()
    {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral("app_ru"), QStringLiteral(":/translate/")));
        QCoreApplication::installTranslator(&translator);
        SettingsStore().setValue(Settings::Key::Iface, QStringLiteral("wlan7"));
        {
            // The reason is put into words during construction, so the translator has to be
            // installed before this and may go right after.
            MainWindow window;
            QCoreApplication::removeTranslator(&translator);
        }
        QCOMPARE(TestLog::withoutTime(TestLog::todaysLines().value(1)),
                 QStringLiteral("Aeriso|Точка доступа не активна, так как сетевое устройство не готово к работе, "
                                "DNSMASQ отключен, Hostapd отключен, IP Forward отлючен.|0"));
    }

    void trafficFollowsTheKernel()
    {
        MainWindow window;
        auto *table = window.findChild<QTableWidget *>(QStringLiteral("TrafficTable"));
        // "replace" works whether or not the client already has the address. The ping puts some
        // traffic on the link before the first reading.
        QVERIFY(sh(QStringLiteral("ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" ip addr replace 192.168.112.50/24 dev wlan0c"
                                  " && ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" busybox ping -c 1 -W 2 192.168.112.1"
                                  " >/dev/null")));
        invoke(window, "TrafficUpdate");
        QVERIFY(!table->horizontalHeader()->isHidden());
        // Read straight after the slot, on a quiet link, so that both see the same totals.
        const auto first = kernelCounters();
        QCOMPARE(cell(table, 0, 0), figure(first.first));
        QCOMPARE(cell(table, 0, 1), figure(first.second));

        // Over 10 MB from the client to the access point, over TCP.
        QVERIFY(sh(QStringLiteral(
            "busybox nc -l -p 5001 >/dev/null & listener=$!\n"
            "sleep 0.3\n"
            "ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" bash -c 'head -c 12000000 /dev/zero > /dev/tcp/192.168.112.1/5001'\n"
            "wait $listener\n")));
        // The shell has already waited for the listener to end. This pause lets the last TCP
        // packets pass, so that the slot and the reading after it agree.
        QTest::qWait(300);
        invoke(window, "TrafficUpdate");
        const auto second = kernelCounters();
        // The payload alone is 12000000 bytes, and packet headers come on top.
        QVERIFY(second.first > 12000000);
        QCOMPARE(cell(table, 0, 0), figure(second.first));
        QCOMPARE(cell(table, 0, 1), figure(second.second));
        // The expected speed is the plain difference between two updates, not divided by the time
        // that really passed. From 1000 to 12701000 bytes, the row shows the figure for 12700000
        // with "/S". Another update between the two calls would split that difference.
        QCOMPARE(cell(table, 1, 0), figure(second.first - first.first, "/S"));
        QCOMPARE(cell(table, 1, 1), figure(second.second - first.second, "/S"));
        QCOMPARE(cell(table, 2, 0), figure(second.first - first.first, "/S"));
        QCOMPARE(cell(table, 2, 1), figure(second.second - first.second, "/S"));
        QVERIFY(cell(table, 0, 0).endsWith(QLatin1String(" MB")));

        // Quiet now: no speed, the peak stays.
        invoke(window, "TrafficUpdate");
        // Makes sure the link really was quiet, so a stray packet fails here and not as a puzzling
        // speed below.
        QCOMPARE(kernelCounters(), second);
        QCOMPARE(cell(table, 1, 0), QStringLiteral("0 Byte/S"));
        QCOMPARE(cell(table, 1, 1), QStringLiteral("0 Byte/S"));
        QCOMPARE(cell(table, 2, 0), figure(second.first - first.first, "/S"));
    }

    void clientsFromRealLeases()
    {
        QVERIFY(startDnsmasq());
        MainWindow window;
        auto *table = window.findChild<QTableWidget *>(QStringLiteral("Clients"));
        QCOMPARE(table->rowCount(), 0);

        const qint64 before = QDateTime::currentSecsSinceEpoch();
        // The client's address is flushed first. udhcpc gives up if no lease comes (-n) and quits
        // once it has one (-q). With /bin/true as its script the address is never put on the
        // interface; only the server's lease record matters here.
        QVERIFY(sh(QStringLiteral("ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" ip addr flush dev wlan0c && "
                                  "ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" busybox udhcpc -i wlan0c -n -q -t 5 "
                                  "-s /bin/true >/dev/null 2>&1")));
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        // Cut at the quotes, "address":"aa:bb" gives an empty field, address, a colon and aa:bb,
        // hence field 4.
        const QString mac = output(QStringLiteral("ip -n \"$AERISO_SANDBOX_CLIENT_NS\" -j link show wlan0c | "
                                                  "grep -o '\"address\":\"[^\"]*\"' | cut -d'\"' -f4"));
        const QStringList lease = output(QStringLiteral("cat /var/lib/misc/dnsmasq.leases")).split(QLatin1Char(' '));
        // Guards the indexes used below: 0 is the expiry time and 2 the IP address.
        QVERIFY(lease.size() >= 3);

        invoke(window, "ClientPriseUpdate");
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Connected in"));
        QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Rent to"));
        QVERIFY(!table->verticalHeader()->isHidden());
        QCOMPARE(table->verticalHeaderItem(0)->text(), QStringLiteral("1"));
        QCOMPARE(cell(table, 0, 0), lease[2]);
        QVERIFY(cell(table, 0, 0).startsWith(QLatin1String("192.168.112.")));
        QCOMPARE(cell(table, 0, 2), mac);
        // Taken just now, for the hour the server was told.
        const QString connected = cell(table, 0, 1);
        // The exchange may cross a second boundary: begun at 12:00:04 and ended at 12:00:05,
        // either time is accepted.
        QVERIFY2(connected == QDateTime::fromSecsSinceEpoch(before).toString(QStringLiteral("hh:mm:ss"))
                     || connected == QDateTime::fromSecsSinceEpoch(after).toString(QStringLiteral("hh:mm:ss")),
                 qPrintable(connected));
        QCOMPARE(cell(table, 0, 3), QDateTime::fromSecsSinceEpoch(lease[0].toLongLong()).toString("hh:mm:ss"));

        // Without the file the last list stays; an empty file clears it.
        QVERIFY(QFile::remove(QStringLiteral("/var/lib/misc/dnsmasq.leases")));
        invoke(window, "ClientPriseUpdate");
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(cell(table, 0, 2), mac);
        QVERIFY(writeFile(QStringLiteral("/var/lib/misc/dnsmasq.leases"), QByteArray()));
        invoke(window, "ClientPriseUpdate");
        QCOMPARE(table->rowCount(), 0);
        // Clearing the rows must leave the column headers in place.
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("IP"));
    }

    // No server runs here, so the file stays as written. The duid line is no client and must leave
    // no gap: the third line of the file becomes row 1, numbered "2".
    void clientRowsInFileOrder()
    {
        QVERIFY(writeFile(QStringLiteral("/var/lib/misc/dnsmasq.leases"),
                          "1765800000 aa:aa:aa:aa:aa:01 192.168.112.10 one *\n"
                          "duid 00:01:00:01:2f:00\n"
                          "1765803600 aa:aa:aa:aa:aa:02 192.168.112.11 two *\n"));
        MainWindow window;
        invoke(window, "ClientPriseUpdate");
        auto *table = window.findChild<QTableWidget *>(QStringLiteral("Clients"));
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(cell(table, 0, 0), QStringLiteral("192.168.112.10"));
        QCOMPARE(cell(table, 1, 0), QStringLiteral("192.168.112.11"));
        QCOMPARE(table->verticalHeaderItem(1)->text(), QStringLiteral("2"));
    }

    // The window does not keep saying "Active" after a daemon has died.
    void liveStatusFollowsADyingDaemon()
    {
        // Set before the window is built, so that its timer starts with the short interval.
        SettingsStore().setValue(Settings::Key::ClientsUpdateTime, 1);
        QVERIFY(startDnsmasq());
        QVERIFY(startHostapd());
        QVERIFY(setForwarding(true));
        MainWindow window;
        auto *label = window.findChild<QLabel *>(QStringLiteral("identificator"));
        QVERIFY(label->text().contains(QLatin1String("green")));
        QCOMPARE(TestLog::todaysLines().size(), 2);

        // SIGKILL gives the daemon no chance to tidy up, so its pid file stays behind and its
        // presence alone proves nothing.
        QVERIFY(sh(QStringLiteral("kill -9 $(cat /var/run/dnsmasq/dnsmasq.pid)")));
        // Room for one tick of a second and a little more.
        QTRY_VERIFY_WITH_TIMEOUT(label->text().contains(QLatin1String("red")), 1500);
        QVERIFY(window.findChild<QPushButton *>(QStringLiteral("Activate"))->isEnabled());
        QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("Disactive"))->isEnabled());
        QTest::qWait(2500); // more ticks: the reason is logged once
        const QStringList log = TestLog::todaysLines();
        QCOMPARE(log.size(), 3);
        QCOMPARE(TestLog::withoutTime(log[2]), QStringLiteral("Programm|AP offline because DNSMASQ offline.|0"));

        // While a sequence runs (both buttons off) the window waits for its end.
        window.findChild<QPushButton *>(QStringLiteral("Activate"))->setEnabled(false);
        // All four conditions hold again, so a check that did run would turn the label green.
        // Staying red over two or more ticks, with no new log line, shows that the checks are held
        // back.
        QVERIFY(startDnsmasq());
        QTest::qWait(2500);
        QCOMPARE(TestLog::todaysLines().size(), 3);
        QVERIFY(label->text().contains(QLatin1String("red")));
    }
};

QTEST_MAIN(TestMonitors)
#include "tst_monitors.moc"
