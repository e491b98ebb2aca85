// What activation changes on the host for the clients' IPv6, with the
// sandbox's real ip6tables (both variants), kernel switches, addresses and
// daemons: the gateway's address, IPv6 forwarding with the uplink still
// taking router advertisements, NAT66 and the openings where the firewall
// drops; all of it taken back by deactivation, by a failed activation and
// after the program was killed; nothing of it with IPv6 off. Sandboxed: it
// changes /etc, /run, the firewall, the kernel's switches and the interfaces.

#include "support/HostFixture.h"
#include "support/SandboxRecord.h"
#include "support/SequenceFixture.h"
#include "support/SequenceRun.h"
#include "support/TestLog.h"

#include "apcontrol/ActivateAP.h"
#include "apcontrol/DisActiveAP.h"
#include "apcontrol/HostChanges.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <atomic>
#include <cstdio>

#include <signal.h>
#include <unistd.h>

using namespace SequenceFixture;
using SequenceExpect::logOnly;

namespace {

const QString activate = QStringLiteral("Activate system");
const QString uplinkNs = QString::fromLocal8Bit(qgetenv("AERISO_SANDBOX_UPLINK_NS"));
const QString work = QStringLiteral("/tmp/aeriso-ipv6host");
const QString prefix = QStringLiteral("fd3c:29a0:5d60::/64");
const QString gatewayAddress = QStringLiteral("fd3c:29a0:5d60::1/64");

constexpr char activateThenWaitArgument[] = "--activate-then-wait";

const QString natRule =
    QStringLiteral("-A POSTROUTING -s fd3c:29a0:5d60::/64 -o eth0 -m comment --comment aeriso -j MASQUERADE");
const QStringList forwardRules = {
    QStringLiteral("-A FORWARD -s fd3c:29a0:5d60::/64 -i wlan0 -m comment --comment aeriso -j ACCEPT"),
    QStringLiteral("-A FORWARD -d fd3c:29a0:5d60::/64 -o wlan0 -m conntrack --ctstate RELATED,ESTABLISHED -m comment "
                   "--comment aeriso -j ACCEPT")};
const QStringList inputRules = {
    QStringLiteral("-A INPUT -i wlan0 -p ipv6-icmp -m icmp6 --icmpv6-type 133 -m comment --comment aeriso -j ACCEPT"),
    QStringLiteral("-A INPUT -i wlan0 -p ipv6-icmp -m icmp6 --icmpv6-type 135 -m comment --comment aeriso -j ACCEPT"),
    QStringLiteral("-A INPUT -i wlan0 -p ipv6-icmp -m icmp6 --icmpv6-type 136 -m comment --comment aeriso -j ACCEPT"),
    QStringLiteral("-A INPUT -i wlan0 -p udp -m udp --dport 547 -m comment --comment aeriso -j ACCEPT"),
    QStringLiteral("-A INPUT -i wlan0 -p udp -m udp --dport 53 -m comment --comment aeriso -j ACCEPT"),
    QStringLiteral("-A INPUT -i wlan0 -p tcp -m tcp --dport 53 -m comment --comment aeriso -j ACCEPT")};

QStringList lines(const QString &text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Everything of IPv6 the program may touch, as the tools print it: the
// firewall without its counters, every interface's forwarding, accept_ra,
// disable_ipv6 and accept_dad switches (with "all" and "default"), every interface's
// IPv6 addresses.
QStringList ipv6State()
{
    return lines(HostFixture::output(QStringLiteral(
        "ip6tables-save | grep -v '^#' | sed -e 's/\\[[0-9]*:[0-9]*\\]$//'\n"
        "for f in /proc/sys/net/ipv6/conf/*/forwarding /proc/sys/net/ipv6/conf/*/accept_ra "
        "/proc/sys/net/ipv6/conf/*/disable_ipv6 /proc/sys/net/ipv6/conf/*/accept_dad; do echo \"$f $(cat $f)\"; done\n"
        "ip -6 -o addr show | awk '{print $2, $4}'")));
}

QString sysctlValue(const QString &name)
{
    return HostFixture::output(QStringLiteral("cat /proc/sys/net/ipv6/conf/%1").arg(name));
}

QStringList ip6Rules(const QString &arguments)
{
    return lines(HostFixture::output(QStringLiteral("ip6tables %1 | grep -- '^-A' || true").arg(arguments)));
}

QStringList wlan0Ipv6()
{
    return lines(HostFixture::output(QStringLiteral("ip -6 -o addr show dev wlan0 scope global | awk '{print $4}'")));
}

// Both tools of one variant, as a host has them: "nft" or "legacy".
bool useVariant(const QString &variant)
{
    return HostFixture::sh(QStringLiteral("update-alternatives --quiet --set iptables /usr/sbin/iptables-%1 && "
                                          "update-alternatives --quiet --set ip6tables /usr/sbin/ip6tables-%1")
                               .arg(variant));
}

// The IPv6 firewall of both variants empty, policies ACCEPT; the legacy
// tables are the kernel's own and would go on filtering otherwise.
bool resetIpv6Firewall()
{
    return HostFixture::sh(QStringLiteral("for t in ip6tables-legacy iptables-legacy; do\n"
                                          "  for table in filter nat; do $t -w -t $table -F 2>/dev/null; "
                                          "$t -w -t $table -X 2>/dev/null; done\n"
                                          "  for c in INPUT FORWARD OUTPUT; do $t -w -P $c ACCEPT 2>/dev/null; done\n"
                                          "done; true"));
}

// The host's IPv6 switches as the sandbox starts them, but for wlan0's,
// which `disabled` gives, and the uplink's accept_ra.
bool prepareIpv6(bool disabled, const QString &acceptRa)
{
    return HostFixture::sh(QStringLiteral("set -e\n"
                                          "sysctl -qw net.ipv6.conf.all.forwarding=0\n"
                                          "sysctl -qw net.ipv6.conf.default.forwarding=0\n"
                                          "sysctl -qw net.ipv6.conf.wlan0.disable_ipv6=%1\n"
                                          "sysctl -qw net.ipv6.conf.eth0.accept_ra=%2\n")
                               .arg(disabled ? 1 : 0)
                               .arg(acceptRa));
}

// A tool first on PATH (once `work`/bin is in front) that writes each call
// to `work`/calls and hands it to the real one; with `refuse`, the calls
// whose arguments hold it fail with status 1 as the tool would.
bool installLoggingTool(const QString &tool, const QString &refuse = {})
{
    const QString folder = work + QStringLiteral("/bin");
    const QString real = HostFixture::output(QStringLiteral("command -v %1").arg(tool));
    return !real.isEmpty() && QDir().mkpath(folder)
        && HostFixture::writeFile(folder + QLatin1Char('/') + tool,
                                  QStringLiteral("#!/bin/sh\n"
                                                 "echo \"%1 $*\" >> %2/calls\n"
                                                 "case \" $* \" in *'%3'*) [ -n '%3' ] && { "
                                                 "echo '%1: refused' >&2; exit 1; } ;; esac\n"
                                                 "exec %4 \"$@\"\n")
                                      .arg(tool, work, refuse, real)
                                      .toUtf8())
        && QFile::setPermissions(folder + QLatin1Char('/') + tool,
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList toolCalls()
{
    return lines(HostFixture::output(QStringLiteral("cat %1/calls 2>/dev/null || true").arg(work)));
}

QStringList recordLines()
{
    return lines(undoRecord());
}

// The part this test plays as the program that is killed while up.
int activateThenWait(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    std::atomic<bool> up(false);
    auto *worker = new ActivateAP(nullptr, testTiming());
    QObject::connect(worker, &ActivateAP::send_step, [&up](const QString &text) {
        if (text == QLatin1String("AP successfully activated"))
            up = true;
    });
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

class TestIpv6Host : public QObject
{
    Q_OBJECT

    QByteArray m_path = qgetenv("PATH");

    static void setSetting(const QString &key, const QVariant &value) { SettingsStore().setValue(key, value); }

    void usePath(bool withStandIns)
    {
        qputenv("PATH", withStandIns ? (work + QStringLiteral("/bin:")).toUtf8() + m_path : m_path);
    }

    // The firewall a row asks for: "none", "drop" (IPv6 INPUT and FORWARD
    // policies DROP) or "ufw" (enabled with its defaults).
    static bool prepareFirewall(const QString &firewall)
    {
        if (firewall == QLatin1String("drop"))
            return HostFixture::sh(QStringLiteral("ip6tables -w -P INPUT DROP && ip6tables -w -P FORWARD DROP"));
        if (firewall == QLatin1String("ufw"))
            return HostFixture::sh(QStringLiteral("ufw --force enable >/dev/null"));
        return true;
    }

    // While up: the address, forwarding, the uplink's accept_ra, the
    // marked rules where they belong.
    static void expectUp(const QString &firewall, const QString &acceptRaBefore)
    {
        QCOMPARE(wlan0Ipv6(), QStringList{gatewayAddress});
        QCOMPARE(sysctlValue(QStringLiteral("wlan0/disable_ipv6")), QStringLiteral("0"));
        // The router advertisements' source, usable once activation is done.
        QCOMPARE(HostFixture::output(QStringLiteral("ip -6 -o addr show dev wlan0 scope link | wc -l")),
                 QStringLiteral("1"));
        QCOMPARE(HostFixture::output(QStringLiteral("ip -6 -o addr show dev wlan0 tentative")), QString());
        QCOMPARE(sysctlValue(QStringLiteral("wlan0/accept_dad")), QStringLiteral("0"));
        QCOMPARE(sysctlValue(QStringLiteral("all/forwarding")), QStringLiteral("1"));
        QCOMPARE(sysctlValue(QStringLiteral("eth0/forwarding")), QStringLiteral("1"));
        QCOMPARE(sysctlValue(QStringLiteral("eth0/accept_ra")),
                 acceptRaBefore == QLatin1String("1") ? QStringLiteral("2") : acceptRaBefore);
        QCOMPARE(ip6Rules(QStringLiteral("-t nat -S POSTROUTING")), QStringList{natRule});
        const bool drops = firewall != QLatin1String("none");
        const QStringList forward = ip6Rules(QStringLiteral("-S FORWARD"));
        const QStringList input = ip6Rules(QStringLiteral("-S INPUT"));
        QCOMPARE(forward.mid(0, drops ? 2 : 0), drops ? forwardRules : QStringList());
        QCOMPARE(input.mid(0, drops ? 6 : 0), drops ? inputRules : QStringList());
        QCOMPARE(forward.filter(QStringLiteral("aeriso")).size(), drops ? 2 : 0);
        QCOMPARE(input.filter(QStringLiteral("aeriso")).size(), drops ? 6 : 0);
        const QStringList record = recordLines();
        QVERIFY2(record.contains(QStringLiteral("address6 wlan0 ") + gatewayAddress)
                     && record.contains(QStringLiteral("sysctl /proc/sys/net/ipv6/conf/all/forwarding 0"))
                     && record.contains(QStringLiteral("rule6 nat ") + natRule.mid(3)),
                 qPrintable(record.join(QLatin1Char('\n'))));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QVERIFY(!uplinkNs.isEmpty());
        QVERIFY(saveRealScripts());
        QVERIFY(prepareWirelessPair());
    }
    void init()
    {
        usePath(false);
        QVERIFY(HostFixture::sh(QStringLiteral("ufw --force disable >/dev/null 2>&1; true")));
        QVERIFY(useVariant(QStringLiteral("nft")));
        QVERIFY(reset());
        QVERIFY(resetIpv6Firewall());
        QVERIFY(prepareIpv6(true, QStringLiteral("1")));
        QVERIFY(HostFixture::sh(QStringLiteral("rm -rf %1 && mkdir -p %1").arg(work)));
        QDir(Settings::programFolder).removeRecursively();
        setSetting(Settings::Key::Drive, QStringLiteral("wired"));
        setSetting(Settings::Key::FirstLoad, false);
        setSetting(Settings::Key::Ipv6, true);
        setSetting(Settings::Key::Ipv6Prefix, prefix);
        SandboxRecord::reset();
    }
    void cleanup()
    {
        usePath(false);
        HostFixture::sh(QStringLiteral("ufw --force disable >/dev/null 2>&1; "
                                       "[ -f %1/ra.pid ] && kill $(cat %1/ra.pid); true")
                            .arg(work));
        useVariant(QStringLiteral("nft"));
    }
    void cleanupTestCase()
    {
        usePath(false);
        reset();
        resetIpv6Firewall();
        prepareIpv6(true, QStringLiteral("1"));
    }

    // Activation with IPv6 on and deactivation after it, on both iptables
    // variants, with and without a firewall that drops, from a wlan0 with
    // IPv6 off or on and an uplink that takes router advertisements or not:
    // up, everything in place; down, the IPv6 firewall, every switch and
    // every interface's IPv6 addresses as before.
    void upAndBack_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("firewall");
        QTest::addColumn<bool>("disabledBefore");
        QTest::addColumn<QString>("acceptRaBefore");
        for (const QString &variant : {QStringLiteral("nft"), QStringLiteral("legacy")}) {
            QTest::addRow("%s, no firewall", qPrintable(variant)) << variant << "none" << true << "1";
            QTest::addRow("%s, policies DROP", qPrintable(variant)) << variant << "drop" << true << "1";
            QTest::addRow("%s, ufw", qPrintable(variant)) << variant << "ufw" << false << "0";
        }
        QTest::newRow("nft, IPv6 on wlan0, uplink accept_ra 2") << "nft"
                                                                << "none" << false << "2";
    }
    void upAndBack()
    {
        QFETCH(QString, variant);
        QFETCH(QString, firewall);
        QFETCH(bool, disabledBefore);
        QFETCH(QString, acceptRaBefore);
        QVERIFY(useVariant(variant));
        QVERIFY(prepareIpv6(disabledBefore, acceptRaBefore));
        QVERIFY(prepareFirewall(firewall));
        const QStringList before = ipv6State();
        const QString ipv4Before = hostStateWithoutCounters();

        const SequenceRun up = activateOnce();
        QVERIFY2(endedWith(up, QStringLiteral("AP successfully activated")), qPrintable(up.events.join('\n')));
        QVERIFY2(up.events.contains(QStringLiteral("step IPv6 for clients is set up: fd3c:29a0:5d60::1 on wlan0, "
                                                   "NAT66 towards eth0")),
                 qPrintable(up.events.join('\n')));
        const QString trapLine =
            logOnly(activate, 0,
                    QStringLiteral("eth0 goes on taking router advertisements while IPv6 forwarding is on (accept_ra "
                                   "2 for the run instead of 1), so that the host keeps its own IPv6 default route; "
                                   "deactivation sets it back."));
        QCOMPARE(up.events.contains(trapLine), acceptRaBefore == QLatin1String("1"));
        expectUp(firewall, acceptRaBefore);
        if (QTest::currentTestFailed())
            return;

        const SequenceRun down = deactivateOnce();
        QVERIFY2(endedWith(down, QStringLiteral("AP successfully deactivated")), qPrintable(down.events.join('\n')));
        QCOMPARE(ipv6State(), before);
        QCOMPARE(hostStateWithoutCounters(), ipv4Before);
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    // Activating again while up changes nothing more and keeps the values
    // of before the first activation on the record: one deactivation puts
    // them back.
    void activatingTwiceKeepsTheFirstValues()
    {
        const QStringList before = ipv6State();
        QVERIFY(endedWith(activateOnce(), QStringLiteral("AP successfully activated")));
        const QString record = undoRecord();
        QVERIFY(endedWith(activateOnce(), QStringLiteral("AP successfully activated")));
        QCOMPARE(undoRecord(), record);
        QCOMPARE(ip6Rules(QStringLiteral("-t nat -S POSTROUTING")), QStringList{natRule});
        QVERIFY(endedWith(deactivateOnce(), QStringLiteral("AP successfully deactivated")));
        QCOMPARE(ipv6State(), before);
    }

    // An activation that fails later (hostapd cannot start) puts the IPv6
    // side back with the rest, on both variants and behind a dropping
    // firewall.
    void failedActivationPutsItBack_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::newRow("nft") << "nft";
        QTest::newRow("legacy") << "legacy";
    }
    void failedActivationPutsItBack()
    {
        QFETCH(QString, variant);
        QVERIFY(useVariant(variant));
        QVERIFY(prepareFirewall(QStringLiteral("drop")));
        QVERIFY(HostFixture::writeFile(QStringLiteral("/etc/hostapd/hostapd.conf"),
                                       "interface=wlan0\ndriver=no-such-driver\n"));
        const QStringList before = ipv6State();
        const QString ipv4Before = hostStateWithoutCounters();
        QTest::ignoreMessage(QtDebugMsg, "Starting Hostapd ... FAIL");
        const SequenceRun run = activateOnce();
        QVERIFY(!endedWith(run, QStringLiteral("AP successfully activated")));
        QVERIFY2(run.events.contains(logOnly(activate, 0,
                                             QStringLiteral("The activation failed: what it had changed on the host "
                                                            "has been put back."))),
                 qPrintable(run.events.join('\n')));
        QCOMPARE(ipv6State(), before);
        QCOMPARE(hostStateWithoutCounters(), ipv4Before);
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    // The program killed (SIGKILL) while up: the record keeps the IPv6
    // side, and the next deactivation, or the close steps of the next run,
    // put it back.
    void killedThenPutBack_data()
    {
        QTest::addColumn<bool>("closeInstead");
        QTest::newRow("deactivation") << false;
        QTest::newRow("the close steps") << true;
    }
    void killedThenPutBack()
    {
        QFETCH(bool, closeInstead);
        QVERIFY(prepareFirewall(QStringLiteral("drop")));
        const QStringList before = ipv6State();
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
        expectUp(QStringLiteral("drop"), QStringLiteral("1"));
        if (QTest::currentTestFailed())
            return;

        if (closeInstead) {
            // What the program's close runs once its window has gone.
            QStringList said;
            QVERIFY(HostChanges::putBack([&said](EventLog::Type, const QString &text) { said.append(text); },
                                         testTiming()));
            QVERIFY2(said.contains(QStringLiteral("IPv6 forwarding has been switched off again, as it was before the "
                                                  "access point was activated.")),
                     qPrintable(said.join(QLatin1Char('\n'))));
            // Deactivation would have taken wlan0 down, and its addresses with it.
            QVERIFY(HostFixture::sh(QStringLiteral("ip link set wlan0 down")));
        } else {
            QVERIFY(endedWith(deactivateOnce(), QStringLiteral("AP successfully deactivated")));
        }
        QCOMPARE(ipv6State(), before);
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    // With IPv6 off (the setting off, or a prefix no network can use), no
    // ip6tables and no `ip -6` runs, no IPv6 switch changes, and the record
    // holds what it holds without IPv6.
    void offTouchesNothingOfIpv6_data()
    {
        QTest::addColumn<QVariant>("ipv6");
        QTest::addColumn<QString>("prefixSetting");
        QTest::newRow("setting off") << QVariant(false) << prefix;
        QTest::newRow("no usable prefix") << QVariant(true) << "fe80::/64";
    }
    void offTouchesNothingOfIpv6()
    {
        QFETCH(QVariant, ipv6);
        QFETCH(QString, prefixSetting);
        setSetting(Settings::Key::Ipv6, ipv6);
        setSetting(Settings::Key::Ipv6Prefix, prefixSetting);
        QVERIFY(prepareFirewall(QStringLiteral("drop")));
        QVERIFY(installLoggingTool(QStringLiteral("ip6tables")));
        QVERIFY(installLoggingTool(QStringLiteral("ip")));
        const QStringList before = ipv6State();
        usePath(true);
        const SequenceRun up = activateOnce();
        usePath(false);
        QVERIFY(endedWith(up, QStringLiteral("AP successfully activated")));
        QVERIFY(up.events.filter(QStringLiteral("IPv6")).isEmpty());
        QCOMPARE(toolCalls().filter(QStringLiteral("ip6tables")), QStringList());
        QCOMPARE(toolCalls().filter(QStringLiteral("-6")), QStringList());
        QCOMPARE(ipv6State(), before);
        // What an activation without IPv6 records on a firewall never used.
        QCOMPARE(
            recordLines(),
            (QStringList{QStringLiteral("address wlan0 192.168.112.1/24"), QStringLiteral("forwarding 0"),
                         QStringLiteral("table nat"),
                         QStringLiteral("rule nat POSTROUTING -o eth0 -m comment --comment aeriso -j MASQUERADE")}));
        QVERIFY(endedWith(deactivateOnce(), QStringLiteral("AP successfully deactivated")));
        QCOMPARE(ipv6State(), before);
    }

    // A host whose ip6tables cannot masquerade: the IPv6 step says so, what
    // it had changed goes again, and the access point comes up for IPv4.
    void ipv6FailureLeavesIpv4Serving()
    {
        QVERIFY(installLoggingTool(QStringLiteral("ip6tables"), QStringLiteral("-A POSTROUTING")));
        const QStringList before = ipv6State();
        usePath(true);
        QTest::ignoreMessage(QtDebugMsg, "Set up IPv6 ... FAIL");
        const SequenceRun up = activateOnce();
        usePath(false);
        QVERIFY2(endedWith(up, QStringLiteral("AP successfully activated")), qPrintable(up.events.join('\n')));
        QVERIFY2(up.events.contains(QStringLiteral("step IPv6 for clients could not be set up, so the access point "
                                                   "serves IPv4 only; the reason is in the log.")),
                 qPrintable(up.events.join('\n')));
        QVERIFY2(up.events.contains(logOnly(activate, 2,
                                            QStringLiteral("iptables could not add the firewall rule \"POSTROUTING -s "
                                                           "fd3c:29a0:5d60::/64 -o eth0 -m comment --comment aeriso "
                                                           "-j MASQUERADE\": ip6tables: refused"))),
                 qPrintable(up.events.join('\n')));
        QCOMPARE(ipv6State(), before);
        QVERIFY(recordLines().filter(QRegularExpression(QStringLiteral("^(rule6|table6|address6|sysctl) "))).isEmpty());
        QCOMPARE(natRules(), QStringList{QStringLiteral("-A POSTROUTING -o eth0 -m comment --comment aeriso -j "
                                                        "MASQUERADE")});
        QVERIFY(endedWith(deactivateOnce(), QStringLiteral("AP successfully deactivated")));
        QCOMPARE(ipv6State(), before);
    }

    // The uplink takes its IPv6 address and default route from router
    // advertisements (dnsmasq in the uplink's namespace, routes that live
    // 30 s; dnsmasq sends one every 4 to 9 s, later under load): with the
    // access point up it still has its default route once that time has
    // passed. Put back to accept_ra 1 by hand, as without the program's
    // care, the route goes when it expires: what the care keeps.
    void uplinkKeepsItsDefaultRoute_data()
    {
        QTest::addColumn<bool>("undoTheCare");
        QTest::newRow("as activation leaves it") << false;
        QTest::newRow("accept_ra put back to 1") << true;
    }
    void uplinkKeepsItsDefaultRoute()
    {
        QFETCH(bool, undoTheCare);
        constexpr int lifetimeSeconds = 30;
        QVERIFY(HostFixture::sh(
            QStringLiteral("set -e\n"
                           "ip netns exec %1 sysctl -qw net.ipv6.conf.eth0u.disable_ipv6=0\n"
                           // A router: its neighbour advertisements say so,
                           // or the host would drop the route it learnt.
                           "ip netns exec %1 sysctl -qw net.ipv6.conf.all.forwarding=1\n"
                           "ip -n %1 -6 addr replace fd99:1::1/64 dev eth0u nodad\n"
                           "ip netns exec %1 dnsmasq --conf-file=/dev/null --pid-file=%2/ra.pid --port=0 "
                           "--interface=eth0u --bind-interfaces --enable-ra "
                           "--dhcp-range=::,constructor:eth0u,ra-only,64 --ra-param=eth0u,4,%3\n")
                .arg(uplinkNs, work)
                .arg(lifetimeSeconds)));
        // The default route learnt from the advertisements, as the kernel
        // lists it, and not expired: the listing may show an expired one
        // until it is collected. (A lookup would not do: it fails for a
        // moment now and then while an advertisement renews the route.)
        const auto hasRoute = [] {
            const QString route =
                HostFixture::output(QStringLiteral("ip -6 route show default dev eth0 proto ra | head -n 1"));
            static const QRegularExpression expired(QStringLiteral(" expires (-[0-9]+|0)sec "));
            return !route.isEmpty() && !expired.match(route).hasMatch();
        };
        QVERIFY(QTest::qWaitFor(hasRoute, 10000));

        QVERIFY(endedWith(activateOnce(), QStringLiteral("AP successfully activated")));
        QCOMPARE(sysctlValue(QStringLiteral("all/forwarding")), QStringLiteral("1"));
        // Switching forwarding on purges the default routes learnt from
        // advertisements wherever accept_ra is not 2: this one was kept.
        QVERIFY(hasRoute());
        if (undoTheCare)
            QVERIFY(HostFixture::sh(QStringLiteral("sysctl -qw net.ipv6.conf.eth0.accept_ra=1")));
        // Looked at until the route's lifetime has passed once (and a little).
        const bool gone = QTest::qWaitFor([&hasRoute] { return !hasRoute(); }, (lifetimeSeconds + 2) * 1000);
        QVERIFY2(gone == undoTheCare,
                 qPrintable(HostFixture::output(QStringLiteral("ip -6 route show dev eth0; ip -6 neigh show dev eth0; "
                                                               "sysctl net.ipv6.conf.eth0; date +%s.%N"))));
        if (undoTheCare)
            QVERIFY(HostFixture::sh(QStringLiteral("sysctl -qw net.ipv6.conf.eth0.accept_ra=2")));

        QVERIFY(endedWith(deactivateOnce(), QStringLiteral("AP successfully deactivated")));
        QCOMPARE(sysctlValue(QStringLiteral("eth0/accept_ra")), QStringLiteral("1"));
        QCOMPARE(sysctlValue(QStringLiteral("all/forwarding")), QStringLiteral("0"));
        HostFixture::sh(QStringLiteral("kill $(cat %1/ra.pid); rm -f %1/ra.pid; "
                                       "ip netns exec %2 sysctl -qw net.ipv6.conf.all.forwarding=0; "
                                       "ip -n %2 -6 addr flush dev eth0u "
                                       "scope global; ip -6 addr flush dev eth0 scope global; "
                                       "ip -6 route flush dev eth0 proto ra")
                            .arg(work, uplinkNs));
    }
};

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], activateThenWaitArgument) == 0)
            return activateThenWait(argc, argv);
    }
    QCoreApplication application(argc, argv);
    TestIpv6Host test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ipv6host.moc"
