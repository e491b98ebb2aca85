#include "support/HostFixture.h"
#include "support/HostilePaths.h"
#include "support/SandboxRecord.h"
#include "support/TestLog.h"
#include "support/TimerTicks.h"
#include "support/Watchdog.h"

#include "gui/MainWindow.h"
#include "log/LogWriter.h"
#include "settings/Settings.h"
#include "support/ProgramWindow.h"
#include "support/WindowReadings.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace HostFixture;

// The main window's status check, traffic tab and client list against real
// daemons, a real DHCP client and real traffic across the simulated interface.
class TestMonitors : public QObject
{
    Q_OBJECT

private:
    static QString cell(QTableWidget *table, int row, int column)
    {
        const QTableWidgetItem *item = table->item(row, column);
        return item ? item->text() : QStringLiteral("<empty>");
    }
    // Calls the window's slot and waits until what it asked for is shown.
    static void invoke(MainWindow &window, const char *slot) { QVERIFY(WindowReadings::call(window, slot)); }
    // The interface's byte counters as netlink reports them.
    static QPair<quint64, quint64> kernelCounters()
    {
        const QJsonArray links =
            QJsonDocument::fromJson(output(QStringLiteral("ip -s -j link show dev wlan0")).toUtf8()).array();
        const QJsonObject stats = links.at(0).toObject().value(QLatin1String("stats64")).toObject();
        return {quint64(stats.value(QLatin1String("rx")).toObject().value(QLatin1String("bytes")).toDouble()),
                quint64(stats.value(QLatin1String("tx")).toObject().value(QLatin1String("bytes")).toDouble())};
    }
    // The cell text for a byte count, by the display rules: in single
    // precision, the count goes to the next unit while a 1024th of it is
    // still 0.98 or more (up to TB); the number in general notation with six
    // significant digits, cut (not rounded) two digits after the point.
    static QString expectedCell(quint64 bytes, const char *suffix = "")
    {
        static const char *units[] = {"Byte", "KB", "MB", "GB", "TB"};
        int unit = 0;
        while (unit < 4 && float(double(bytes) / double(quint64(1) << (10 * (unit + 1)))) >= 0.98f)
            ++unit;
        const float value = float(double(bytes) / double(quint64(1) << (10 * unit)));
        char number[64];
        std::snprintf(number, sizeof number, "%g", double(value));
        QString text = QString::fromLatin1(number);
        const int point = text.indexOf(QLatin1Char('.'));
        if (point >= 0)
            text = text.left(point + 3);
        return text + QLatin1Char(' ') + QLatin1String(units[unit]) + QLatin1String(suffix);
    }
    static QString rowLabel(QTableWidget *table, int row)
    {
        return table->model()->headerData(row, Qt::Vertical).toString();
    }
    // Over `bytes` bytes from the client to the access point, over TCP.
    // Sent once the listener listens (port 5001 is 1389 in the kernel's
    // tables, state 0A); done once the connection's last packet, the client's
    // answer to the listener's close, has arrived: then no socket on the port
    // is left but ones in TIME_WAIT (state 06), and the link is quiet.
    static bool sendFromClient(int bytes)
    {
        return sh(
            QStringLiteral(
                "busybox nc -l -p 5001 >/dev/null & listener=$!\n"
                "on_port() { awk -v states=\"$1\" '$2 ~ /:1389$/ && $4 ~ states {found = 1} END {exit !found}' "
                "/proc/net/tcp /proc/net/tcp6; }\n"
                "for i in $(seq 500); do on_port '^0A$' && break; sleep 0.01; done\n"
                "ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" bash -c 'head -c %1 /dev/zero > /dev/tcp/192.168.112.1/5001' "
                "|| { kill $listener; exit 1; }\n"
                "wait $listener || exit 1\n"
                "for i in $(seq 500); do on_port '^(0[^6]|[^0])' || exit 0; sleep 0.01; done\n"
                "exit 1\n")
                .arg(bytes));
    }
    static QString pidFileOf(const QString &daemon)
    {
        return daemon == QLatin1String("hostapd") ? QStringLiteral("/var/run/hostapd.pid")
                                                  : QStringLiteral("/var/run/dnsmasq/dnsmasq.pid");
    }
    // Makes `path` a FIFO, a link to a device or a folder.
    static bool makeOdd(const QString &path, const QString &kind)
    {
        QFile::remove(path);
        QDir(path).removeRecursively();
        if (kind == QLatin1String("fifo"))
            return HostilePaths::fifo(path, 0644);
        if (kind == QLatin1String("folder"))
            return QDir().mkpath(path);
        return QFile::link(QStringLiteral("/dev/zero"), path);
    }
    static void removeOdd(const QString &path)
    {
        QFile::remove(path);
        QDir(path).removeRecursively();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QVERIFY(bringUpWireless());
    }
    void init()
    {
        QDir(Settings::programFolder).removeRecursively();
        // Not the very first start, which writes the daemons' configuration
        // files before the window's own steps.
        SettingsStore().setValue(Settings::Key::FirstLoad, false);
    }
    void cleanup()
    {
        // The daemons' own stop scripts would wait on a FIFO as pid file.
        for (const QString &path : {pidFileOf(QStringLiteral("hostapd")), pidFileOf(QStringLiteral("dnsmasq")),
                                    QStringLiteral("/var/lib/misc/dnsmasq.leases")}) {
            const QFileInfo info(path);
            if (info.isSymLink() || (info.exists() && !info.isFile()))
                removeOdd(path);
        }
        stopDnsmasq();
        stopHostapd();
        setForwarding(false);
        sh(QStringLiteral("ip maddr del 33:33:00:00:00:99 dev wlan0 2>/dev/null; ip link set wlan0 up"));
    }

    void statusCheck_data()
    {
        QTest::addColumn<QString>("interface"); // "up", "down" or "missing"
        QTest::addColumn<bool>("dnsmasq");
        QTest::addColumn<bool>("hostapd");
        QTest::addColumn<bool>("forwarding");
        QTest::addColumn<QString>("logged");
        QTest::newRow("all up") << "up" << true << true << true << "Programm|AP online|0";
        QTest::newRow("only forwarding off")
            << "up" << true << true << false << "Programm|AP offline because IP Forward disabled.|0";
        QTest::newRow("interface and dnsmasq down")
            << "missing" << false << true << true
            << "Programm|AP offline because network interface is down and DNSMASQ offline.|0";
        QTest::newRow("all down") << "missing" << false << false << false
                                  << "Programm|AP offline because network interface is down and DNSMASQ offline and "
                                     "Hostapd offline and IP Forward disabled.|0";
        // Listed in the kernel's multicast table, but down.
        QTest::newRow("interface down") << "down" << false << false << true
                                        << "Programm|AP offline because network interface is down and DNSMASQ "
                                           "offline and Hostapd offline.|0";
    }
    void statusCheck()
    {
        QFETCH(QString, interface);
        QFETCH(bool, dnsmasq);
        QFETCH(bool, hostapd);
        QFETCH(bool, forwarding);
        QFETCH(QString, logged);
        // An interface the kernel does not list is down.
        SettingsStore().setValue(Settings::Key::Iface, interface == QLatin1String("missing") ? QStringLiteral("wlan7")
                                                                                             : QStringLiteral("wlan0"));
        if (dnsmasq)
            QVERIFY(startDnsmasq());
        if (hostapd)
            QVERIFY(startHostapd());
        QVERIFY(setForwarding(forwarding));
        if (interface == QLatin1String("down")) {
            QVERIFY(sh(QStringLiteral("ip link set wlan0 down && ip maddr add 33:33:00:00:00:99 dev wlan0")));
            QVERIFY(sh(QStringLiteral("grep -qw wlan0 /proc/net/dev_mcast")));
        }

        ProgramWindow window;
        const bool up = interface == QLatin1String("up") && dnsmasq && hostapd && forwarding;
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
        const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 4);
        QVERIFY2(up ? middle.green() > middle.red() : middle.red() > middle.green(), qPrintable(middle.name()));
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("Activate"))->isEnabled(), !up);
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("Disactive"))->isEnabled(), up);
        QStringList log = TestLog::todaysLines();
        QCOMPARE(log.size(), 2);
        QCOMPARE(TestLog::withoutTime(log[0]), QStringLiteral("Aeriso|Programm loaded and ready|0"));
        QCOMPARE(TestLog::withoutTime(log[1]), logged);

        // After a sequence the check runs again, a second later.
        QElapsedTimer clock;
        clock.start();
        window.FromIndicator();
        QCOMPARE(TestLog::todaysLines().size(), 2);
        QTRY_COMPARE(TestLog::todaysLines().size(), 3);
        QVERIFY2(clock.elapsed() >= 900, qPrintable(QStringLiteral("checked %1 ms later").arg(clock.elapsed())));
        QCOMPARE(TestLog::withoutTime(TestLog::todaysLines().value(2)), logged);
    }

    void reasonInRussian()
    {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral("app_ru"), QStringLiteral(":/translate/")));
        QCoreApplication::installTranslator(&translator);
        SettingsStore().setValue(Settings::Key::Iface, QStringLiteral("wlan7"));
        {
            ProgramWindow window;
            QCoreApplication::removeTranslator(&translator);
        }
        QCOMPARE(TestLog::withoutTime(TestLog::todaysLines().value(1)),
                 QStringLiteral("Aeriso|Точка доступа не активна, так как сетевое устройство не готово к работе, "
                                "DNSMASQ отключен, Hostapd отключен, IP Forward отлючен.|0"));
    }

    void trafficFollowsTheKernel()
    {
        ProgramWindow window;
        window.findChild<QTimer *>(QStringLiteral("trafficTimer"))->stop(); // ticks only when the test says
        auto *table = window.findChild<QTableWidget *>(QStringLiteral("TrafficTable"));
        QVERIFY(
            sh(QStringLiteral("ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" ip addr replace 192.168.112.50/24 dev wlan0c"
                              " && ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" busybox ping -c 1 -W 2 192.168.112.1"
                              " >/dev/null")));
        invoke(window, "TrafficUpdate");
        QVERIFY(!table->horizontalHeader()->isHidden());
        const auto first = kernelCounters();
        QVERIFY(first.first > 0 && first.second > 0);
        QCOMPARE(cell(table, 0, 0), expectedCell(first.first));
        QCOMPARE(cell(table, 0, 1), expectedCell(first.second));

        QVERIFY(sendFromClient(12000000));
        invoke(window, "TrafficUpdate");
        const auto second = kernelCounters();
        QVERIFY(second.first > 12000000);
        QCOMPARE(cell(table, 0, 0), expectedCell(second.first));
        QCOMPARE(cell(table, 0, 1), expectedCell(second.second));
        QCOMPARE(cell(table, 1, 0), expectedCell(second.first - first.first, "/S"));
        QCOMPARE(cell(table, 1, 1), expectedCell(second.second - first.second, "/S"));
        QCOMPARE(cell(table, 2, 0), expectedCell(second.first - first.first, "/S"));
        QCOMPARE(cell(table, 2, 1), expectedCell(second.second - first.second, "/S"));
        // Over 12 MB received: shown in MB, the transmitted acknowledgements in KB.
        QVERIFY(cell(table, 0, 0).endsWith(QLatin1String(" MB")));
        QVERIFY(cell(table, 1, 0).endsWith(QLatin1String(" MB/S")));

        // Quiet now: no speed, the peak stays.
        invoke(window, "TrafficUpdate");
        QCOMPARE(kernelCounters(), second);
        QCOMPARE(cell(table, 1, 0), QStringLiteral("0 Byte/S"));
        QCOMPARE(cell(table, 1, 1), QStringLiteral("0 Byte/S"));
        QCOMPARE(cell(table, 2, 0), expectedCell(second.first - first.first, "/S"));
    }

    // The speed is bytes per second: the difference between two readings
    // divided (whole numbers, rounded down) by the traffic interval, the
    // interval the timer uses.
    void speedIsPerSecond_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("seconds");
        QTest::newRow("2 s") << QVariant(2) << 2;
        QTest::newRow("7 s") << QVariant(7) << 7;
        QTest::newRow("536870912 counts as 30 s") << QVariant(536870912) << 30;
        QTest::newRow("-5 counts as 1 s") << QVariant(-5) << 1;
    }
    void speedIsPerSecond()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, seconds);
        SettingsStore().setValue(Settings::Key::UpdateTraffic, stored);
        ProgramWindow window;
        auto *timer = window.findChild<QTimer *>(QStringLiteral("trafficTimer"));
        QCOMPARE(timer->interval(), seconds * 1000);
        timer->stop();
        auto *table = window.findChild<QTableWidget *>(QStringLiteral("TrafficTable"));

        invoke(window, "TrafficUpdate");
        const auto first = kernelCounters();
        QVERIFY(sendFromClient(3000000));
        invoke(window, "TrafficUpdate");
        const auto second = kernelCounters();
        const quint64 received = second.first - first.first;
        const quint64 sent = second.second - first.second;
        QVERIFY(received > 3000000);
        QCOMPARE(cell(table, 0, 0), expectedCell(second.first));
        QCOMPARE(cell(table, 1, 0), expectedCell(received / quint64(seconds), "/S"));
        QCOMPARE(cell(table, 1, 1), expectedCell(sent / quint64(seconds), "/S"));
        QCOMPARE(cell(table, 2, 0), expectedCell(received / quint64(seconds), "/S"));
        QCOMPARE(cell(table, 2, 1), expectedCell(sent / quint64(seconds), "/S"));
    }

    // The window reads the lease file and asks hostapd for its stations off
    // its own thread: while it waits for hostapd's answer, its thread goes on
    // serving events. Here hostapd's control socket is served on the
    // window's own thread: the question reaches it before the list is shown
    // (the window's thread is not held by the reading), and where it answers,
    // the answer makes it into the list; where it stays silent, the reading
    // gives up and the list is shown without the associated column.
    void readingsLeaveTheWindowFree_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("associated");
        QTest::newRow("hostapd answers") << true << QStringLiteral("yes");
        QTest::newRow("hostapd stays silent") << false << QString();
    }
    void readingsLeaveTheWindowFree()
    {
        QFETCH(bool, answers);
        QFETCH(QString, associated);
        QVERIFY(accessPointUp());
        ProgramWindow window;
        for (QTimer *timer : window.findChildren<QTimer *>())
            timer->stop();
        auto *table = window.findChild<QTableWidget *>(QStringLiteral("Clients"));
        QCOMPARE(table->rowCount(), 0);

        // hostapd's file names a control socket; a socket of the test's is
        // bound there, read on this thread.
        const QString folder = QStringLiteral("/run/aeriso-test-ctrl");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(QStringLiteral("/etc/hostapd/hostapd.conf"),
                          "interface=wlan0\ndriver=wired\nctrl_interface=/run/aeriso-test-ctrl\n"));
        const QByteArray path = (folder + QStringLiteral("/wlan0")).toLocal8Bit();
        ::unlink(path.constData());
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        QVERIFY(fd >= 0);
        const auto closeSocket = qScopeGuard([fd, &path] {
            ::close(fd);
            ::unlink(path.constData());
        });
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        memcpy(address.sun_path, path.constData(), size_t(path.size()));
        QVERIFY(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0);
        const QByteArray station = "02:aa:00:00:00:31";
        int asked = 0;
        int rowsWhenAsked = -1;
        QSocketNotifier notifier(qintptr(fd), QSocketNotifier::Read);
        connect(&notifier, &QSocketNotifier::activated, this, [&] {
            char buffer[512];
            sockaddr_un from = {};
            socklen_t length = sizeof from;
            const ssize_t got = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &length);
            if (got < 0)
                return;
            if (asked++ == 0)
                rowsWhenAsked = table->rowCount();
            if (!answers)
                return;
            const QByteArray command(buffer, qsizetype(got));
            const QByteArray answer = command == "STA-FIRST" ? station + "\nflags=[AUTH][ASSOC][AUTHORIZED]\n" : "";
            ::sendto(fd, answer.constData(), size_t(answer.size()), 0, reinterpret_cast<sockaddr *>(&from), length);
        });

        const qint64 expiry = QDateTime::currentSecsSinceEpoch() + 3600;
        QVERIFY(writeFile(
            QStringLiteral("/var/lib/misc/dnsmasq.leases"),
            QStringLiteral("%1 %2 192.168.112.31 phone *\n").arg(expiry).arg(QString::fromLatin1(station)).toLatin1()));
        QVERIFY(QMetaObject::invokeMethod(&window, "ClientPriseUpdate"));
        QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(asked >= 1, 10000);
        // Asked while the list was still to come: the window's thread was free.
        QCOMPARE(rowsWhenAsked, 0);
        QCOMPARE(cell(table, 0, 5), associated);
        QCOMPARE(cell(table, 0, 2), QString::fromLatin1(station));
    }

    // Built while the access point is down, an earlier run's lease still in
    // the file, and brought up before the list's first refresh is due: the
    // client that takes its lease then is the first to join and says so; the
    // earlier lease is nobody joining.
    void firstJoinAfterAStartWhileDown_data()
    {
        QTest::addColumn<QByteArray>("earlier");
        QTest::newRow("an earlier lease") << QByteArray("1765800000 02:aa:00:00:00:31 192.168.112.31 earlier *\n");
        QTest::newRow("no lease file yet") << QByteArray();
    }
    void firstJoinAfterAStartWhileDown()
    {
        QFETCH(QByteArray, earlier);
        QVERIFY(HostFixture::accessPointDown());
        const QString leases = QStringLiteral("/var/lib/misc/dnsmasq.leases");
        if (earlier.isEmpty())
            QVERIFY(!QFile::exists(leases) || QFile::remove(leases));
        else
            QVERIFY(writeFile(leases, earlier));
        ProgramWindow window;
        QVERIFY(WindowReadings::settle(window));
        const qsizetype linesBefore = TestLog::senderLines(QStringLiteral("Clients")).size();

        QVERIFY(accessPointUp());
        const QByteArray now = QByteArray::number(QDateTime::currentSecsSinceEpoch() + 3600);
        QVERIFY(writeFile(leases, earlier + now + " 02:aa:00:00:00:32 192.168.112.32 newcomer *\n"));
        invoke(window, "checkStatus");
        invoke(window, "ClientPriseUpdate");
        auto *table = window.findChild<QTableWidget *>(QStringLiteral("Clients"));
        QCOMPARE(table->rowCount(), earlier.isEmpty() ? 1 : 2);
        QCOMPARE(TestLog::senderLines(QStringLiteral("Clients")).mid(linesBefore),
                 QStringList{QStringLiteral(
                     "Clients|Client newcomer (02:aa:00:00:00:32, 192.168.112.32) joined the network|0")});
    }
    // The clients list shows leases while the access point is up.
    void clientsFromRealLeases()
    {
        QVERIFY(accessPointUp());
        ProgramWindow window;
        auto *table = window.findChild<QTableWidget *>(QStringLiteral("Clients"));
        QCOMPARE(table->rowCount(), 0);

        const qint64 before = QDateTime::currentSecsSinceEpoch();
        QVERIFY(sh(QStringLiteral("ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" ip addr flush dev wlan0c && "
                                  "ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" busybox udhcpc -i wlan0c -n -q -t 5 "
                                  "-s /bin/true >/dev/null 2>&1")));
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        const QString mac = output(QStringLiteral("ip -n \"$AERISO_SANDBOX_CLIENT_NS\" -j link show wlan0c | "
                                                  "grep -o '\"address\":\"[^\"]*\"' | cut -d'\"' -f4"));
        const QStringList lease = output(QStringLiteral("cat /var/lib/misc/dnsmasq.leases")).split(QLatin1Char(' '));
        QVERIFY(lease.size() >= 3);

        invoke(window, "ClientPriseUpdate");
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Connected in"));
        QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Rent to"));
        QVERIFY(!table->verticalHeader()->isHidden());
        QCOMPARE(rowLabel(table, 0), QStringLiteral("1"));
        QCOMPARE(cell(table, 0, 0), lease[2]);
        QVERIFY(cell(table, 0, 0).startsWith(QLatin1String("192.168.112.")));
        QCOMPARE(cell(table, 0, 2), mac);
        // Taken just now, for the hour the server was told.
        const QString connected = cell(table, 0, 1);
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
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("IP"));
    }

    // The clients' IPv6 addresses from the interface's IPv6 neighbour table
    // (entries the kernel holds, read through rtnetlink), matched to each
    // lease's device; and whether IPv6 is served, in the status's tooltip.
    void clientsIpv6_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("held"); // wlan0 holds the gateway's address
        QTest::addColumn<QString>("tip");
        QTest::newRow("served") << true << true
                                << "IPv6 for clients: served, network fd3c:29a0:5d60::/64, gateway fd3c:29a0:5d60::1";
        QTest::newRow("asked, address missing")
            << true << false
            << "IPv6 for clients: not served (the interface does not hold the gateway's address fd3c:29a0:5d60::1)";
        QTest::newRow("off") << false << true << "IPv6 for clients: off";
    }
    void clientsIpv6()
    {
        QFETCH(bool, asked);
        QFETCH(bool, held);
        QFETCH(QString, tip);
        if (asked) {
            SettingsStore store;
            store.setValue(Settings::Key::Ipv6, true);
            store.setValue(Settings::Key::Ipv6Prefix, QStringLiteral("fd3c:29a0:5d60::/64"));
        }
        QVERIFY(accessPointUp());
        QVERIFY(sh(QStringLiteral("set -e\nsysctl -qw net.ipv6.conf.wlan0.disable_ipv6=0\n")
                   + (held ? QStringLiteral("ip -6 addr add fd3c:29a0:5d60::1/64 dev wlan0 nodad\n") : QString())
                   + QStringLiteral("ip neigh replace 192.168.112.10 lladdr 02:aa:00:00:00:07 nud permanent dev wlan0\n"
                                    "ip -6 neigh replace fd3c:29a0:5d60::7 lladdr 02:aa:00:00:00:07 nud permanent "
                                    "dev wlan0\n"
                                    "ip -6 neigh replace 2001:db8:18::7 lladdr 02:aa:00:00:00:07 nud stale dev wlan0\n"
                                    "ip -6 neigh replace fe80::aa:ff:fe00:7 lladdr 02:aa:00:00:00:07 nud permanent "
                                    "dev wlan0\n"
                                    "ip -6 neigh replace fd3c:29a0:5d60::9 lladdr 02:aa:00:00:00:09 nud permanent "
                                    "dev wlan0\n")));
        QVERIFY(writeFile(QStringLiteral("/var/lib/misc/dnsmasq.leases"),
                          "1765800000 02:aa:00:00:00:07 192.168.112.10 phone *\n"
                          "1765803600 02:aa:00:00:00:08 192.168.112.11 laptop *\n"));
        ProgramWindow window;
        auto *status = window.findChild<QLabel *>(QStringLiteral("identificator"));
        QTRY_COMPARE(status->toolTip(), tip);
        invoke(window, "ClientPriseUpdate");
        auto *table = window.findChild<QTableWidget *>(QStringLiteral("Clients"));
        QCOMPARE(table->horizontalHeaderItem(6)->text(), QStringLiteral("IPv6"));
        QCOMPARE(table->rowCount(), 2);
        // Global and unique local addresses of the lease's device, not its
        // link-local one nor another device's; none for a lease no device holds.
        QCOMPARE(cell(table, 0, 6), QStringLiteral("2001:db8:18::7, fd3c:29a0:5d60::7"));
        QCOMPARE(cell(table, 1, 6), QString());
        QVERIFY(table->columnWidth(6) >= table->fontMetrics().horizontalAdvance(cell(table, 0, 6)));
        QVERIFY(sh(QStringLiteral("ip neigh del 192.168.112.10 dev wlan0; "
                                  "sysctl -qw net.ipv6.conf.wlan0.disable_ipv6=1")));
    }

    void clientRowsInFileOrder()
    {
        QVERIFY(accessPointUp());
        QVERIFY(writeFile(QStringLiteral("/var/lib/misc/dnsmasq.leases"),
                          "1765800000 aa:aa:aa:aa:aa:01 192.168.112.10 one *\n"
                          "duid 00:01:00:01:2f:00\n"
                          "1765803600 aa:aa:aa:aa:aa:02 192.168.112.11 two *\n"));
        ProgramWindow window;
        invoke(window, "ClientPriseUpdate");
        auto *table = window.findChild<QTableWidget *>(QStringLiteral("Clients"));
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(cell(table, 0, 0), QStringLiteral("192.168.112.10"));
        QCOMPARE(cell(table, 1, 0), QStringLiteral("192.168.112.11"));
        QCOMPARE(rowLabel(table, 1), QStringLiteral("2"));
    }

    // The rows follow the file as it grows, shrinks and changes.
    void clientListFollowsTheFile()
    {
        QVERIFY(accessPointUp());
        const QString leases = QStringLiteral("/var/lib/misc/dnsmasq.leases");
        const auto time = [](qint64 stamp) {
            return QDateTime::fromSecsSinceEpoch(stamp).toString(QStringLiteral("hh:mm:ss"));
        };
        SettingsStore().setValue(Settings::Key::IpTime, 1); // 30 minutes
        ProgramWindow window;
        auto *table = window.findChild<QTableWidget *>(QStringLiteral("Clients"));
        const auto rows = [table] {
            QStringList result;
            for (int row = 0; row < table->rowCount(); ++row) {
                QStringList cells{rowLabel(table, row)};
                for (int column = 0; column < 4; ++column)
                    cells.append(cell(table, row, column));
                result.append(cells.join(QLatin1Char('|')));
            }
            return result;
        };

        QVERIFY(writeFile(leases, "1765800000 aa:01 10.0.0.1 * *\n"
                                  "1765801000 aa:02 10.0.0.2 * *\n"
                                  "1765802000 aa:03 10.0.0.3 * *\n"));
        invoke(window, "ClientPriseUpdate");
        QCOMPARE(rows(), (QStringList{"1|10.0.0.1|" + time(1765798200) + "|aa:01|" + time(1765800000),
                                      "2|10.0.0.2|" + time(1765799200) + "|aa:02|" + time(1765801000),
                                      "3|10.0.0.3|" + time(1765800200) + "|aa:03|" + time(1765802000)}));

        QVERIFY(writeFile(leases, "1765900000 bb:09 10.0.0.9 * *\n"));
        invoke(window, "ClientPriseUpdate");
        QCOMPARE(rows(), (QStringList{"1|10.0.0.9|" + time(1765898200) + "|bb:09|" + time(1765900000)}));

        QVERIFY(writeFile(leases, "1765900000 bb:09 10.0.0.9 * *\n"
                                  "1765800000 aa:01 10.0.0.1 * *\n"
                                  "1765801000 aa:02 10.0.0.2 * *\n"
                                  "1765802000 aa:03 10.0.0.3 * *\n"));
        invoke(window, "ClientPriseUpdate");
        QCOMPARE(rows(), (QStringList{"1|10.0.0.9|" + time(1765898200) + "|bb:09|" + time(1765900000),
                                      "2|10.0.0.1|" + time(1765798200) + "|aa:01|" + time(1765800000),
                                      "3|10.0.0.2|" + time(1765799200) + "|aa:02|" + time(1765801000),
                                      "4|10.0.0.3|" + time(1765800200) + "|aa:03|" + time(1765802000)}));
        // Unchanged file, unchanged rows.
        invoke(window, "ClientPriseUpdate");
        QCOMPARE(rows().size(), 4);
        QCOMPARE(rows().constLast(), "4|10.0.0.3|" + time(1765800200) + "|aa:03|" + time(1765802000));
    }

    // A lease file that is a FIFO, a link to a device or a folder: the window
    // answers at once and the last list stays.
    void oddLeaseFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("link to /dev/zero") << "link to /dev/zero";
        QTest::newRow("folder") << "folder";
    }
    void oddLeaseFile()
    {
        QFETCH(QString, kind);
        QVERIFY(accessPointUp());
        const QString leases = QStringLiteral("/var/lib/misc/dnsmasq.leases");
        QVERIFY(writeFile(leases, "1765800000 aa:01 10.0.0.1 * *\n1765801000 aa:02 10.0.0.2 * *\n"));
        ProgramWindow window;
        auto *table = window.findChild<QTableWidget *>(QStringLiteral("Clients"));
        invoke(window, "ClientPriseUpdate");
        QCOMPARE(table->rowCount(), 2);
        QVERIFY(makeOdd(leases, kind));
        {
            const Watchdog watchdog("client list refresh from a lease file that is no regular file");
            invoke(window, "ClientPriseUpdate");
        }
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(cell(table, 1, 0), QStringLiteral("10.0.0.2"));
    }

    // The lease file is read up to 16 MiB, a line up to 1024 bytes, and no
    // more than 100,000 leases are listed.
    void leaseFileBounds()
    {
        QVERIFY(accessPointUp());
        const QString leases = QStringLiteral("/var/lib/misc/dnsmasq.leases");
        // A host name of 100 MB without a line feed.
        QByteArray content("1765800000 aa:01 10.0.0.1 * *\n1765801000 aa:02 10.0.0.2 ");
        content.append(QByteArray(100 * 1000 * 1000, 'h'));
        QVERIFY(writeFile(leases, content));
        content.clear();
        ProgramWindow window;
        auto *table = window.findChild<QTableWidget *>(QStringLiteral("Clients"));
        invoke(window, "ClientPriseUpdate");
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(cell(table, 1, 0), QStringLiteral("10.0.0.2"));

        for (int n = 1; n <= 100001; ++n)
            content += QByteArray::number(1765800000 + n) + " aa:bb 10." + QByteArray::number(n) + " * *\n";
        QVERIFY(writeFile(leases, content));
        invoke(window, "ClientPriseUpdate");
        QCOMPARE(table->rowCount(), 100000);
        QCOMPARE(cell(table, 99999, 0), QStringLiteral("10.100000"));
        QCOMPARE(rowLabel(table, 99999), QStringLiteral("100000"));
    }

    // Pid files and the lease file that are FIFOs, links to /dev/zero or
    // folders: the window builds, shows both daemons off and refreshes its
    // list at once.
    void oddPidFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("link to /dev/zero") << "link to /dev/zero";
        QTest::newRow("folder") << "folder";
    }
    void oddPidFiles()
    {
        QFETCH(QString, kind);
        QVERIFY(setForwarding(true));
        QVERIFY(QDir().mkpath(QStringLiteral("/var/run/dnsmasq")));
        QVERIFY(makeOdd(pidFileOf(QStringLiteral("hostapd")), kind));
        QVERIFY(makeOdd(pidFileOf(QStringLiteral("dnsmasq")), kind));
        QVERIFY(makeOdd(QStringLiteral("/var/lib/misc/dnsmasq.leases"), kind));
        SettingsStore().setValue(Settings::Key::ClientsUpdateTime, 1);
        std::unique_ptr<MainWindow> window;
        {
            const Watchdog watchdog("main window with pid files that are no regular files");
            window = std::make_unique<ProgramWindow>();
            invoke(*window, "ClientPriseUpdate");
            // A tick of the client timer, which refreshes and probes again.
            QVERIFY(TimerTicks::wait(window->findChild<QTimer *>(QStringLiteral("clientTimer")), 1, 5000));
            QVERIFY(WindowReadings::settle(*window));
        }
        QCOMPARE(window->findChild<QTableWidget *>(QStringLiteral("Clients"))->rowCount(), 0);
        QVERIFY(window->findChild<QPushButton *>(QStringLiteral("Activate"))->isEnabled());
        const QStringList log = TestLog::todaysLines();
        QCOMPARE(log.size(), 2);
        QCOMPARE(TestLog::withoutTime(log[1]),
                 QStringLiteral("Programm|AP offline because DNSMASQ offline and Hostapd offline.|0"));
    }

    // A process whose name only contains the daemon's is not the daemon.
    void impostorDaemons_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("daemon");
        QTest::addColumn<QString>("logged");
        QTest::newRow("xdnsmasqx") << "xdnsmasqx"
                                   << "dnsmasq"
                                   << "Programm|AP offline because DNSMASQ offline.|0";
        QTest::newRow("hostapd_cli") << "hostapd_cli"
                                     << "hostapd"
                                     << "Programm|AP offline because Hostapd offline.|0";
    }
    void impostorDaemons()
    {
        QFETCH(QString, program);
        QFETCH(QString, daemon);
        QFETCH(QString, logged);
        QVERIFY(setForwarding(true));
        if (daemon == QLatin1String("dnsmasq"))
            QVERIFY(startHostapd());
        else
            QVERIFY(startDnsmasq());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(program);
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
        QProcess impostor;
        impostor.start(path, {QStringLiteral("600")});
        QVERIFY(impostor.waitForStarted());
        QCOMPARE(output(QStringLiteral("cat /proc/%1/comm").arg(impostor.processId())), program);
        QVERIFY(QDir().mkpath(QStringLiteral("/var/run/dnsmasq")));
        QVERIFY(writeFile(pidFileOf(daemon), QByteArray::number(impostor.processId()) + '\n'));
        {
            ProgramWindow window;
            QVERIFY(window.findChild<QLabel *>(QStringLiteral("identificator"))->text().contains(QLatin1String("red")));
        }
        impostor.kill();
        impostor.waitForFinished();
        QCOMPARE(TestLog::withoutTime(TestLog::todaysLines().value(1)), logged);
    }

    // The window does not keep saying "Active" after a daemon has died.
    void liveStatusFollowsADyingDaemon()
    {
        SettingsStore().setValue(Settings::Key::ClientsUpdateTime, 1);
        QVERIFY(startDnsmasq());
        QVERIFY(startHostapd());
        QVERIFY(setForwarding(true));
        ProgramWindow window;
        auto *clientTimer = window.findChild<QTimer *>(QStringLiteral("clientTimer"));
        auto *label = window.findChild<QLabel *>(QStringLiteral("identificator"));
        QVERIFY(label->text().contains(QLatin1String("green")));
        QCOMPARE(TestLog::todaysLines().size(), 2);

        QVERIFY(sh(QStringLiteral("kill -9 $(cat /var/run/dnsmasq/dnsmasq.pid)")));
        QTRY_VERIFY_WITH_TIMEOUT(label->text().contains(QLatin1String("red")), 1500);
        QVERIFY(window.findChild<QPushButton *>(QStringLiteral("Activate"))->isEnabled());
        QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("Disactive"))->isEnabled());
        QVERIFY(TimerTicks::wait(clientTimer, 2, 10000)); // more ticks: the reason is logged once
        QVERIFY(WindowReadings::settle(window));
        const QStringList log = TestLog::todaysLines();
        QCOMPARE(log.size(), 3);
        QCOMPARE(TestLog::withoutTime(log[2]), QStringLiteral("Programm|AP offline because DNSMASQ offline.|0"));

        // While a sequence runs (both buttons off) the window waits for its end.
        window.findChild<QPushButton *>(QStringLiteral("Activate"))->setEnabled(false);
        QVERIFY(startDnsmasq());
        // Ticks that would find dnsmasq back.
        QVERIFY(TimerTicks::wait(clientTimer, 2, 10000));
        QVERIFY(WindowReadings::settle(window));
        QCOMPARE(TestLog::todaysLines().size(), 3);
        QVERIFY(label->text().contains(QLatin1String("red")));
    }
};

QTEST_MAIN(TestMonitors)
#include "tst_monitors.moc"
