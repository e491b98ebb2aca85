// The client list and its notices on the real main window in the sandbox:
// the real dnsmasq hands leases to real DHCP clients (busybox udhcpc on
// interfaces of their own in the client namespace, each giving a host name),
// the real hostapd lists the stations that started 802.1X on the wired link,
// and a notification service on the desktop user's private session bus
// records the notices. The access point is up (wlan0, dnsmasq, hostapd and
// forwarding) until the window takes it down. The functions run in order and
// share the window.

#include "support/HostFixture.h"
#include "support/NoticeBus.h"
#include "support/SandboxRecord.h"
#include "support/TestLog.h"
#include "support/TimerTicks.h"
#include "support/WiredStations.h"

#include "gui/DialogIndicator.h"
#include "gui/MainWindow.h"
#include "host/Daemons.h"
#include "settings/Settings.h"
#include "support/ProgramWindow.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

const QString clientNs = QString::fromLocal8Bit(qgetenv("AERISO_SANDBOX_CLIENT_NS"));
const QString work = QStringLiteral("/tmp/aeriso-clientnotices");

// The clients' interfaces in the client namespace, on top of wlan0c, each
// with a hardware address of its own.
struct Device {
    const char *name;
    const char *mac;
};
const Device phone{"cl1", "02:aa:00:00:00:01"};
const Device laptop{"cl2", "02:aa:00:00:00:02"};
const Device tablet{"cl3", "02:aa:00:00:00:03"};
const Device watch{"cl4", "02:aa:00:00:00:04"};

// hostapd without a control interface, on a driver that needs no radio and
// leaves the DHCP port alone: running, but nobody can ask it who is
// associated. Its file is the one activation starts it on.
bool startPlainHostapd()
{
    return HostFixture::writeFile(Daemons::Hostapd::configFile, "interface=wlan0\ndriver=none\n")
        && HostFixture::sh(QStringLiteral("hostapd -B -P %1 %2 >/dev/null")
                               .arg(Daemons::Hostapd::pidFile, Daemons::Hostapd::configFile))
        && HostFixture::waitFor([] { return HostFixture::processAlive(Daemons::Hostapd::pidFile); });
}

// Runs udhcpc on `device`, giving `hostName` (none when empty), until it
// has a lease; with `stay` it goes on running in the background (and lets go
// of the lease when it is ended, see release()). Returns the address the
// server gave, as the client saw it.
QString takeLease(const Device &device, const QString &hostName, bool stay = false)
{
    const QString ipFile = work + QLatin1Char('/') + QLatin1String(device.name) + QStringLiteral(".ip");
    QFile::remove(ipFile);
    const QString nameOption = hostName.isEmpty() ? QString() : QStringLiteral(" -x hostname:") + hostName;
    const QString udhcpc = QStringLiteral("ip netns exec %1 busybox udhcpc -i %2 -t 10 -s %3/lease.sh%4")
                               .arg(clientNs, QLatin1String(device.name), work, nameOption);
    if (stay) {
        if (!HostFixture::sh(QStringLiteral("%1 -f -R -p %2/%3.pid >>%2/%3.log 2>&1 &")
                                 .arg(udhcpc, work, QLatin1String(device.name)))
            || !HostFixture::waitFor([&ipFile] { return QFile::exists(ipFile); }, 20000))
            return QString();
    } else if (!HostFixture::sh(udhcpc + QStringLiteral(" -n -q"))) {
        return QString();
    }
    return HostFixture::output(QStringLiteral("cat ") + ipFile);
}

// Ends the udhcpc that stayed on `device`, which releases its lease first.
bool release(const Device &device)
{
    return HostFixture::sh(
        QStringLiteral("pid=$(cat %1/%2.pid) && kill -TERM $pid && "
                       "for i in $(seq 100); do kill -0 $pid 2>/dev/null || exit 0; sleep 0.1; done; "
                       "exit 1")
            .arg(work, QLatin1String(device.name)));
}

// The lines the client list and the actions on clients logged, without their time.
QStringList clientLines()
{
    return TestLog::senderLines(QStringLiteral("Clients"));
}

} // namespace

class TestClientNotices : public QObject
{
    Q_OBJECT

private:
    NoticeBus::Bus m_bus;
    std::unique_ptr<MainWindow> m_window;
    QString m_phoneIp;
    QString m_laptopIp;

    QTableWidget *clients() { return m_window->findChild<QTableWidget *>(QStringLiteral("Clients")); }
    QTimer *clientTimer() { return m_window->findChild<QTimer *>(QStringLiteral("clientTimer")); }

    // Waits for `count` more refreshes of the list, each of which has read
    // the lease file and logged and sent what changed by then (the reading
    // is done off the window's thread and shown when it comes back).
    bool refreshes(int count)
    {
        return TimerTicks::wait(clientTimer(), count, 5000 + 2000 * count) && WindowReadings::settle(*m_window);
    }

    // Whether every notice helper the window started (its children until
    // they end) has ended: a helper ends once the service has answered its
    // notice, so all that was sent is in the service's record by then.
    bool helpersEnded() { return m_window->findChildren<QProcess *>().isEmpty(); }

    // The row of the client with hardware address `mac`: its IP address,
    // name and association cells; empty when the list has no such row.
    QStringList rowOf(const char *mac)
    {
        QTableWidget *table = clients();
        for (int row = 0; row < table->rowCount(); ++row) {
            const auto text = [table, row](int column) {
                const QTableWidgetItem *item = table->item(row, column);
                return item ? item->text() : QStringLiteral("<no item>");
            };
            if (text(2) == QLatin1String(mac))
                return {text(0), text(4), text(5)};
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        if (!NoticeBus::otherUsersExist())
            QSKIP("the sandbox maps no user but root (started by an ordinary user)");
        QVERIFY(!clientNs.isEmpty());
        QIcon::setThemeSearchPaths({});
        QIcon::setThemeName(QStringLiteral("no-such-theme"));
        QVERIFY(m_bus.start());
        // As pkexec leaves it for the program it starts.
        qputenv("PKEXEC_UID", "4242");

        QDir(Settings::programFolder).removeRecursively();
        SettingsStore store;
        store.setValue(Settings::Key::FirstLoad, false);
        store.setValue(Settings::Key::ClientsUpdateTime, 1);
        // The window's own activation below: no radio to ask about.
        store.setValue(Settings::Key::Drive, QStringLiteral("none"));

        QVERIFY(HostFixture::sh(QStringLiteral("rm -rf %1 && mkdir -p %1").arg(work)));
        QVERIFY(HostFixture::writeFile(work + QStringLiteral("/lease.sh"),
                                       "#!/bin/sh\n"
                                       "[ \"$1\" = bound ] || exit 0\n"
                                       // udhcpc sends its release from this address.
                                       "ip addr replace \"$ip/$mask\" dev \"$interface\"\n"
                                       "echo \"$ip\" > \"$(dirname \"$0\")/$interface.ip\"\n"));
        QVERIFY(QFile::setPermissions(work + QStringLiteral("/lease.sh"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(HostFixture::bringUpWireless());
        for (const Device &device : {phone, laptop, tablet, watch}) {
            QVERIFY(HostFixture::sh(
                QStringLiteral("ip -n %1 link add link wlan0c name %2 address %3 type macvlan mode bridge && "
                               "ip netns exec %1 sysctl -qw net.ipv6.conf.%2.disable_ipv6=1 && "
                               "ip -n %1 link set %2 up")
                    .arg(clientNs, QLatin1String(device.name), QLatin1String(device.mac))));
        }
        QVERIFY(HostFixture::startDnsmasq());
        QVERIFY(HostFixture::setForwarding(true));
    }

    void init()
    {
        if (QByteArray(QTest::currentTestFunction()) != "firstReadingAnnouncesNothing")
            QVERIFY2(m_window, "the window of the first step");
    }

    void cleanupTestCase()
    {
        m_window.reset();
        WiredStations::stopHostapd();
        HostFixture::stopDnsmasq();
        HostFixture::sh(QStringLiteral("[ -f %1 ] && kill $(cat %1)").arg(Daemons::Hostapd::pidFile));
        HostFixture::setForwarding(false);
        for (const Device &device : {phone, laptop, tablet, watch})
            HostFixture::sh(QStringLiteral("ip -n %1 link del %2").arg(clientNs, QLatin1String(device.name)));
        m_bus.stop();
    }

    // Two clients with host names hold leases when the program starts; one
    // of them has started 802.1X with hostapd, which came up after they took
    // their leases (its wired driver takes a client's DHCP exchange for its
    // arrival as well). The list shows both with their names and which one
    // is associated; this first reading announces nothing.
    void firstReadingAnnouncesNothing()
    {
        m_phoneIp = takeLease(phone, QStringLiteral("phone-one"), true);
        m_laptopIp = takeLease(laptop, QStringLiteral("laptop-two"));
        QVERIFY2(m_phoneIp.startsWith(QStringLiteral("192.168.112.")), qPrintable(m_phoneIp));
        QVERIFY2(m_laptopIp.startsWith(QStringLiteral("192.168.112.")), qPrintable(m_laptopIp));
        // hostapd on the file the program reads, with its control interface.
        QVERIFY(WiredStations::startHostapd(Daemons::Hostapd::configFile));
        QVERIFY(WiredStations::sendEapolStart(QLatin1String(phone.name)));
        QTRY_COMPARE_WITH_TIMEOUT(HostFixture::output(QStringLiteral("hostapd_cli -p /run/hostapd -i wlan0 list_sta")),
                                  QLatin1String(phone.mac), 5000);

        m_window = std::make_unique<ProgramWindow>();
        QTRY_COMPARE_WITH_TIMEOUT(clients()->rowCount(), 2, 5000);
        QCOMPARE(rowOf(phone.mac), (QStringList{m_phoneIp, "phone-one", "yes"}));
        QCOMPARE(rowOf(laptop.mac), (QStringList{m_laptopIp, "laptop-two", "no"}));
        QCOMPARE(clients()->horizontalHeaderItem(4)->text(), QStringLiteral("Name"));
        QCOMPARE(clients()->horizontalHeaderItem(5)->text(), QStringLiteral("Associated"));
        // Two more refreshes of the same leases.
        QVERIFY(refreshes(2));
        QTRY_VERIFY_WITH_TIMEOUT(helpersEnded(), 15000);
        QCOMPARE(clientLines(), QStringList());
        QCOMPARE(NoticeBus::Bus::notices(), QStringList());
    }

    // Without hostapd's control socket nobody is known to be associated or
    // not: the column is left empty. (The wired hostapd goes before the
    // clients leave: its wired driver listens on the DHCP port too and would
    // take the clients' releases, which are sent to the server's address.)
    void associationUnknownWithoutHostapd()
    {
        QVERIFY(WiredStations::stopHostapd());
        QVERIFY(startPlainHostapd());
        QTRY_COMPARE_WITH_TIMEOUT(rowOf(laptop.mac), (QStringList{m_laptopIp, "laptop-two", ""}), 5000);
        QCOMPARE(rowOf(phone.mac), (QStringList{m_phoneIp, "phone-one", ""}));
        QCOMPARE(clientLines(), QStringList());
        QCOMPARE(NoticeBus::Bus::notices(), QStringList());
    }

    // The phone releases its lease: one leave line, one notice.
    void releaseGivesOneLeave()
    {
        QVERIFY(release(phone));
        QTRY_COMPARE_WITH_TIMEOUT(clients()->rowCount(), 1, 5000);
        QCOMPARE(rowOf(laptop.mac), (QStringList{m_laptopIp, "laptop-two", ""}));
        QTRY_COMPARE_WITH_TIMEOUT(NoticeBus::Bus::notices().size(), 1, 10000);
        // Two more refreshes without the phone announce nothing more.
        QVERIFY(refreshes(2));
        QTRY_VERIFY_WITH_TIMEOUT(helpersEnded(), 15000);
        QCOMPARE(clientLines(),
                 QStringList{"Clients|Client phone-one (02:aa:00:00:00:01, " + m_phoneIp + ") left the network|0"});
        QCOMPARE(NoticeBus::Bus::notices(), QStringList{"4242|Aeriso|aeriso|Client left the network|phone-one\\n"
                                                        "02:aa:00:00:00:01, "
                                                        + m_phoneIp + "|8000"});
    }

    // A new client: one join line, one notice.
    void newClientGivesOneJoin()
    {
        const QString tabletIp = takeLease(tablet, QStringLiteral("tablet-three"));
        QVERIFY2(tabletIp.startsWith(QStringLiteral("192.168.112.")), qPrintable(tabletIp));
        QTRY_COMPARE_WITH_TIMEOUT(rowOf(tablet.mac), (QStringList{tabletIp, "tablet-three", ""}), 5000);
        QCOMPARE(clients()->rowCount(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(NoticeBus::Bus::notices().size(), 2, 10000);
        // Two more refreshes with the tablet announce nothing more.
        QVERIFY(refreshes(2));
        QTRY_VERIFY_WITH_TIMEOUT(helpersEnded(), 15000);
        QCOMPARE(clientLines().mid(1),
                 QStringList{"Clients|Client tablet-three (02:aa:00:00:00:03, " + tabletIp + ") joined the network|0"});
        QCOMPARE(NoticeBus::Bus::notices().mid(1),
                 QStringList{"4242|Aeriso|aeriso|Client joined the network|tablet-three\\n02:aa:00:00:00:03, "
                             + tabletIp + "|8000"});
    }

    // A client that gives no host name: an empty name cell, and "unknown"
    // in the line and the notice.
    void clientWithoutName()
    {
        const QString ip = takeLease(phone, QString());
        QVERIFY2(ip.startsWith(QStringLiteral("192.168.112.")), qPrintable(ip));
        QTRY_COMPARE_WITH_TIMEOUT(rowOf(phone.mac), (QStringList{ip, "", ""}), 5000);
        QCOMPARE(clients()->rowCount(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(NoticeBus::Bus::notices().size(), 3, 10000);
        QCOMPARE(clientLines().mid(2),
                 QStringList{"Clients|Client unknown (02:aa:00:00:00:01, " + ip + ") joined the network|0"});
        QCOMPARE(NoticeBus::Bus::notices().mid(2),
                 QStringList{"4242|Aeriso|aeriso|Client joined the network|unknown\\n02:aa:00:00:00:01, " + ip
                             + "|8000"});
    }

    // A lease file that names many new clients at once (written over by
    // someone else, say): the first 50 joins are logged, the rest counted in
    // one line, and only the first three reach the desktop. A name with the
    // log's field separator is logged with "?" in its place.
    void manyChangesAtOnce()
    {
        QByteArray content = HostFixture::output(QStringLiteral("cat /var/lib/misc/dnsmasq.leases")).toUtf8() + '\n';
        QStringList expected;
        for (int i = 1; i <= 60; ++i) {
            const QString mac = QStringLiteral("02:bb:00:00:00:%1").arg(i, 2, 10, QLatin1Char('0'));
            const QString ip = QStringLiteral("10.9.0.%1").arg(i);
            const QString name = i == 1 ? QStringLiteral("bad|name") : QStringLiteral("*");
            content += QStringLiteral("1797362785 %1 %2 %3 *\n").arg(mac, ip, name).toUtf8();
            if (i <= 50)
                expected.append(QStringLiteral("Clients|Client %1 (%2, %3) joined the network|0")
                                    .arg(i == 1 ? QStringLiteral("bad?name") : QStringLiteral("unknown"), mac, ip));
        }
        expected.append(QStringLiteral("Clients|Further changes to the client list not logged: 10|0"));
        const int linesBefore = int(clientLines().size());
        const int noticesBefore = int(NoticeBus::Bus::notices().size());
        QVERIFY(HostFixture::writeFile(QStringLiteral("/var/lib/misc/dnsmasq.leases"), content));
        QTRY_COMPARE_WITH_TIMEOUT(clients()->rowCount(), 63, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(NoticeBus::Bus::notices().size(), noticesBefore + 3, 10000);
        // Two more refreshes of the same file announce nothing more.
        QVERIFY(refreshes(2));
        QTRY_VERIFY_WITH_TIMEOUT(helpersEnded(), 15000);
        QCOMPARE(clientLines().mid(linesBefore), expected);
        // Three helpers run side by side: their notices come in any order.
        QStringList notices = NoticeBus::Bus::notices().mid(noticesBefore);
        notices.sort();
        QCOMPARE(
            notices,
            (QStringList{"4242|Aeriso|aeriso|Client joined the network|bad?name\\n02:bb:00:00:00:01, 10.9.0.1|8000",
                         "4242|Aeriso|aeriso|Client joined the network|unknown\\n02:bb:00:00:00:02, 10.9.0.2|8000",
                         "4242|Aeriso|aeriso|Client joined the network|unknown\\n02:bb:00:00:00:03, 10.9.0.3|8000"}));
    }

    // Runs the window's sequence behind `button` and closes its progress
    // dialog once the sequence has ended and `atEnd` (called once then) has
    // returned and `ticksAfter` refreshes of the list have come since.
    // `atStart` is called once the dialog is first seen, the sequence
    // running.
    bool runFromTheWindow(const char *button, const std::function<void()> &atStart, const std::function<void()> &atEnd,
                          int ticksAfter)
    {
        QSignalSpy ticks(clientTimer(), &QTimer::timeout);
        qsizetype ticksAtEnd = -1;
        bool seen = false;
        bool timedOut = false;
        QTimer tick;
        connect(&tick, &QTimer::timeout, &tick, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<DialogIndicator *>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                if (!seen) {
                    seen = true;
                    atStart();
                }
                auto *close = dialog->findChild<QPushButton *>(QStringLiteral("ExitDialog"));
                if (!close->isEnabled() || dialog->worker())
                    continue;
                if (ticksAtEnd < 0) {
                    atEnd();
                    ticksAtEnd = ticks.count();
                }
                if (ticks.count() - ticksAtEnd >= ticksAfter)
                    QTest::mouseClick(close, Qt::LeftButton);
            }
        });
        tick.start(20);
        // A way out should the run hang: a failure rather than a hang.
        QTimer::singleShot(90000, &tick, [&timedOut] {
            timedOut = true;
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        auto *start = m_window->findChild<QPushButton *>(QLatin1String(button));
        if (!start || !start->isEnabled())
            return false;
        QTest::mouseClick(start, Qt::LeftButton);
        return !timedOut && ticksAtEnd >= 0;
    }

    // Deactivated from the window: the list is empty once the window shows
    // the access point down, and stays so although the lease file still
    // names the clients; nobody is said to have left.
    void listEmptyOnceDeactivated()
    {
        const int linesBefore = int(clientLines().size());
        const int noticesBefore = int(NoticeBus::Bus::notices().size());
        QVERIFY(clients()->rowCount() > 0);
        QVERIFY(runFromTheWindow(
            "Disactive", [] {}, [] {}, 0));
        QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<QPushButton *>(QStringLiteral("Activate"))->isEnabled(), 10000);
        QCOMPARE(clients()->rowCount(), 0);
        QVERIFY(refreshes(2));
        QCOMPARE(clients()->rowCount(), 0);
        QVERIFY(HostFixture::output(QStringLiteral("cat /var/lib/misc/dnsmasq.leases")).contains(laptop.mac));
        QTRY_VERIFY_WITH_TIMEOUT(helpersEnded(), 15000);
        QCOMPARE(clientLines().mid(linesBefore), QStringList());
        QCOMPARE(NoticeBus::Bus::notices().size(), noticesBefore);
    }

    // Activated from the window. The sixty clients above are gone from the
    // file while the sequence runs (dnsmasq let their leases run out while
    // the access point was down), and a new client takes a lease once it
    // has ended, with the progress dialog still open over several
    // refreshes: its join is logged and noticed, and nobody is said to have
    // left.
    void joinWhileTheProgressDialogIsOpen()
    {
        const QString leases = QStringLiteral("/var/lib/misc/dnsmasq.leases");
        const int linesBefore = int(clientLines().size());
        const int noticesBefore = int(NoticeBus::Bus::notices().size());
        QString watchIp;
        QVERIFY(runFromTheWindow(
            "Activate",
            [&] {
                const QByteArray kept =
                    HostFixture::output(QStringLiteral("grep -v ' 10\\.9\\.0\\.' ") + leases).toUtf8() + '\n';
                QVERIFY(HostFixture::writeFile(leases, kept));
            },
            [&] { watchIp = takeLease(watch, QStringLiteral("watch-four")); }, 3));
        QVERIFY2(watchIp.startsWith(QStringLiteral("192.168.112.")), qPrintable(watchIp));
        QTRY_VERIFY_WITH_TIMEOUT(!rowOf(watch.mac).isEmpty(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(NoticeBus::Bus::notices().size(), noticesBefore + 1, 10000);
        QVERIFY(refreshes(2));
        QTRY_VERIFY_WITH_TIMEOUT(helpersEnded(), 15000);
        QCOMPARE(clientLines().mid(linesBefore),
                 QStringList{"Clients|Client watch-four (02:aa:00:00:00:04, " + watchIp + ") joined the network|0"});
        QCOMPARE(NoticeBus::Bus::notices().mid(noticesBefore),
                 QStringList{"4242|Aeriso|aeriso|Client joined the network|watch-four\\n02:aa:00:00:00:04, " + watchIp
                             + "|8000"});
    }
};

QTEST_MAIN(TestClientNotices)
#include "tst_clientnotices.moc"
