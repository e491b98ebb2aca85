// The host before activation and after deactivation, with the real tools,
// daemons and firewall of the sandbox: a problem found before activation
// stops the run with nothing changed; a run that came up is taken down to
// exactly what was there before (rules that were there stay, forwarding that
// was on stays on, wlan0's earlier address comes back), also when the program
// was killed while the access point was up. Sandboxed: it changes /etc, /run,
// the firewall, the forwarding switch and the interfaces.

#include "support/HostFixture.h"
#include "support/SandboxRecord.h"
#include "support/SequenceFixture.h"
#include "support/SequenceRun.h"
#include "support/TestLog.h"

#include "apcontrol/AccessPoint.h"
#include "apcontrol/ActivateAP.h"
#include "apcontrol/DisActiveAP.h"
#include "gui/MainWindow.h"
#include "settings/Settings.h"
#include "support/ProgramWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <memory>

#include <signal.h>
#include <unistd.h>

using namespace SequenceFixture;
using SequenceExpect::logOnly;
using SequenceExpect::step;

namespace {

const QString activate = QStringLiteral("Activate system");
const QString deactivate = QStringLiteral("Disactivate system");
const QString clientNs = QString::fromLocal8Bit(qgetenv("AERISO_SANDBOX_CLIENT_NS"));
const QString uplinkNs = QString::fromLocal8Bit(qgetenv("AERISO_SANDBOX_UPLINK_NS"));
const QString work = QStringLiteral("/tmp/aeriso-cleanhost");

// The argument by which this test starts itself as the program that gets
// killed while the access point is up.
constexpr char activateThenWaitArgument[] = "--activate-then-wait";

// The address wlan0 has before activation in some cases, as `ip addr add`
// takes it.
const QString earlierAddress = QStringLiteral("10.9.9.1/24 brd 10.9.9.255");

const QString activationClosed = logOnly(activate, 0, QStringLiteral("Activation sequence is completed"));
const QString deactivationClosed = logOnly(deactivate, 0, QStringLiteral("Shutdown sequence is completed"));

const QString hostapdUnmasked =
    logOnly(activate, 0,
            QStringLiteral("hostapd.service was masked and has been unmasked for the access point; it is "
                           "masked again when the access point is deactivated or the program is closed."));
const QString hostapdMaskedAgain =
    logOnly(deactivate, 0,
            QStringLiteral("hostapd.service has been masked again, as it was before the access point was "
                           "activated."));

const QString upLabel = QStringLiteral("<h3><font color=\"green\">Активировано</font></h3>");

// How the host looks before activation.
struct HostBefore {
    QString forwarding;   // "0" or "1"
    bool address = false; // wlan0 has earlierAddress
    bool up = false;      // wlan0 is up
    bool drop = false;    // FORWARD's policy is DROP
};

// Puts the host into `before`'s state, on a firewall that is in use already:
// a rule in filter INPUT and one in nat PREROUTING that the access point
// has nothing to do with.
bool prepareHost(const HostBefore &before)
{
    QString script = QStringLiteral("set -e\n"
                                    "iptables -A INPUT -p tcp --dport 9 -j DROP\n"
                                    "iptables -t nat -A PREROUTING -p tcp --dport 8080 -j REDIRECT --to-ports 80\n"
                                    "iptables -P FORWARD %1\n"
                                    "sysctl -qw net.ipv4.ip_forward=%2\n")
                         .arg(before.drop ? QStringLiteral("DROP") : QStringLiteral("ACCEPT"), before.forwarding);
    if (before.address)
        script += QStringLiteral("ip addr add %1 dev wlan0\n").arg(earlierAddress);
    if (before.up)
        script += QStringLiteral("ip link set wlan0 up\n");
    return HostFixture::sh(script);
}

QString firewall()
{
    return HostFixture::output(QStringLiteral("iptables-save | grep -v '^#'"));
}

// hostNetworkState() without the firewall: the forwarding switch and wlan0.
QString forwardingAndInterface()
{
    return HostFixture::output(
        QStringLiteral("sysctl net.ipv4.ip_forward; ip addr show wlan0 | sed -e 's/^[0-9]*: //' -e '/valid_lft/d'"));
}

QStringList lines(const QString &text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The undo record while the access point is up, as activation writes it on
// a host as `before` describes, in the order of the changes.
// On a firewall not in use yet, the nat table comes into being with the NAT
// rule and is on the record before it.
QString recordWhileUp(const HostBefore &before, bool firewallInUse = true)
{
    QStringList record = {
        before.address ? QStringLiteral("address wlan0 192.168.112.1/24 10.9.9.1/24%20brd%2010.9.9.255")
                       : QStringLiteral("address wlan0 192.168.112.1/24"),
        QStringLiteral("forwarding ") + before.forwarding,
    };
    if (!firewallInUse)
        record.append(QStringLiteral("table nat"));
    record.append(QStringLiteral("rule nat POSTROUTING -o eth0 -m comment --comment aeriso -j MASQUERADE"));
    if (before.drop)
        record += QStringList{
            QStringLiteral("rule filter FORWARD -o wlan0 -d 192.168.112.0/24 -m conntrack --ctstate "
                           "RELATED,ESTABLISHED -m comment --comment aeriso -j ACCEPT"),
            QStringLiteral("rule filter FORWARD -i wlan0 -s 192.168.112.0/24 -m comment --comment aeriso -j ACCEPT"),
        };
    // hostapd's unit comes masked where systemd runs, as the package leaves it.
    if (systemdMode())
        record.append(QStringLiteral("unmasked hostapd.service"));
    return record.join(QLatin1Char('\n'));
}

// A successful activation's reports on a host as `before` describes.
QStringList activationSucceeded(const HostBefore &before)
{
    QStringList events;
    if (before.drop)
        events += step(activate, 0,
                       QStringLiteral("The firewall drops forwarded traffic (the FORWARD chain's policy is DROP, as "
                                      "Docker leaves it). Activation adds rules that let the clients of wlan0 "
                                      "through, and deactivation removes them again."));
    events += step(activate, 1, QStringLiteral("Preparation of the device has successfully completed"), 10)
            + step(activate, 1, QStringLiteral("Address setting is completed"), 20)
            + step(activate, 1, QStringLiteral("The device is ready for use"), 30)
            + step(activate, 1, QStringLiteral("IP Forward is successfully activated"), 45);
    if (before.drop)
        events += logOnly(activate, 0,
                          QStringLiteral("The firewall drops forwarded traffic: rules that let the clients of wlan0 "
                                         "(192.168.112.0/24) through have been added; deactivation removes them."));
    events += step(activate, 1, QStringLiteral("NAT is successfully activated"), 65)
            + step(activate, 1, QStringLiteral("DNSMASQ successfully launched"), 80);
    if (systemdMode())
        events += hostapdUnmasked;
    return events + step(activate, 1, QStringLiteral("Hostapd successfully launched"), 95)
         + QStringList{QStringLiteral("percent 100"), QStringLiteral("step AP successfully activated"),
                       QStringLiteral("end"), activationClosed};
}

// What a deactivation logs as it takes back the record of recordWhileUp,
// latest change first.
QStringList undoneLines(const QString &sender, const HostBefore &before)
{
    QStringList undone;
    if (before.drop)
        undone += QStringList{
            QStringLiteral("The firewall rule \"FORWARD -i wlan0 -s 192.168.112.0/24 -m comment --comment aeriso -j "
                           "ACCEPT\" added for the access point has been removed."),
            QStringLiteral("The firewall rule \"FORWARD -o wlan0 -d 192.168.112.0/24 -m conntrack --ctstate "
                           "RELATED,ESTABLISHED -m comment --comment aeriso -j ACCEPT\" added for the access point "
                           "has been removed."),
        };
    undone += QStringLiteral("The firewall rule \"POSTROUTING -o eth0 -m comment --comment aeriso -j MASQUERADE\" "
                             "added for the access point has been removed.");
    undone += before.address ? QStringLiteral("The address 192.168.112.1/24 set on wlan0 for the access point has "
                                              "been removed; wlan0 has its earlier address 10.9.9.1/24 again.")
                             : QStringLiteral("The address 192.168.112.1/24 set on wlan0 for the access point has "
                                              "been removed.");
    QStringList events;
    for (const QString &line : std::as_const(undone))
        events.append(logOnly(sender, 0, line));
    return events;
}

// A successful deactivation's reports after an activation on a host as
// `before` describes.
QStringList deactivationSucceeded(const HostBefore &before)
{
    QStringList events = step(deactivate, 1, QStringLiteral("The device is successfully disabled"), 25)
                       + step(deactivate, 1, QStringLiteral("DNSMASQ is disabled successfully"), 50)
                       + step(deactivate, 1, QStringLiteral("Hostapd is disabled successfully"), 75);
    if (systemdMode())
        events += hostapdMaskedAgain;
    events += undoneLines(deactivate, before);
    events += before.forwarding == QLatin1String("1")
                ? step(deactivate, 1,
                       QStringLiteral("IP forwarding stays on, as it was before the access point was activated"), 95)
                : step(deactivate, 1, QStringLiteral("IP Forward successfully disabled"), 95);
    return events
         + QStringList{QStringLiteral("percent 100"), QStringLiteral("step AP successfully deactivated"),
                       QStringLiteral("end"), deactivationClosed};
}

// Holds UDP `port` on 0.0.0.0 with a real process of its own (perl) until
// destroyed.
class PortHolder
{
public:
    bool start(int port)
    {
        m_process.start(QStringLiteral("perl"),
                        {QStringLiteral("-MIO::Socket::INET"), QStringLiteral("-e"),
                         QStringLiteral("my $s = IO::Socket::INET->new(LocalAddr => '0.0.0.0', LocalPort => %1, "
                                        "Proto => 'udp') or die \"$!\"; $| = 1; print \"ready\\n\"; sleep 120")
                             .arg(port)});
        return m_process.waitForStarted(10000) && m_process.waitForReadyRead(10000)
            && m_process.readAllStandardOutput().startsWith("ready");
    }
    qint64 pid() const { return m_process.processId(); }
    ~PortHolder()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

// A PATH as `path` but without hostapd: each of its folders that holds an
// executable hostapd is replaced by `folder`, filled with links to
// everything else those folders hold. Empty when that fails.
QByteArray pathWithoutHostapd(const QByteArray &path, const QString &folder)
{
    if (!QDir(folder).removeRecursively() || !QDir().mkpath(folder))
        return {};
    QStringList entries;
    for (const QString &entry : QString::fromLocal8Bit(path).split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QDir dir(entry);
        if (!QFileInfo(dir.filePath(QStringLiteral("hostapd"))).isExecutable()) {
            entries.append(entry);
            continue;
        }
        for (const QString &name : dir.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            const QString link = folder + QLatin1Char('/') + name;
            if (name != QLatin1String("hostapd") && !QFileInfo(link).isSymLink()
                && !QFile::link(dir.filePath(name), link))
                return {};
        }
        if (!entries.contains(folder))
            entries.append(folder);
    }
    return entries.join(QLatin1Char(':')).toLocal8Bit();
}

// The part this test plays as the program that is killed: runs an
// activation to its end, says "up" (or "down") on its standard output and,
// once up, waits to be killed.
int activateThenWait(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    std::atomic<bool> up(false);
    auto *worker = new ActivateAP(nullptr, testTiming());
    // Run on this thread, which runs no event loop: its signals come
    // straight.
    QObject::connect(worker, &ActivateAP::send_step, [&up](const QString &text) {
        if (text == QLatin1String("AP successfully activated"))
            up = true;
    });
    QObject::connect(worker, &ActivateAP::toLog,
                     [](const QString &line) { std::fprintf(stderr, "child: %s\n", qPrintable(line)); });
    worker->run();
    delete worker;
    std::printf(up ? "up\n" : "down\n");
    std::fflush(stdout);
    if (!up)
        return 1;
    for (;;)
        ::pause();
}

} // namespace

class TestCleanHost : public QObject
{
    Q_OBJECT

private:
    QByteArray m_path = qgetenv("PATH");

    static void setSetting(const QString &key, const QString &value) { SettingsStore().setValue(key, value); }

    // Runs an activation that must succeed on a host as `before` describes.
    static void activateSuccessfully(const HostBefore &before)
    {
        SequenceRun on;
        runSequence(new ActivateAP(nullptr, testTiming()), &ActivateAP::reset_status_active, &on);
        QCOMPARE(on.events, activationSucceeded(before));
        QVERIFY(daemonRuns(QStringLiteral("dnsmasq")));
        QVERIFY(daemonRuns(QStringLiteral("hostapd")));
    }

    // While up: masquerading towards eth0 beside the PREROUTING rule that was
    // there, forwarding on, the accept rules where FORWARD drops, the record.
    static void expectUp(const HostBefore &before, bool firewallInUse = true)
    {
        QStringList nat = {
            QStringLiteral("-P PREROUTING ACCEPT"),
            QStringLiteral("-P INPUT ACCEPT"),
            QStringLiteral("-P OUTPUT ACCEPT"),
            QStringLiteral("-P POSTROUTING ACCEPT"),
        };
        if (firewallInUse)
            nat.append(QStringLiteral("-A PREROUTING -p tcp -m tcp --dport 8080 -j REDIRECT --to-ports 80"));
        nat.append(QStringLiteral("-A POSTROUTING -o eth0 -m comment --comment aeriso -j MASQUERADE"));
        QCOMPARE(lines(HostFixture::output(QStringLiteral("iptables -t nat -S"))), nat);
        QCOMPARE(forwarding(), QStringLiteral("1"));
        const QStringList forward =
            before.drop
                ? QStringList{QStringLiteral("-P FORWARD DROP"),
                              QStringLiteral("-A FORWARD -s 192.168.112.0/24 -i wlan0 -m comment --comment aeriso -j "
                                             "ACCEPT"),
                              QStringLiteral("-A FORWARD -d 192.168.112.0/24 -o wlan0 -m conntrack --ctstate "
                                             "RELATED,ESTABLISHED -m comment --comment aeriso -j ACCEPT")}
                : QStringList{QStringLiteral("-P FORWARD ACCEPT")};
        QCOMPARE(lines(HostFixture::output(QStringLiteral("iptables -S FORWARD"))), forward);
        QCOMPARE(wlan0Addresses(), QStringLiteral("192.168.112.1/24"));
        QCOMPARE(undoRecord(), recordWhileUp(before, firewallInUse));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QVERIFY(!clientNs.isEmpty() && !uplinkNs.isEmpty());
        QIcon::setThemeSearchPaths({});
        QIcon::setThemeName(QStringLiteral("no-such-theme"));
        QVERIFY(saveRealScripts());
        QVERIFY(prepareWirelessPair());
    }
    void init()
    {
        qputenv("PATH", m_path);
        QVERIFY(reset());
        // reset() leaves filter INPUT and the uplink's firewall alone.
        QVERIFY(HostFixture::sh(QStringLiteral("iptables -F INPUT && ip -n %1 addr flush dev wlan0c && "
                                               "{ ip netns exec %2 iptables -D INPUT -s 192.168.112.0/24 -j DROP "
                                               "2>/dev/null; true; }")
                                    .arg(clientNs, uplinkNs)));
        QVERIFY(HostFixture::sh(QStringLiteral("rm -rf %1 && mkdir -p %1").arg(work)));
        QDir(Settings::programFolder).removeRecursively();
        // No radio on the veth: hostapd drives it as a wired port.
        setSetting(Settings::Key::Drive, QStringLiteral("wired"));
        // A window made here must not write the daemons' files anew.
        SettingsStore().setValue(Settings::Key::FirstLoad, false);
        SandboxRecord::reset();
    }
    void cleanupTestCase()
    {
        qputenv("PATH", m_path);
        reset();
        HostFixture::sh(QStringLiteral("ip -n %1 addr flush dev wlan0c; "
                                       "ip netns exec %2 iptables -D INPUT -s 192.168.112.0/24 -j DROP 2>/dev/null")
                            .arg(clientNs, uplinkNs));
    }

    // A problem that makes the access point impossible ends the run before
    // any change: the finding's error line and step text, the end, the
    // closing line; the host's firewall, forwarding and wlan0 (up, with an
    // address of its own) untouched, no daemon, nothing to undo.
    void preflightStopsTheRun_data()
    {
        QTest::addColumn<QString>("iface");
        QTest::addColumn<int>("heldPort");
        QTest::addColumn<bool>("withoutHostapd");
        // "%1" stands for the holder's process id.
        QTest::addColumn<QString>("finding");
        QTest::newRow("missing interface")
            << "wlan7" << 0 << false
            << "The interface wlan7 does not exist. Choose an existing wireless interface in the options, then "
               "activate again.";
        QTest::newRow("UDP 67 held")
            << "wlan0" << 67 << false
            << "UDP port 67 (DHCP) is already used by perl (process %1) on an address the access point needs. Stop "
               "that program or make it free the port, then activate again.";
        QTest::newRow("UDP 53 held")
            << "wlan0" << 53 << false
            << "UDP port 53 (DNS) is already used by perl (process %1) on an address the access point needs. Stop "
               "that program or make it free the port, then activate again.";
        QTest::newRow("hostapd not on PATH")
            << "wlan0" << 0 << true
            << "hostapd is not installed. Install the Debian package hostapd (apt install hostapd), then activate "
               "again.";
    }
    void preflightStopsTheRun()
    {
        QFETCH(QString, iface);
        QFETCH(int, heldPort);
        QFETCH(bool, withoutHostapd);
        QFETCH(QString, finding);
        setSetting(Settings::Key::Iface, iface);
        QVERIFY(prepareHost({QStringLiteral("0"), true, true, false}));
        PortHolder holder;
        if (heldPort != 0) {
            QVERIFY(holder.start(heldPort));
            finding = finding.arg(holder.pid());
        }
        const QStringList before = lines(hostNetworkState());

        if (withoutHostapd) {
            const QByteArray path = pathWithoutHostapd(m_path, work + QStringLiteral("/bin"));
            QVERIFY(!path.isEmpty());
            qputenv("PATH", path);
            // The folders' other tools (iptables, sysctl, ip) are still there.
            QCOMPARE(HostFixture::output(QStringLiteral("command -v hostapd || echo none")), QStringLiteral("none"));
            QVERIFY(HostFixture::sh(QStringLiteral("command -v iptables >/dev/null && command -v dnsmasq >/dev/null")));
        }
        QTest::ignoreMessage(QtDebugMsg, "\"AP is NOT running!\\n\"");
        SequenceRun run;
        runSequence(new ActivateAP(nullptr, testTiming()), &ActivateAP::reset_status_active, &run);
        qputenv("PATH", m_path);

        QCOMPARE(run.events, step(activate, 2, finding) + QStringList({QStringLiteral("end"), activationClosed}));
        QCOMPARE(lines(hostNetworkState()), before);
        QCOMPARE(daemonProcesses(), QString());
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
        // Neither daemon's unit was asked for, let alone unmasked.
        QCOMPARE(unitCalls(), QStringList());
        if (systemdMode())
            QVERIFY(unitMasked(QStringLiteral("hostapd.service")));
    }

    // Activation and deactivation on a host whose firewall is in use: the
    // firewall, forwarding and wlan0 are afterwards exactly as before.
    void hostLeftAsItWas_data()
    {
        QTest::addColumn<QString>("forwardingBefore");
        QTest::addColumn<bool>("address");
        QTest::addColumn<bool>("drop");
        QTest::newRow("forwarding 0, no address, ACCEPT") << "0" << false << false;
        QTest::newRow("forwarding 1, no address, DROP") << "1" << false << true;
        QTest::newRow("forwarding 0, address, DROP") << "0" << true << true;
        QTest::newRow("forwarding 1, address, ACCEPT") << "1" << true << false;
        QTest::newRow("forwarding 1, address, DROP") << "1" << true << true;
        QTest::newRow("forwarding 0, no address, DROP") << "0" << false << true;
    }
    void hostLeftAsItWas()
    {
        QFETCH(QString, forwardingBefore);
        QFETCH(bool, address);
        QFETCH(bool, drop);
        const HostBefore host{forwardingBefore, address, false, drop};
        QVERIFY(prepareHost(host));
        const QStringList before = lines(hostNetworkState());
        QCOMPARE(forwarding(), forwardingBefore);

        activateSuccessfully(host);
        if (QTest::currentTestFailed())
            return;
        expectUp(host);
        if (QTest::currentTestFailed())
            return;

        SequenceRun off;
        runSequence(new DisActiveAP(nullptr, testTiming()), &DisActiveAP::reset_status_disactive, &off);
        QCOMPARE(off.events, deactivationSucceeded(host));
        QCOMPARE(lines(hostNetworkState()), before);
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
        QCOMPARE(forwarding(), forwardingBefore);
        QCOMPARE(daemonProcesses(), QString());
        // hostapd's unit masked again where systemd runs, as the package left it.
        QCOMPARE(unitMasked(QStringLiteral("hostapd.service")), systemdMode());
    }

    // A host whose dnsmasq runs on its own (Debian's dnsmasq.service starts
    // it at boot) and whose access point was never brought up: taking the
    // access point down, the whole host as the command line does, is nothing
    // to do, and the host's own DNS and DHCP server keeps running.
    void deactivationLeavesTheHostsOwnDnsmasq()
    {
        // The package's own file: dnsmasq on every interface, as installed.
        QVERIFY(HostFixture::sh(QStringLiteral("cp -p %1/dnsmasq.conf.package /etc/dnsmasq.conf && "
                                               "/etc/init.d/dnsmasq start >/dev/null 2>&1")
                                    .arg(savedScripts)));
        QTRY_VERIFY_WITH_TIMEOUT(daemonRuns(QStringLiteral("dnsmasq")), 10000);
        const QString dnsmasq = daemonProcesses();
        const QStringList before = lines(hostNetworkState());
        SandboxRecord::reset();

        AccessPoint accessPoint(testTiming());
        QSignalSpy finished(&accessPoint, &AccessPoint::finished);
        QSignalSpy steps(&accessPoint, &AccessPoint::step);
        QVERIFY(accessPoint.deactivate(AccessPoint::Extent::WholeHost));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.at(0).at(0).value<AccessPoint::Outcome>(), AccessPoint::Outcome::NothingToDo);
        QCOMPARE(steps.size(), 1);
        QCOMPARE(steps.at(0).at(0).toString(),
                 QStringLiteral("The access point is down already; nothing was changed."));
        QCOMPARE(daemonProcesses(), dnsmasq);
        QCOMPARE(lines(hostNetworkState()), before);
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
        // Not even a service asked to stop.
        QCOMPARE(SandboxRecord::lines(), QStringList());
    }

    // A host whose firewall was never used: no table at all. Afterwards
    // iptables-save prints nothing again: the nat table the NAT rule brought
    // into being is gone with the rule.
    void pristineFirewall()
    {
        QVERIFY(removeAllTables());
        QCOMPARE(firewall(), QString());
        const QStringList before = lines(forwardingAndInterface());
        const HostBefore host{QStringLiteral("0"), false, false, false};

        activateSuccessfully(host);
        if (QTest::currentTestFailed())
            return;
        expectUp(host, false);
        if (QTest::currentTestFailed())
            return;

        SequenceRun off;
        runSequence(new DisActiveAP(nullptr, testTiming()), &DisActiveAP::reset_status_disactive, &off);
        QCOMPARE(off.events, deactivationSucceeded(host));
        // The nat table the NAT rule brought into being went with it.
        QCOMPARE(firewall(), QString());
        QCOMPARE(lines(forwardingAndInterface()), before);
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    // FORWARD's policy DROP, as Docker leaves it: the access point's accept
    // rules let a real DHCP client reach the uplink's far side through NAT
    // (the far side drops anything from the clients' own network); after
    // deactivation the firewall is as before, and with the address,
    // forwarding and NAT put back by hand, the policy alone stops the client.
    void forwardDropStillServesClients()
    {
        QVERIFY(HostFixture::sh(QStringLiteral("iptables -P FORWARD DROP")));
        const QStringList before = lines(firewall());
        const HostBefore host{QStringLiteral("0"), false, false, true};
        activateSuccessfully(host);
        if (QTest::currentTestFailed())
            return;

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
        const QString clientIp = HostFixture::output(QStringLiteral("cat %1/ip").arg(work));
        QVERIFY2(clientIp.startsWith(QStringLiteral("192.168.112.")), qPrintable(clientIp));

        const QString ping =
            QStringLiteral("ip netns exec %1 busybox ping -c 1 -W 2 198.18.0.2 >/dev/null").arg(clientNs);
        QVERIFY(HostFixture::sh(
            QStringLiteral("ip netns exec %1 iptables -A INPUT -s 192.168.112.0/24 -j DROP").arg(uplinkNs)));
        QVERIFY(HostFixture::sh(ping));
        // The answers came back through the access point's rule for them.
        const QString answers = HostFixture::output(QStringLiteral(
            "iptables -L FORWARD -v -x -n | awk '$3 == \"ACCEPT\" && /RELATED,ESTABLISHED/ {print $1}'"));
        QVERIFY2(answers.toLongLong() >= 1, qPrintable(answers));

        SequenceRun off;
        runSequence(new DisActiveAP(nullptr, testTiming()), &DisActiveAP::reset_status_disactive, &off);
        QCOMPARE(off.events, deactivationSucceeded(host));
        QCOMPARE(lines(firewall()), before);

        // Everything the way to the uplink needs but FORWARD's accept rules.
        QVERIFY(HostFixture::sh(QStringLiteral("set -e\n"
                                               "ip addr add 192.168.112.1/24 dev wlan0\n"
                                               "ip link set wlan0 up\n"
                                               "sysctl -qw net.ipv4.ip_forward=1\n"
                                               "iptables -t nat -A POSTROUTING -o eth0 -j MASQUERADE\n"
                                               "ip -n %1 route replace default via 192.168.112.1 dev wlan0c\n")
                                    .arg(clientNs)));
        // The client's echo request comes to the end of FORWARD and is
        // dropped there (the policy's packet count goes up), and no answer
        // comes back: the ping is still waiting for one.
        const QString policyDrops = QStringLiteral("iptables -L FORWARD -v -x -n | awk 'NR == 1 {print $5}'");
        const qint64 droppedBefore = HostFixture::output(policyDrops).toLongLong();
        QProcess unanswered;
        unanswered.start(QStringLiteral("ip"),
                         {QStringLiteral("netns"), QStringLiteral("exec"), clientNs, QStringLiteral("busybox"),
                          QStringLiteral("ping"), QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"),
                          QStringLiteral("30"), QStringLiteral("198.18.0.2")});
        QVERIFY(unanswered.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(HostFixture::output(policyDrops).toLongLong() > droppedBefore, 10000);
        QCOMPARE(unanswered.state(), QProcess::Running);
        unanswered.kill();
        QVERIFY(unanswered.waitForFinished(5000));
        // And with them the same way is open: the policy was what stopped it.
        QVERIFY(HostFixture::sh(QStringLiteral("iptables -I FORWARD -i wlan0 -j ACCEPT && "
                                               "iptables -I FORWARD -o wlan0 -j ACCEPT")));
        QVERIFY(HostFixture::sh(ping));
    }

    // The program killed (SIGKILL) while the access point is up: the daemons
    // go on and the record keeps what was changed; the next start says so
    // and shows the access point up; then a deactivation, or the close
    // steps, put the host back as it was.
    void killedWhileUpThenDeactivated_data()
    {
        QTest::addColumn<bool>("closeInstead");
        QTest::addColumn<QString>("forwardingBefore");
        QTest::addColumn<bool>("drop");
        // Deactivation takes wlan0 down; the close steps leave it as it is,
        // so there wlan0 is up before as well.
        QTest::newRow("deactivate") << false << "1" << true;
        QTest::newRow("close the program") << true << "0" << true;
        QTest::newRow("close the program, forwarding on before") << true << "1" << false;
    }
    void killedWhileUpThenDeactivated()
    {
        QFETCH(bool, closeInstead);
        QFETCH(QString, forwardingBefore);
        QFETCH(bool, drop);
        const HostBefore host{forwardingBefore, true, closeInstead, drop};
        QVERIFY(prepareHost(host));
        const QStringList before = lines(hostNetworkState());

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(activateThenWaitArgument)});
        QVERIFY(program.waitForStarted(10000));
        QByteArray said;
        QDeadlineTimer deadline(60000);
        while (!said.contains('\n') && program.state() == QProcess::Running && !deadline.hasExpired()) {
            program.waitForReadyRead(500);
            said += program.readAllStandardOutput();
        }
        if (said != "up\n") {
            program.kill();
            program.waitForFinished(5000);
        }
        QCOMPARE(said, QByteArray("up\n"));
        QCOMPARE(::kill(pid_t(program.processId()), SIGKILL), 0);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);

        // Left as the killed program had it.
        QVERIFY(daemonRuns(QStringLiteral("dnsmasq")));
        QVERIFY(daemonRuns(QStringLiteral("hostapd")));
        expectUp(host);
        if (QTest::currentTestFailed())
            return;

        const int mark = int(TestLog::todaysLines().size());
        auto window = std::make_unique<ProgramWindow>();
        QStringList started;
        for (const QString &line : TestLog::todaysLines().mid(mark))
            started.append(TestLog::withoutTime(line));
        const QString notice = QStringLiteral("Aeriso|An earlier run left the access point's changes to the host in "
                                              "place; deactivation or closing the program puts them back.|0");
        // Said while the start prepares, before the window's ready line.
        const int ready = int(started.indexOf(QStringLiteral("Aeriso|Programm loaded and ready|0")));
        QVERIFY2(ready >= 1 && started.value(ready - 1) == notice && started.count(notice) == 1,
                 qPrintable(started.join(QLatin1Char('\n'))));
        QTRY_COMPARE_WITH_TIMEOUT(window->findChild<QLabel *>(QStringLiteral("identificator"))->text(), upLabel, 10000);
        QVERIFY(window->findChild<QPushButton *>(QStringLiteral("Disactive"))->isEnabled());
        // Looking changed nothing.
        QCOMPARE(undoRecord(), recordWhileUp(host));

        if (!closeInstead) {
            SequenceRun off;
            runSequence(new DisActiveAP(nullptr, testTiming()), &DisActiveAP::reset_status_disactive, &off);
            QCOMPARE(off.events, deactivationSucceeded(host));
            QCOMPARE(lines(hostNetworkState()), before);
            QCOMPARE(undoRecord(), QStringLiteral("missing"));
            QCOMPARE(daemonProcesses(), QString());
        }

        SandboxRecord::reset();
        const int closing = int(TestLog::todaysLines().size());
        window.reset();
        QStringList closed;
        for (const QString &line : TestLog::todaysLines().mid(closing))
            closed.append(TestLog::withoutTime(line));
        // What the close steps put back, in the program's log.
        QStringList expectedClosed;
        if (closeInstead) {
            // The daemons seen gone first, then the unit masked again, then
            // the record's entries, as deactivation does.
            if (systemdMode())
                expectedClosed.append(QStringLiteral("Aeriso|hostapd.service has been masked again, as it was before "
                                                     "the access point was activated.|0"));
            for (const QString &event : undoneLines(QStringLiteral("Aeriso"), host))
                expectedClosed.append(event.mid(int(qstrlen("log "))));
            if (forwardingBefore == QLatin1String("0"))
                expectedClosed.append(QStringLiteral("Aeriso|IP forwarding has been switched off again, as it was "
                                                     "before the access point was activated.|0"));
        }
        expectedClosed.append(QStringLiteral("Aeriso|Programm closed|0"));
        QCOMPARE(closed, expectedClosed);
        QCOMPARE(lines(hostNetworkState()), before);
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
        QCOMPARE(forwarding(), forwardingBefore);
        if (systemdMode()) {
            // The close steps stopped the daemons through systemd.
            QCOMPARE(daemonProcesses(), QString());
            QVERIFY(unitMasked(QStringLiteral("hostapd.service")));
        } else {
            // No systemd: its stop lines did nothing, and the close steps
            // stopped the daemons through their service scripts before they
            // put the host back.
            const QStringList calls = SandboxRecord::lines();
            QVERIFY2(calls.contains(QStringLiteral("systemctl stop hostapd.service"))
                         && calls.contains(QStringLiteral("systemctl stop dnsmasq.service")),
                     qPrintable(calls.join(QLatin1Char('\n'))));
            QCOMPARE(daemonProcesses(), QString());
        }
    }
};

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], activateThenWaitArgument) == 0)
            return activateThenWait(argc, argv);
    }
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TestCleanHost test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cleanhost.moc"
