#include "support/HostFixture.h"
#include "support/SandboxRecord.h"
#include "support/SequenceFixture.h"

#include "gui/DialogIndicator.h"
#include "gui/MainWindow.h"
#include "gui/OptionsWindow.h"
#include "settings/Settings.h"
#include "support/ProgramWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

using namespace SequenceFixture;

namespace {

// The day's log, found by its folder name "yyyy.MM.d" (day without a leading
// zero) under the program's log root.
QStringList logLines()
{
    QFile file(QStringLiteral("/root/.Aeriso/logs/") + QDate::currentDate().toString(QStringLiteral("yyyy.MM.d"))
               + QStringLiteral("/log.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// "sender|message|type" of the lines from `from` on; a time field that is not
// a recent Unix time in seconds shows as such.
QStringList logLinesWithoutTime(int from)
{
    QStringList lines;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QStringList all = logLines();
    for (int i = from; i < all.size(); ++i) {
        QStringList fields = all.at(i).split(QLatin1Char('|'));
        bool number = false;
        const qint64 time = fields.size() == 4 ? fields.at(1).toLongLong(&number) : 0;
        if (!number || time > now || now - time > 300) {
            lines.append(QStringLiteral("bad line: ") + all.at(i));
            continue;
        }
        fields.removeAt(1);
        lines.append(fields.join(QLatin1Char('|')));
    }
    return lines;
}

const QString clientNs = QString::fromLocal8Bit(qgetenv("AERISO_SANDBOX_CLIENT_NS"));
const QString uplinkNs = QString::fromLocal8Bit(qgetenv("AERISO_SANDBOX_UPLINK_NS"));
const QString work = QStringLiteral("/tmp/aeriso-wholeroad");

const QString upLabel = QStringLiteral("<h3><font color=\"green\">Активировано</font></h3>");
const QString downLabel = QStringLiteral("<h3><font color=\"red\">Отключена</font></h3>");
const QString natRule = QStringLiteral("-A POSTROUTING -o eth0 -m comment --comment aeriso -j MASQUERADE");
// The status check's line with the interface down, no daemon and forwarding off.
const QString allDown = QStringLiteral("Programm|AP offline because network interface is down and DNSMASQ offline and "
                                       "Hostapd offline and IP Forward disabled.|0");

// Where systemd runs (the sandbox's systemd mode), hostapd's unit comes
// masked, as the package leaves it: activation unmasks it for the run and
// deactivation masks it again, each with a line in the log.
const bool systemd = systemdMode();

QStringList activationLog()
{
    QStringList lines = {
        QStringLiteral("Activate system|Preparation of the device has successfully completed|1"),
        QStringLiteral("Activate system|Address setting is completed|1"),
        QStringLiteral("Activate system|The device is ready for use|1"),
        QStringLiteral("Activate system|IP Forward is successfully activated|1"),
        QStringLiteral("Activate system|NAT is successfully activated|1"),
        QStringLiteral("Activate system|DNSMASQ successfully launched|1"),
    };
    if (systemd)
        lines.append(QStringLiteral("Activate system|hostapd.service was masked and has been unmasked for the access "
                                    "point; it is masked again when the access point is deactivated or the program "
                                    "is closed.|0"));
    return lines
         + QStringList{QStringLiteral("Activate system|Hostapd successfully launched|1"),
                       QStringLiteral("Activate system|Activation sequence is completed|0"),
                       QStringLiteral("Programm|AP online|0")};
}

// What one press of Activate or Disactive showed, seen from the GUI thread
// every 10 ms while the program's progress dialog was open.
struct DialogRun {
    int dialogs = 0;             // progress dialogs that opened
    bool parentless = true;      // every one of them without a parent
    bool buttonsDisabled = true; // both main buttons, whenever one was open
    bool refusedToClose = false; // Escape and the close control while the worker ran
    QString title;               // when the close button was pressed
    QString step;
    int percent = -1;
    bool buttonsDisabledAtEnd = false; // right when the end was reported
    qint64 endMs = -1;                 // press -> the dialog reported the end
    qint64 longestGapMs = 0;           // longest wait between two 10 ms ticks
    bool timedOut = false;
    QElapsedTimer clock; // started at the press
};

QPushButton *button(QWidget &window, const char *name)
{
    return window.findChild<QPushButton *>(QString::fromLatin1(name));
}

// Presses `pressed` on the main window and answers the progress dialog as a
// user would: tries to close it while its worker runs, then presses its close
// button once it is enabled and the worker is gone (so that every line the
// worker sent has been handed on). Returns when the press's handler returns.
DialogRun pressThroughDialog(MainWindow &window, QPushButton *pressed, int timeoutMs = 90000)
{
    DialogRun run;
    QPointer<DialogIndicator> current;
    qint64 lastTick = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
        const qint64 now = run.clock.elapsed();
        run.longestGapMs = qMax(run.longestGapMs, now - lastTick);
        lastTick = now;
        if (!current) {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<DialogIndicator *>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                current = dialog;
                ++run.dialogs;
                run.parentless = run.parentless && dialog->parent() == nullptr;
                QObject::connect(dialog, &DialogIndicator::to_Mainwindow, &tick, [&] {
                    run.endMs = run.clock.elapsed();
                    run.buttonsDisabledAtEnd =
                        !button(window, "Activate")->isEnabled() && !button(window, "Disactive")->isEnabled();
                });
                if (dialog->isWorking()) {
                    QTest::keyClick(dialog, Qt::Key_Escape);
                    dialog->close();
                    run.refusedToClose = dialog->isVisible();
                }
                break;
            }
            if (!current)
                return;
        }
        run.buttonsDisabled = run.buttonsDisabled && !button(window, "Activate")->isEnabled()
                           && !button(window, "Disactive")->isEnabled();
        if (now > timeoutMs) {
            run.timedOut = true;
            current->done(0); // ends the dialog's loop: a failure rather than a hang
            return;
        }
        QPushButton *close = button(*current, "ExitDialog");
        if (close->isEnabled() && !current->worker()) {
            run.title = current->windowTitle();
            run.step = current->findChild<QLabel *>(QStringLiteral("Log"))->text();
            run.percent = current->findChild<QProgressBar *>(QStringLiteral("ProgressDo"))->value();
            QTest::mouseClick(close, Qt::LeftButton);
        }
    });
    tick.start();
    run.clock.start();
    QTest::mouseClick(pressed, Qt::LeftButton);
    tick.stop();
    return run;
}

} // namespace

// A user's whole road through the real main window in the sandbox: the first
// start writes both daemons' files, the options window names the driver,
// Activate brings up the real interface, forwarding, NAT rule, dnsmasq and
// hostapd through their service scripts; a DHCP client in its own namespace
// takes a lease and sends traffic through the access point and its NAT; then
// Disactive takes it all down, and a second activation adds no second rule.
// The functions run in order and share the window.
class TestWholeRoad : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> m_window;
    QString m_clientIp;

    QPushButton *activate() { return button(*m_window, "Activate"); }
    QPushButton *disactive() { return button(*m_window, "Disactive"); }
    QLabel *stateLabel() { return m_window->findChild<QLabel *>(QStringLiteral("identificator")); }
    QTableWidget *table(const char *name) { return m_window->findChild<QTableWidget *>(QString::fromLatin1(name)); }

    // After a run's end: both buttons stay disabled until the status check a
    // second later enables the one that fits.
    void expectStateAfterEnd(const DialogRun &run, bool up)
    {
        QVERIFY(run.buttonsDisabledAtEnd);
        QPushButton *enabled = up ? disactive() : activate();
        QTRY_VERIFY_WITH_TIMEOUT(enabled->isEnabled(), 10000);
        const qint64 shownAfter = run.clock.elapsed() - run.endMs;
        QVERIFY2(shownAfter >= 900, qPrintable(QStringLiteral("state shown %1 ms after the end").arg(shownAfter)));
        QCOMPARE((up ? activate() : disactive())->isEnabled(), false);
        QCOMPARE(stateLabel()->text(), up ? upLabel : downLabel);
        auto *icon = m_window->findChild<QLabel *>(QStringLiteral("StatusIcon"));
        QVERIFY(!icon->pixmap().isNull());
    }

    static void expectDialog(const DialogRun &run, const QString &step, int percent = 100)
    {
        QVERIFY(!run.timedOut);
        QCOMPARE(run.dialogs, 1);
        QVERIFY(run.parentless);
        QVERIFY(run.buttonsDisabled);
        QVERIFY(run.refusedToClose);
        QCOMPARE(run.title, QStringLiteral("Working..."));
        QCOMPARE(run.step, step);
        QCOMPARE(run.percent, percent);
        // The pauses of the sequences ran on the worker: the GUI thread never
        // waited anywhere near the shortest of them, one second.
        qInfo("longest wait of the GUI thread's 10 ms timer during the run: %lld ms", run.longestGapMs);
        QVERIFY2(run.longestGapMs < 900, qPrintable(QStringLiteral("%1 ms").arg(run.longestGapMs)));
        // Once closed, the dialog is gone.
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<DialogIndicator *>(widget));
    }

    // Presses Activate and checks a successful run end to end.
    void activateThroughTheWindow()
    {
        const int mark = int(logLines().size());
        QVERIFY(activate()->isEnabled());
        const DialogRun run = pressThroughDialog(*m_window, activate());
        expectDialog(run, QStringLiteral("AP successfully activated"));
        if (QTest::currentTestFailed())
            return;
        expectStateAfterEnd(run, true);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(logLinesWithoutTime(mark), activationLog());
        QVERIFY(daemonRuns(QStringLiteral("dnsmasq")));
        QVERIFY(daemonRuns(QStringLiteral("hostapd")));
        QCOMPARE(forwarding(), QStringLiteral("1"));
        QCOMPARE(wlan0Addresses(), QStringLiteral("192.168.112.1/24"));
        QVERIFY(wlan0Up());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QVERIFY(!clientNs.isEmpty() && !uplinkNs.isEmpty());
        // No desktop theme here: the program's own pictures.
        QIcon::setThemeSearchPaths({});
        QIcon::setThemeName(QStringLiteral("no-such-theme"));
        QVERIFY(saveRealScripts());
        QVERIFY(reset());
        QVERIFY(HostFixture::sh(QStringLiteral("rm -rf %1 && mkdir -p %1 && rm -f /var/lib/misc/dnsmasq.leases "
                                               "/etc/hostapd/hostapd.conf /etc/dnsmasq.conf")
                                    .arg(work)));
        QDir(Settings::programFolder).removeRecursively();
        // The client's side: no IPv6 chatter, its link up, no address yet.
        QVERIFY(HostFixture::sh(QStringLiteral("sysctl -qw net.ipv6.conf.wlan0.disable_ipv6=1 && "
                                               "ip netns exec %1 sysctl -qw net.ipv6.conf.wlan0c.disable_ipv6=1 && "
                                               "ip -n %1 addr flush dev wlan0c && ip -n %1 link set wlan0c up")
                                    .arg(clientNs)));
    }

    void cleanupTestCase()
    {
        m_window.reset();
        reset();
        HostFixture::sh(QStringLiteral("ip -n %1 addr flush dev wlan0c").arg(clientNs));
    }

    // The very first start writes both daemons' files from the default
    // templates before the window's status check.
    void firstStartWritesBothFiles()
    {
        QVERIFY(!QFile::exists(QStringLiteral("/etc/hostapd/hostapd.conf")));
        QVERIFY(!QFile::exists(QStringLiteral("/etc/dnsmasq.conf")));
        m_window = std::make_unique<ProgramWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

        const QString hostapd = HostFixture::output(QStringLiteral("cat /etc/hostapd/hostapd.conf"));
        const QString password = SettingsStore().string(Settings::Key::Password, QString());
        QVERIFY(password.size() >= 8 && password.size() <= 16);
        QVERIFY2(hostapd.contains(QStringLiteral("\ninterface=wlan0\n")), qPrintable(hostapd));
        QVERIFY(hostapd.contains(QStringLiteral("\ndriver=nl80211\n")));
        QVERIFY(hostapd.contains(QStringLiteral("\nwpa_passphrase=") + password));
        const QString dnsmasq = HostFixture::output(QStringLiteral("cat /etc/dnsmasq.conf"));
        QVERIFY2(dnsmasq.contains(QStringLiteral("\ninterface=wlan0\n")), qPrintable(dnsmasq));
        QVERIFY(dnsmasq.contains(QStringLiteral("\ndhcp-range=192.168.112.2,")));

        const QStringList lines = logLinesWithoutTime(0);
        const int created = int(lines.indexOf(QStringLiteral("Options|Configs created succesfully.|1")));
        const int ready = int(lines.indexOf(QStringLiteral("Aeriso|Programm loaded and ready|0")));
        QVERIFY2(created >= 0 && ready > created, qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(lines.last(), allDown);
        QCOMPARE(stateLabel()->text(), downLabel);
        QVERIFY(activate()->isEnabled());
        QVERIFY(!disactive()->isEnabled());
    }

    // Settings, access point tab: the driver "none" from the list, saved
    // through the window's menu; the file is written again with it. (With no
    // radio here, hostapd's "none" driver runs on the generated file as it
    // stands; its "wired" driver would want the DHCP port the generated
    // dnsmasq file leaves to dnsmasq.)
    void driverChosenInTheOptions()
    {
        const int mark = int(logLines().size());
        bool saved = false;
        bool answered = false;
        bool timedOut = false;
        QTimer tick;
        connect(&tick, &QTimer::timeout, &tick, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                answered = true;
                box->button(QMessageBox::Ok)->click();
                return;
            }
            auto *options = qobject_cast<OptionsWindow *>(QApplication::activeModalWidget());
            if (!options)
                return;
            if (saved) {
                // Closed once the save's message box has been answered.
                if (answered)
                    options->close();
                return;
            }
            auto *driver = options->findChild<QComboBox *>(QStringLiteral("driver"));
            const int none = driver->findText(QStringLiteral("none"));
            QVERIFY(none >= 0);
            driver->setCurrentIndex(none);
            saved = true;
            // Pressed from the event loop, not from this handler: the save's
            // message box runs a loop of its own until it is answered, and
            // this timer does not fire again while its handler runs.
            QPushButton *save = options->findChild<QPushButton *>(QStringLiteral("APSave"));
            QTimer::singleShot(0, save, [save] { QTest::mouseClick(save, Qt::LeftButton); });
        });
        tick.start(20);
        // A way out should a window never close: a failure rather than a hang.
        QTimer::singleShot(30000, &tick, [&timedOut] {
            timedOut = true;
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        auto *settings = m_window->findChild<QAction *>(QStringLiteral("OptW"));
        QVERIFY(settings);
        settings->trigger();
        tick.stop();
        QVERIFY(!timedOut);
        QVERIFY(saved);
        QVERIFY(answered);
        QCOMPARE(SettingsStore().string(Settings::Key::Drive, QString()), QStringLiteral("none"));
        const QString hostapd = HostFixture::output(QStringLiteral("cat /etc/hostapd/hostapd.conf"));
        QVERIFY2(hostapd.contains(QStringLiteral("\ndriver=none\n")), qPrintable(hostapd));
        QVERIFY(hostapd.contains(QStringLiteral("\nwpa_passphrase=")
                                 + SettingsStore().string(Settings::Key::Password, QString())));
        QCOMPARE(logLinesWithoutTime(mark),
                 QStringList{QStringLiteral("Options|Hostapd config succesfully update.|1")});
    }

    void activation()
    {
        activateThroughTheWindow();
        if (QTest::currentTestFailed())
            return;
        const QString rules = HostFixture::output(QStringLiteral("iptables -t nat -S"));
        QVERIFY2(rules.split(QLatin1Char('\n')).contains(natRule), qPrintable(rules));
        QCOMPARE(natRules(), QStringList{natRule});
    }

    // The real DHCP client in the client namespace takes a lease from the
    // real dnsmasq; the client list shows its address and hardware address.
    void clientTakesALease()
    {
        QVERIFY(HostFixture::writeFile(work + QStringLiteral("/lease.sh"),
                                       "#!/bin/sh\n"
                                       "[ \"$1\" = bound ] || exit 0\n"
                                       "ip addr add \"$ip/$mask\" dev \"$interface\"\n"
                                       "ip route add default via \"$router\" dev \"$interface\"\n"
                                       "echo \"$ip\" > \"$(dirname \"$0\")/ip\"\n"));
        QVERIFY(QFile::setPermissions(work + QStringLiteral("/lease.sh"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(HostFixture::sh(QStringLiteral("ip netns exec %1 busybox udhcpc -i wlan0c -n -q -t 10 -s %2/lease.sh")
                                    .arg(clientNs, work)));
        m_clientIp = HostFixture::output(QStringLiteral("cat %1/ip").arg(work));
        QVERIFY2(m_clientIp.startsWith(QStringLiteral("192.168.112.")), qPrintable(m_clientIp));
        QCOMPARE(HostFixture::output(
                     QStringLiteral("ip -n %1 -4 -o addr show dev wlan0c | awk '{print $4}'").arg(clientNs)),
                 m_clientIp + QStringLiteral("/24"));
        const QString mac =
            HostFixture::output(QStringLiteral("ip netns exec %1 cat /sys/class/net/wlan0c/address").arg(clientNs));
        QVERIFY(!mac.isEmpty());

        // The list is rebuilt every five seconds.
        QTableWidget *clients = table("Clients");
        QTRY_COMPARE_WITH_TIMEOUT(clients->rowCount(), 1, 15000);
        QCOMPARE(clients->item(0, 0)->text(), m_clientIp);
        QCOMPARE(clients->item(0, 2)->text(), mac);
        QVERIFY(!clients->item(0, 1)->text().isEmpty());
        QVERIFY(!clients->item(0, 3)->text().isEmpty());
    }

    // 3,000,000 bytes from the client over TCP to the uplink's far side: they
    // arrive there whole, through forwarding and the masquerading rule (the
    // far side has no route back to the clients' network), and the traffic
    // table's received total grows to about 3 MB.
    void clientTrafficShows()
    {
        QVERIFY(!m_clientIp.isEmpty());
        // Each traffic tick puts new items into the table: looked up afresh.
        QTableWidget *traffic = table("TrafficTable");
        const auto received = [traffic] {
            const QTableWidgetItem *item = traffic->item(0, 0);
            return item ? item->text() : QString();
        };
        const QString before = received();
        QVERIFY(!before.isEmpty());
        QVERIFY2(!before.endsWith(QLatin1String(" MB")), qPrintable(before));
        QCOMPARE(HostFixture::output(QStringLiteral("ip -n %1 route show 192.168.112.0/24").arg(uplinkNs)), QString());

        QVERIFY(HostFixture::sh(
            QStringLiteral(
                "(ip netns exec %1 busybox nc -l -p 5555 < <(sleep 60) | wc -c > %3/got.part && mv %3/got.part %3/got) &\n"
                "for i in $(seq 100); do\n"
                "  ip netns exec %1 grep -q ':15B3 ' /proc/net/tcp /proc/net/tcp6 && break; sleep 0.05\n"
                "done\n"
                "head -c 3000000 /dev/zero | ip netns exec %2 busybox nc 198.18.0.2 5555\n"
                "for i in $(seq 200); do [ -f %3/got ] && break; sleep 0.05; done\n")
                .arg(uplinkNs, clientNs, work)));
        QCOMPARE(HostFixture::output(QStringLiteral("cat %1/got").arg(work)), QStringLiteral("3000000"));
        // The rule's packet counter, as the kernel keeps it.
        const QString counted = HostFixture::output(
            QStringLiteral("iptables -t nat -L POSTROUTING -v -x -n | awk '$3 == \"MASQUERADE\" {print $1}'"));
        QVERIFY2(counted.toLongLong() >= 1, qPrintable(counted));

        const QRegularExpression megabytes(QStringLiteral("^(\\d+(?:\\.\\d+)?) MB$"));
        QTRY_VERIFY_WITH_TIMEOUT(megabytes.match(received()).captured(1).toDouble() >= 2.8, 10000);
        const QString shown = received();
        QVERIFY2(megabytes.match(shown).captured(1).toDouble() < 4.5, qPrintable(shown));
    }

    // Disactive takes the access point down: both daemons end, forwarding
    // reads 0 as before, the window shows the down state, and the NAT rule
    // and wlan0's address that activation added come off again.
    // Another device stored while the access point is up: the window goes
    // on showing the one it runs on, and Disactive takes that one down.
    void deactivation()
    {
        SettingsStore().setValue(Settings::Key::Iface, QStringLiteral("wlan9"));
        const auto storedAgain =
            qScopeGuard([] { SettingsStore().setValue(Settings::Key::Iface, QStringLiteral("wlan0")); });
        QVERIFY(WindowReadings::call(*m_window, "checkStatus"));
        QCOMPARE(stateLabel()->text(), upLabel);
        const int mark = int(logLines().size());
        QVERIFY(disactive()->isEnabled());
        const DialogRun run = pressThroughDialog(*m_window, disactive());
        expectDialog(run, QStringLiteral("AP successfully deactivated"));
        if (QTest::currentTestFailed())
            return;
        expectStateAfterEnd(run, false);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!daemonRuns(QStringLiteral("dnsmasq")));
        QVERIFY(!daemonRuns(QStringLiteral("hostapd")));
        QCOMPARE(HostFixture::output(QStringLiteral("pgrep '^(dnsmasq|hostapd)$' || true")), QString());
        QCOMPARE(forwarding(), QStringLiteral("0"));
        QVERIFY(!wlan0Up());
        QCOMPARE(natRules(), QStringList());
        QCOMPARE(wlan0Addresses(), QString());
        const QStringList lines = logLinesWithoutTime(mark);
        QStringList expected = {
            QStringLiteral("Disactivate system|The device is successfully disabled|1"),
            QStringLiteral("Disactivate system|DNSMASQ is disabled successfully|1"),
            QStringLiteral("Disactivate system|Hostapd is disabled successfully|1"),
        };
        if (systemd)
            expected.append(QStringLiteral("Disactivate system|hostapd.service has been masked again, as it was "
                                           "before the access point was activated.|0"));
        expected += QStringList{
            QStringLiteral("Disactivate system|The firewall rule \"POSTROUTING -o eth0 -m comment --comment aeriso -j "
                           "MASQUERADE\" added for the access point has been removed.|0"),
            QStringLiteral("Disactivate system|The address 192.168.112.1/24 set on wlan0 for the access point has been "
                           "removed.|0"),
            QStringLiteral("Disactivate system|IP Forward successfully disabled|1"),
            QStringLiteral("Disactivate system|Shutdown sequence is completed|0"),
        };
        QCOMPARE(lines, expected + QStringList{allDown});
        // The host as it was: hostapd's unit masked again, nothing left to undo.
        QCOMPARE(unitMasked(QStringLiteral("hostapd.service")), systemd);
        QVERIFY(!QFile::exists(QStringLiteral("/run/aeriso/undo")));
    }

    // Activating again puts the masquerading rule back, once.
    void secondActivationAddsTheRuleOnce()
    {
        activateThroughTheWindow();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(natRules(), QStringList{natRule});
    }

    // A run that fails leaves no button disabled for good: deactivation ends
    // well, and an activation whose interface never comes up stops at the
    // device check with its error on the dialog; the status check then
    // enables Activate again.
    void failedActivationEnablesActivateAgain()
    {
        const DialogRun off = pressThroughDialog(*m_window, disactive());
        expectDialog(off, QStringLiteral("AP successfully deactivated"));
        if (QTest::currentTestFailed())
            return;
        expectStateAfterEnd(off, false);
        if (QTest::currentTestFailed())
            return;

        // An ifconfig that does nothing: wlan0 never comes up.
        QVERIFY(installIdleIfconfig());
        const QByteArray path = qgetenv("PATH");
        const auto restorePath = qScopeGuard([path] { qputenv("PATH", path); });
        qputenv("PATH", (records + QStringLiteral("/bin:")).toUtf8() + path);
        const int mark = int(logLines().size());
        const DialogRun run = pressThroughDialog(*m_window, activate());
        expectDialog(run, QStringLiteral("The device is not ready for use!"), 20);
        if (QTest::currentTestFailed())
            return;
        expectStateAfterEnd(run, false);
        if (QTest::currentTestFailed())
            return;
        const QStringList expected = {
            QStringLiteral("Activate system|Preparation of the device has successfully completed|1"),
            QStringLiteral("Activate system|Address setting is completed|1"),
            QStringLiteral("Activate system|The device is not ready for use!|2"),
            // What the run changed is put back before its closing line (the
            // ifconfig that did nothing set no address, so none is claimed
            // as removed).
            QStringLiteral("Activate system|The activation failed: what it had changed on the host has been put "
                           "back.|0"),
            QStringLiteral("Activate system|Activation sequence is completed|0"),
            allDown,
        };
        QCOMPARE(logLinesWithoutTime(mark), expected);
        QCOMPARE(forwarding(), QStringLiteral("0"));
        QVERIFY(!daemonRuns(QStringLiteral("dnsmasq")));
        QVERIFY(!daemonRuns(QStringLiteral("hostapd")));
    }
};

QTEST_MAIN(TestWholeRoad)
#include "tst_wholeroad.moc"
