// The pre-flight check against a real host: the sandbox's network (a veth
// "wlan0" that is not wireless, an uplink "eth0" with the default route),
// real processes holding UDP ports 67 and 53, the real daemons' files, the
// sandbox's own firewall, and a fixture card folder mounted over wlan0's sysfs
// folder for the radio switches. Sandboxed: it changes /etc, /run, the
// firewall and the interfaces.

#include "support/HostFixture.h"
#include "support/PortHolder.h"

#include "apcontrol/Preflight.h"
#include "config/Masks.h"
#include "host/RadioCard.h"
#include "host/Wireless.h"
#include "settings/Settings.h"
#include "settings/SettingsCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

using Severity = Preflight::Severity;

// initTestCase() ends the whole run when this interpreter is absent, and the port tests expect
// their holders to be reported under the process name python3.
const QString python = QStringLiteral("/usr/bin/python3");

// The dnsmasq file made from the earlier default mask: no bind option.
const QByteArray wildcardFile = "interface=wlan0\ndhcp-range=192.168.112.2,192.168.112.225,1h\n";
// A hand-edited file binding the interface, loopback included.
const QByteArray bindWithLoopbackFile =
    "interface=wlan0\nbind-interfaces\ndhcp-range=192.168.112.2,192.168.112.225,1h\n";

// "<b|w> <text>" for each finding, b for blocking, w for warning.
QStringList describe(const QList<Preflight::Finding> &findings)
{
    // The order of the findings is kept, so comparing the result also checks the order in which
    // the pre-flight check reports. No findings give an empty list, which the tests expect where
    // nothing is wrong. Anything that is not Blocking is shown as "w".
    QStringList lines;
    for (const Preflight::Finding &finding : findings)
        lines.append((finding.severity == Severity::Blocking ? QStringLiteral("b ") : QStringLiteral("w "))
                     + finding.text);
    return lines;
}

// Builds the expected finding for one held port, in the form describe() gives it, for portsHeld()
// and portRuleFollowsTheFile(). The program's wording has to match it to the letter.
QString portText(int port, const QString &service, const QString &process, qint64 pid)
{
    // The arg() overload with several strings fills the places in one pass, so a process name
    // containing something like "%1" would not be filled in again. It takes strings only, hence
    // QString::number for the port and the process number.
    return QStringLiteral("b UDP port %1 (%2) is already used by %3 (process %4) on an address the access point "
                          "needs. Stop that program or make it free the port, then activate again.")
        .arg(QString::number(port), service, process, QString::number(pid));
}

} // namespace

// Sets up one state of the host at a time, runs the pre-flight check on freshly stored settings
// and compares the findings as text, severity included. The cases share one network, one firewall,
// one /etc and one settings file, so each change has to be undone before the next case. A failed
// QCOMPARE or QVERIFY returns from the function at once, which is why many cases keep the findings
// in "found", restore the host and only then compare.
class TestPreflightHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before each test function, and again before each row of one that has
    // data.
    void init();
    // Qt Test pairs a slot ending in _data with the slot of the same name without that ending, and
    // runs the latter once per row. Renaming one of a pair means renaming the other.
    void cleanHost_data();
    void cleanHost();
    void missingInterface();
    void veth();
    void nl80211Query_data();
    void nl80211Query();
    void radioSwitches_data();
    void radioSwitches();
    void portsHeld();
    void portRuleFollowsTheFile_data();
    void portRuleFollowsTheFile();
    void ownDnsmasqIsNoProblem();
    void hostapdMissingFromPath();
    void serviceScriptMissing();
    void uplink_data();
    void uplink();
    void ipv6Uplink_data();
    void ipv6Uplink();
    void forwardPolicyDrop();
    void storedWepKey_data();
    void storedWepKey();
    void hostFacts();
    void storedSettings_data();
    void storedSettings();

private:
    // The defaults are the sandbox's working uplink and no IPv6 for clients, so a case names only
    // what it wants to differ.
    QList<Preflight::Finding> check(const QString &iface, const QString &driver,
                                    const QString &uplink = QStringLiteral("eth0"), bool ipv6 = false);
    // Holds the single settings file the cases rewrite. It is made once for the whole test object
    // and deleted with it.
    QTemporaryDir m_folder;
};

// A failure in here makes Qt Test skip the test functions, so nothing on the machine has been
// touched by then.
void TestPreflightHost::initTestCase()
{
    // This has to stay the first check: the cases after it change the firewall, /etc and the
    // interfaces of whatever machine they run on.
    QVERIFY2(qEnvironmentVariableIsSet("AERISO_SANDBOX"), "runs only inside tools/aeriso-sandbox");
    QVERIFY(m_folder.isValid());
    QVERIFY(QFileInfo(python).isExecutable());
}

// Only the FORWARD policy is reset here. Addresses, routes, mounts, moved files and running
// daemons are left to the case that changed them.
void TestPreflightHost::init()
{
    // Each case starts from the sandbox's clean state.
    QVERIFY(HostFixture::sh(QStringLiteral("iptables -P FORWARD ACCEPT")));
}

// Stores a small set of settings and runs the pre-flight check on them. Cases that need other
// keys, such as a password or a network name, fill a store of their own instead, as storedWepKey()
// and storedSettings() do.
QList<Preflight::Finding> TestPreflightHost::check(const QString &iface, const QString &driver, const QString &uplink,
                                                   bool ipv6)
{
    const QString path = m_folder.filePath(QStringLiteral("Aeriso.conf"));
    // Without this a key stored by an earlier case would still count. The IPv6 keys are the
    // example: they are written only when asked for, so a row with IPv6 off would inherit them
    // from the row before.
    QFile::remove(path);
    SettingsStore settings(path);
    settings.setValue(Settings::Key::Iface, iface);
    settings.setValue(Settings::Key::Drive, driver);
    settings.setValue(Settings::Key::IpServer, QStringLiteral("192.168.112.1"));
    settings.setValue(Settings::Key::InternetIface, uplink);
    // With ipv6 false both keys stay unset instead of being stored as off, so those cases also
    // cover what the program assumes when nothing is stored.
    if (ipv6) {
        settings.setValue(Settings::Key::Ipv6, true);
        settings.setValue(Settings::Key::Ipv6Prefix, QStringLiteral("fd3c:29a0:5d60::/64"));
    }
    settings.sync();
    return Preflight::run(settings);
}

void TestPreflightHost::cleanHost_data()
{
    QTest::addColumn<QString>("driver");
    QTest::newRow("none") << "none";
    QTest::newRow("wired") << "wired";
}

void TestPreflightHost::cleanHost()
{
    // The sandbox as it starts: daemons installed, ports free, eth0 with the
    // default route, FORWARD accepting. A driver without radio: nothing to say.
    QFETCH(QString, driver);
    QCOMPARE(describe(check(QStringLiteral("wlan0"), driver)), QStringList());
}

void TestPreflightHost::missingInterface()
{
    // Exactly one finding, with a radio driver as well as without: an absent interface must not be
    // reported a second time as not being wireless.
    const QStringList expected = {
        QStringLiteral("b The interface wlan7 does not exist. Choose an existing wireless interface in the "
                       "options, then activate again."),
    };
    QCOMPARE(describe(check(QStringLiteral("wlan7"), QStringLiteral("nl80211"))), expected);
    QCOMPARE(describe(check(QStringLiteral("wlan7"), QStringLiteral("none"))), expected);
    // A name that would climb out of /sys/class/net is no interface either.
    QCOMPARE(describe(check(QStringLiteral("../../block"), QStringLiteral("none"))),
             QStringList{QStringLiteral("b The interface ../../block does not exist. Choose an existing wireless "
                                        "interface in the options, then activate again.")});
}

void TestPreflightHost::veth()
{
    // The sandbox's wlan0 is a veth: fine with "none", not wireless for a radio driver.
    QCOMPARE(describe(check(QStringLiteral("wlan0"), QStringLiteral("nl80211"))),
             QStringList{QStringLiteral("b The interface wlan0 is not a wireless interface. Choose a wireless "
                                        "interface in the options, then activate again.")});
}

// The first two interfaces exist but are not wireless, the third does not exist, and the last name
// is empty, so the query has different ways to fail.
void TestPreflightHost::nl80211Query_data()
{
    QTest::addColumn<QString>("iface");
    QTest::newRow("veth") << "wlan0";
    QTest::newRow("loopback") << "lo";
    QTest::newRow("absent") << "wlan7";
    QTest::newRow("implausible") << "";
}

void TestPreflightHost::nl80211Query()
{
    // No card in the sandbox: nl80211 answers with an error (or is not there
    // at all); that may not read as a card, which would then be judged as
    // able or unable to be an access point.
    QFETCH(QString, iface);
    QVERIFY(!RadioCard::read(iface).has_value());
}

void TestPreflightHost::radioSwitches_data()
{
    // The two columns are the contents of the switch's files, with the line end that the kernel's
    // own sysfs files have.
    QTest::addColumn<QByteArray>("soft");
    QTest::addColumn<QByteArray>("hard");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("free") << QByteArray("0\n") << QByteArray("0\n") << QStringList();
    QTest::newRow("soft") << QByteArray("1\n") << QByteArray("0\n")
                          << QStringList{QStringLiteral(
                                 "b The radio of wlan0 is switched off (soft block). Switch it on with \"rfkill "
                                 "unblock wifi\", then activate again.")};
    QTest::newRow("hard") << QByteArray("0\n") << QByteArray("1\n")
                          << QStringList{QStringLiteral(
                                 "b The radio of wlan0 is switched off by a hardware switch (hard block). Turn on "
                                 "the computer's wireless switch or key, then activate again.")};
}

void TestPreflightHost::radioSwitches()
{
    // A card's sysfs folder (phy80211 with its rfkill switch) mounted over
    // wlan0's own: the interface reads as wireless, the switch's files decide.
    QFETCH(QByteArray, soft);
    QFETCH(QByteArray, hard);
    QFETCH(QStringList, expected);
    // The folder is the source of the mount, so it has to outlive it: the unmount below comes
    // before this object deletes the folder at the end of the function.
    QTemporaryDir fixture;
    QVERIFY(fixture.isValid());
    // Imitates the kernel's layout, where a wireless interface has a phy80211 entry and the card's
    // rfkill switches appear below it as rfkill0 and so on.
    const QString rfkill = fixture.filePath(QStringLiteral("phy80211/rfkill0"));
    QVERIFY(QDir().mkpath(rfkill));
    // The kernel gives wireless interfaces a folder of this name. The sandbox's veth has none,
    // which is why the radio cases need the fixture.
    QVERIFY(QDir().mkpath(fixture.filePath(QStringLiteral("wireless"))));
    // "wlan" is the type rfkill gives a Wi-Fi switch, as opposed to one for Bluetooth, for
    // example.
    QVERIFY(HostFixture::writeFile(rfkill + QStringLiteral("/type"), "wlan\n"));
    QVERIFY(HostFixture::writeFile(rfkill + QStringLiteral("/soft"), soft));
    QVERIFY(HostFixture::writeFile(rfkill + QStringLiteral("/hard"), hard));
    // The entry in /sys/class/net is a symbolic link to the device's folder. Resolving it once
    // gives mount and umount the same real path, and the result is empty when wlan0 does not
    // exist.
    const QString target = QFileInfo(QStringLiteral("/sys/class/net/wlan0")).canonicalFilePath();
    QVERIFY(!target.isEmpty());
    QVERIFY(HostFixture::sh(QStringLiteral("mount --bind '%1' '%2'").arg(fixture.path(), target)));
    const QStringList found = describe(check(QStringLiteral("wlan0"), QStringLiteral("nl80211")));
    // Unmounted before the comparison: if a failing row returned with the mount in place, later
    // cases would go on seeing wlan0 as a wireless card.
    QVERIFY(HostFixture::sh(QStringLiteral("umount '%1'").arg(target)));
    QCOMPARE(found, expected);
}

void TestPreflightHost::portsHeld()
{
    // The file the program generates: dnsmasq binds the access point's
    // interface, not the loopback one.
    QVERIFY(Masks::writeConfig(Masks::Dnsmasq, QStringLiteral("/etc/dnsmasq.conf"), CreateConfig(Masks::Dnsmasq)));
    QVERIFY(HostFixture::sh(QStringLiteral("ip addr add 192.168.112.1/24 dev wlan0")));
    PortHolder dhcp;        // any IPv4 address, port 67
    PortHolder dnsOnAp;     // the access point's address, port 53
    PortHolder dnsAny6;     // any IPv6 address, port 53
    PortHolder dnsLoopback; // a local resolver's address: no matter
    QVERIFY(dhcp.start(QStringLiteral("0.0.0.0"), 67));
    QVERIFY(dnsOnAp.start(QStringLiteral("192.168.112.1"), 53));
    QVERIFY(dnsAny6.start(QStringLiteral("::"), 53));
    QVERIFY(dnsLoopback.start(QStringLiteral("127.0.0.53"), 53));
    // The state is recorded after the address and the holders are in place, so that any later
    // difference comes from the check itself.
    const QString forwardingBefore = HostFixture::output(QStringLiteral("sysctl -n net.ipv4.ip_forward"));
    // The comment lines of iptables-save carry the time of the call and would differ between two
    // calls even with the same rules.
    const QString rulesBefore = HostFixture::output(QStringLiteral("iptables-save | grep -v '^#'"));
    const QString addressesBefore = HostFixture::output(QStringLiteral("ip addr show wlan0"));

    const QStringList found = describe(check(QStringLiteral("wlan0"), QStringLiteral("none")));
    // Also guards the lines below: with fewer findings, at(0) and begin() + 1 would reach outside
    // the list, and a failing QCOMPARE returns first.
    QCOMPARE(found.size(), 3);
    QCOMPARE(found.at(0), portText(67, QStringLiteral("DHCP"), QStringLiteral("python3"), dhcp.pid()));
    // Both port 53 holders, in whichever order the kernel lists them.
    QCOMPARE(QSet<QString>(found.begin() + 1, found.end()),
             (QSet<QString>{portText(53, QStringLiteral("DNS"), QStringLiteral("python3"), dnsOnAp.pid()),
                            portText(53, QStringLiteral("DNS"), QStringLiteral("python3"), dnsAny6.pid())}));

    // Looking changed nothing.
    QCOMPARE(HostFixture::output(QStringLiteral("sysctl -n net.ipv4.ip_forward")), forwardingBefore);
    QCOMPARE(HostFixture::output(QStringLiteral("iptables-save | grep -v '^#'")), rulesBefore);
    QCOMPARE(HostFixture::output(QStringLiteral("ip addr show wlan0")), addressesBefore);
    // Later cases expect wlan0 without this address; portRuleFollowsTheFile() adds it again and
    // would fail if it were still there.
    QVERIFY(HostFixture::sh(QStringLiteral("ip addr del 192.168.112.1/24 dev wlan0")));
}

void TestPreflightHost::portRuleFollowsTheFile_data()
{
    // Each holder "address port protocols reuse|-" or "libvirt" (a dnsmasq
    // serving a virtual machines' bridge as libvirt runs it); the file
    // "generated" (by the program, from the default masks), "wildcard" or
    // "bind with lo"; the findings as "port:index of the holder named".
    QTest::addColumn<QStringList>("holders");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("findings");
    const QStringList resolved{QStringLiteral("127.0.0.53 53 ut reuse")};
    QTest::newRow("systemd-resolved's stub, generated file") << resolved << "generated" << QStringList{};
    QTest::newRow("systemd-resolved's stub, file without bind option")
        << resolved << "wildcard" << QStringList{QStringLiteral("53:0")};
    const QStringList local{QStringLiteral("127.0.0.1 53 ut -")};
    QTest::newRow("resolver on 127.0.0.1, generated file") << local << "generated" << QStringList{};
    // dnsmasq adds the loopback interface by itself when a file names other interfaces, so
    // bind-interfaces alone still makes it bind 127.0.0.1.
    QTest::newRow("resolver on 127.0.0.1, bind-interfaces with lo")
        << local << "bind with lo" << QStringList{QStringLiteral("53:0")};
    QTest::newRow("DNS on the access point's address, generated file")
        << QStringList{QStringLiteral("192.168.112.1 53 u -")} << "generated" << QStringList{QStringLiteral("53:0")};
    // Port 67: dnsmasq binding its interface shares it with a socket that
    // allows sharing; without a bind option it shares it with none.
    const QStringList sharing{QStringLiteral("0.0.0.0 67 u reuse")};
    QTest::newRow("DHCP socket that shares, generated file") << sharing << "generated" << QStringList{};
    QTest::newRow("DHCP socket that shares, file without bind option")
        << sharing << "wildcard" << QStringList{QStringLiteral("67:0")};
    // The address makes no difference for DHCP: dnsmasq binds its port 67 socket to any address
    // even with bind-interfaces, so a socket on an unrelated address clashes unless both allow
    // sharing.
    QTest::newRow("DHCP socket on another address that does not share, generated file")
        << QStringList{QStringLiteral("198.18.0.1 67 u -")} << "generated" << QStringList{QStringLiteral("67:0")};
    QTest::newRow("libvirt's dnsmasq, generated file")
        << QStringList{QStringLiteral("libvirt")} << "generated" << QStringList{};
    // One process holds both ports, so index 0 appears twice. The lists are compared in order,
    // hence port 67 before port 53.
    QTest::newRow("libvirt's dnsmasq, file without bind option")
        << QStringList{QStringLiteral("libvirt")} << "wildcard"
        << QStringList{QStringLiteral("67:0"), QStringLiteral("53:0")};
}

// Writes the dnsmasq file, starts the holders, runs the check, then starts a real dnsmasq on the
// same file. The check has to match the row and dnsmasq has to agree, so a wrong expectation in
// the table shows up as well.
void TestPreflightHost::portRuleFollowsTheFile()
{
    QFETCH(QStringList, holders);
    QFETCH(QString, file);
    QFETCH(QStringList, findings);
    const QString conf = QStringLiteral("/etc/dnsmasq.conf");
    if (file == QLatin1String("generated"))
        QVERIFY(Masks::writeConfig(Masks::Dnsmasq, conf, CreateConfig(Masks::Dnsmasq)));
    else
        QVERIFY(HostFixture::writeFile(conf, file == QLatin1String("wildcard") ? wildcardFile : bindWithLoopbackFile));
    QVERIFY(HostFixture::sh(QStringLiteral("sysctl -qw net.ipv6.conf.wlan0.disable_ipv6=1 && "
                                           "ip addr add 192.168.112.1/24 dev wlan0 && ip link set wlan0 up")));

    // Held by pointer, so a PortHolder is never moved when the vector grows, and clear() can end
    // them all at a chosen point.
    std::vector<std::unique_ptr<PortHolder>> started;
    // Runs parallel to "holders": one entry per holder in the same order, libvirt's dnsmasq
    // included. "started" has no entry for libvirt, so its positions must not be used with the
    // indexes in the findings.
    QList<qint64> pids;
    const QString libvirtPid = QStringLiteral("/run/aeriso-test-libvirt.pid");
    for (const QString &holder : holders) {
        if (holder == QLatin1String("libvirt")) {
            // One end of a veth pair stands in for the virtual machines' bridge. The configuration
            // file /dev/null keeps this dnsmasq from reading /etc/dnsmasq.conf, the file under
            // test, and --leasefile-ro keeps it from writing a lease file.
            QVERIFY(HostFixture::sh(
                QStringLiteral("ip link add virbr0 type veth peer name virbr0p && "
                               "sysctl -qw net.ipv6.conf.virbr0.disable_ipv6=1 && "
                               "ip addr add 192.168.122.1/24 dev virbr0 && ip link set virbr0 up && "
                               "dnsmasq --conf-file=/dev/null --pid-file=%1 --except-interface=lo --bind-dynamic "
                               "--interface=virbr0 --dhcp-range=192.168.122.2,192.168.122.254 --leasefile-ro")
                    .arg(libvirtPid)));
            // dnsmasq goes to the background, so its process number is known only from the pid
            // file. Reading that too early would put a 0 into the list.
            QVERIFY(HostFixture::waitFor([&] { return HostFixture::processAlive(libvirtPid); }));
            pids.append(HostFixture::output(QStringLiteral("cat ") + libvirtPid).toLongLong());
            continue;
        }
        const QStringList words = holder.split(QLatin1Char(' '));
        started.push_back(std::make_unique<PortHolder>());
        QVERIFY(started.back()->start(words.at(0), words.at(1).toInt(), words.at(2),
                                      words.at(3) == QLatin1String("reuse")));
        pids.append(started.back()->pid());
    }

    // Has to run before the judge below starts, which would otherwise hold the ports itself.
    const QStringList found = describe(check(QStringLiteral("wlan0"), QStringLiteral("none")));
    // The real dnsmasq on the same file is the judge: it comes up exactly when
    // the check found nothing in its way.
    QProcess judge;
    // dnsmasq reports a failed start on the error channel; merged, that text is in judgeSaid for
    // the check on its wording and for the failure messages.
    judge.setProcessChannelMode(QProcess::MergedChannels);
    judge.start(QStringLiteral("dnsmasq"),
                {QStringLiteral("-C"), conf, QStringLiteral("--pid-file=/run/aeriso-judge.pid"),
                 QStringLiteral("--leasefile-ro")});
    // On success dnsmasq puts itself in the background and the started process ends with code 0;
    // on failure it ends with another code. Either way waiting for the end works, and the 10
    // seconds only cover a hang.
    const bool judged = judge.waitForFinished(10000);
    const QString judgeSaid = QString::fromUtf8(judge.readAll());
    // Cleans up before anything is compared. The exit code is ignored because parts may be
    // missing: the judge has no pid file when it could not start, and virbr0 exists only in the
    // libvirt rows. Deleting virbr0 removes its peer virbr0p too.
    HostFixture::sh(QStringLiteral("[ -f /run/aeriso-judge.pid ] && kill $(cat /run/aeriso-judge.pid); "
                                   "rm -f /run/aeriso-judge.pid; "
                                   "[ -f %1 ] && kill $(cat %1); rm -f %1; ip link del virbr0 2>/dev/null; "
                                   "ip addr flush dev wlan0")
                        .arg(libvirtPid));
    started.clear();

    QStringList expected;
    // Turns "53:0" into the full sentence: port 53 gives the service DNS, and index 0 picks the
    // process number and the name of the first holder. The name is dnsmasq for libvirt and python3
    // for the others.
    for (const QString &finding : findings) {
        const int port = finding.section(QLatin1Char(':'), 0, 0).toInt();
        const qint64 pid = pids.at(finding.section(QLatin1Char(':'), 1).toInt());
        const QString name = holders.at(finding.section(QLatin1Char(':'), 1).toInt()) == QLatin1String("libvirt")
                               ? QStringLiteral("dnsmasq")
                               : QStringLiteral("python3");
        expected.append(portText(port, port == 67 ? QStringLiteral("DHCP") : QStringLiteral("DNS"), name, pid));
    }
    QCOMPARE(found, expected);
    // Checked before the exit code, which means nothing if the process has not finished in time.
    QVERIFY(judged);
    // Works in both directions: an expected finding while dnsmasq starts is as wrong as no finding
    // while it fails.
    QVERIFY2((judge.exitCode() == 0) == findings.isEmpty(), qPrintable(judgeSaid));
    // A failed start proves the point only if a taken port caused it; a mistake in the file would
    // also give a non-zero code.
    if (!findings.isEmpty())
        QVERIFY2(judgeSaid.contains(QLatin1String("Address already in use")), qPrintable(judgeSaid));
}

void TestPreflightHost::ownDnsmasqIsNoProblem()
{
    // The access point's own dnsmasq (its pid file is the service's) holds
    // port 53 and port 67 on every address: activation restarts it.
    const QString pidFile = QStringLiteral("/run/dnsmasq/dnsmasq.pid");
    // No bind option is given, so this dnsmasq takes the wildcard address, the widest possible
    // clash. Its pid file is what tells it apart from the dnsmasq that libvirt runs, which is
    // reported when it is in the way.
    QVERIFY(HostFixture::sh(QStringLiteral("mkdir -p /run/dnsmasq && dnsmasq --conf-file=/dev/null "
                                           "--pid-file=%1 --port=53 --dhcp-range=10.99.0.10,10.99.0.20 "
                                           "--interface=lo --except-interface=eth0")
                                .arg(pidFile)));
    QVERIFY(HostFixture::waitFor([&] { return QFileInfo::exists(pidFile); }));
    const QString held = HostFixture::output(QStringLiteral("grep -c ' 00000000:0035 ' /proc/net/udp"));
    // Kept until dnsmasq has been stopped. The command below reads the process state, the third
    // field of /proc/<pid>/stat, up to 250 times with 0.02 seconds between, so it gives up after
    // about 5 seconds.
    const QStringList found = describe(check(QStringLiteral("wlan0"), QStringLiteral("none")));
    // Another program of the same name with another pid file is a stranger.
    // Gone only when its process has ended (or is a zombie): until then it
    // holds both ports, and the next check would find them taken.
    QVERIFY(HostFixture::sh(QStringLiteral("p=$(cat %1) && kill $p && rm -f %1 && for i in $(seq 250); do "
                                           "s=$(awk '{print $3}' /proc/$p/stat 2>/dev/null); "
                                           "{ [ -z \"$s\" ] || [ \"$s\" = Z ]; } && exit 0; sleep 0.02; done; exit 1")
                                .arg(pidFile)));
    QVERIFY2(held.toInt() > 0, "dnsmasq did not take port 53 on every address");
    QCOMPARE(found, QStringList());
}

void TestPreflightHost::hostapdMissingFromPath()
{
    // A folder that offers dnsmasq alone. Debian installs both daemons in /usr/sbin, so leaving
    // that out of PATH hides hostapd without removing it, and the link keeps dnsmasq from being
    // reported too.
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    QVERIFY(QFile::link(QStringLiteral("/usr/sbin/dnsmasq"), bin.filePath(QStringLiteral("dnsmasq"))));
    const QByteArray path = qgetenv("PATH");
    // /usr/bin and /bin stay in the path for the ordinary tools. The variable belongs to the whole
    // process and to the programs it starts, so it is put back right after the check.
    qputenv("PATH", bin.path().toLocal8Bit() + ":/usr/bin:/bin");
    const QStringList found = describe(check(QStringLiteral("wlan0"), QStringLiteral("none")));
    qputenv("PATH", path);
    QCOMPARE(found, QStringList{QStringLiteral("b hostapd is not installed. Install the Debian package hostapd "
                                               "(apt install hostapd), then activate again.")});
}

void TestPreflightHost::serviceScriptMissing()
{
    // Moved aside, not deleted, so that the same file can come back. The dnsmasq program stays
    // installed, which makes the script the only thing missing.
    QVERIFY(HostFixture::sh(QStringLiteral("mv /etc/init.d/dnsmasq /etc/init.d/dnsmasq.away")));
    const QStringList found = describe(check(QStringLiteral("wlan0"), QStringLiteral("none")));
    // Put back before the comparison, so a failure here does not make the later cases report a
    // missing script.
    QVERIFY(HostFixture::sh(QStringLiteral("mv /etc/init.d/dnsmasq.away /etc/init.d/dnsmasq")));
    QCOMPARE(found, QStringList{QStringLiteral("b The service script /etc/init.d/dnsmasq is missing. Install the "
                                               "Debian package dnsmasq (apt install dnsmasq), then activate "
                                               "again.")});
}

// The problems here are warnings: without a working uplink the access point can still start, so
// the check must not block it.
void TestPreflightHost::uplink_data()
{
    QTest::addColumn<QString>("uplink");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("eth0, default route") << "eth0" << QStringList();
    QTest::newRow("absent") << "eth9"
                            << QStringList{QStringLiteral(
                                   "w The Internet interface eth9 does not exist: the access point will work, but "
                                   "its clients will have no Internet access. Choose the interface that leads to "
                                   "the Internet in the options.")};
    // lo exists, so this row gets past the question of existence and reaches the one about the
    // default route.
    QTest::newRow("no default route") << "lo"
                                      << QStringList{QStringLiteral(
                                             "w The Internet interface lo has no default route: the access point "
                                             "will work, but its clients may have no Internet access. Connect lo "
                                             "to the Internet first.")};
}

void TestPreflightHost::uplink()
{
    QFETCH(QString, uplink);
    QFETCH(QStringList, expected);
    QCOMPARE(describe(check(QStringLiteral("wlan0"), QStringLiteral("none"), uplink)), expected);
}

void TestPreflightHost::ipv6Uplink_data()
{
    // The sandbox's eth0 has IPv6 but no IPv6 default route until one is
    // added (as router advertisements or a static set-up give it).
    QTest::addColumn<bool>("ipv6");
    QTest::addColumn<bool>("route");
    QTest::addColumn<QStringList>("expected");
    // The only one of the four combinations with a finding is IPv6 on without a route. With IPv6
    // off, the missing route must not be mentioned.
    const QStringList localOnly{QStringLiteral(
        "w IPv6 for clients is on, but the Internet interface eth0 has no IPv6 default route: clients get IPv6 "
        "addresses on the access point's network only (no Internet over IPv6); IPv4 still takes them to the "
        "Internet.")};
    QTest::newRow("IPv6 on, no IPv6 route") << true << false << localOnly;
    QTest::newRow("IPv6 on, IPv6 default route") << true << true << QStringList();
    QTest::newRow("IPv6 off, no IPv6 route") << false << false << QStringList();
    QTest::newRow("IPv6 off, IPv6 default route") << false << true << QStringList();
}

void TestPreflightHost::ipv6Uplink()
{
    QFETCH(bool, ipv6);
    QFETCH(bool, route);
    QFETCH(QStringList, expected);
    // Starts without an IPv6 default route, whatever an earlier row left. The closing "true" makes
    // the command succeed when there was none to delete.
    QVERIFY(HostFixture::sh(QStringLiteral("ip -6 route del default dev eth0 2>/dev/null; true")));
    if (route) {
        // The address comes first because the gateway 2001:db8:18::2 is reachable only through its
        // /64 network. "nodad" skips the duplicate address check, so the address is usable at
        // once. The range is the one reserved for documentation.
        QVERIFY(HostFixture::sh(QStringLiteral("ip -6 addr add 2001:db8:18::1/64 dev eth0 nodad && "
                                               "ip -6 route add default via 2001:db8:18::2 dev eth0")));
    }
    const QStringList found =
        describe(check(QStringLiteral("wlan0"), QStringLiteral("none"), QStringLiteral("eth0"), ipv6));
    QVERIFY(HostFixture::sh(QStringLiteral("ip -6 route del default dev eth0 2>/dev/null; "
                                           "ip -6 addr del 2001:db8:18::1/64 dev eth0 2>/dev/null; true")));
    QCOMPARE(found, expected);
}

void TestPreflightHost::forwardPolicyDrop()
{
    QVERIFY(HostFixture::sh(QStringLiteral("iptables -P FORWARD DROP")));
    const QStringList found = describe(check(QStringLiteral("wlan0"), QStringLiteral("none")));
    // Restored before the comparison; init() would also do it before the next case if this one
    // ended early.
    QVERIFY(HostFixture::sh(QStringLiteral("iptables -P FORWARD ACCEPT")));
    QCOMPARE(found,
             QStringList{QStringLiteral(
                 "w The firewall drops forwarded traffic (the FORWARD chain's policy is DROP, as Docker leaves "
                 "it). Activation adds rules that let the clients of wlan0 through, and deactivation removes them "
                 "again.")});
}

// The accepted lengths are tried from both sides: 13 characters and 26 hexadecimal digits pass, 11
// characters and 25 digits do not. The 25 digits also fail as plain text, since 25 is none of 5,
// 13 or 16.
void TestPreflightHost::storedWepKey_data()
{
    QTest::addColumn<QString>("protection");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("expected");
    const QStringList refused{QStringLiteral(
        "b The stored protection is WEP, and its key is not one a WEP network can use: it must have 5, 13 or 16 "
        "characters (Latin letters, digits, signs and blanks) or 10, 26 or 32 hexadecimal digits (0-9, a-f). "
        "Choose a protection in the options and save it (WPA/WPA2 or a newer one is safer than WEP), then "
        "activate again.")};
    QTest::newRow("WEP, 13 characters") << "WEP"
                                        << "abcdefghijklm" << QStringList();
    QTest::newRow("WEP, 26 hex digits") << "WEP"
                                        << "0123456789abcdef0123456789" << QStringList();
    QTest::newRow("WEP, 11 characters") << "WEP"
                                        << "abcdefghijk" << refused;
    QTest::newRow("WEP, 25 hex digits") << "WEP"
                                        << "0123456789abcdef012345678" << refused;
    // The same 11 characters that WEP refuses pass here, which shows that the WEP rule is applied
    // only when WEP is the stored protection.
    QTest::newRow("WPA/WPA2, 11 characters") << "WPA3"
                                             << "abcdefghijk" << QStringList();
}

void TestPreflightHost::storedWepKey()
{
    // The stored settings as activation reads them, on the sandbox's clean
    // host, where nothing else is found.
    QFETCH(QString, protection);
    QFETCH(QString, key);
    QFETCH(QStringList, expected);
    // The same file that check() uses, so it is removed first for the same reason. The first four
    // values are those check() would store for wlan0 without a radio driver; only the protection
    // and the key are new.
    const QString path = m_folder.filePath(QStringLiteral("Aeriso.conf"));
    QFile::remove(path);
    SettingsStore settings(path);
    settings.setValue(Settings::Key::Iface, QStringLiteral("wlan0"));
    settings.setValue(Settings::Key::Drive, QStringLiteral("none"));
    settings.setValue(Settings::Key::IpServer, QStringLiteral("192.168.112.1"));
    settings.setValue(Settings::Key::InternetIface, QStringLiteral("eth0"));
    settings.setValue(Settings::Key::Protection, protection);
    settings.setValue(Settings::Key::Password, key);
    settings.sync();
    QCOMPARE(describe(Preflight::run(settings)), expected);
}

void TestPreflightHost::hostFacts()
{
    // The sandbox's links, and the countries of the regulatory database the
    // host has installed (wireless-regdb).
    const SettingsCheck::HostFacts facts = SettingsCheck::hostFacts();
    // The comparison is exact, order included. An interface left behind by an earlier case, such
    // as virbr0, would make it fail.
    QCOMPARE(facts.interfaces, (QStringList{"lo", "wlan0", "eth0"}));
    // Separates the two possible causes of a failure: a host without the database stops here, a
    // database the program cannot read stops at the next line.
    QVERIFY(QFileInfo(QStringLiteral("/lib/firmware/regulatory.db")).isFile());
    QVERIFY(facts.regulatoryDatabase);
    // The code is passed as the message too, so a failure names the country that is missing.
    for (const char *code : {"DE", "GB", "RU", "US"})
        QVERIFY2(facts.countries.contains(QLatin1String(code)), code);
    // "00" is the database's entry for the world-wide default rules, not a country one could
    // choose.
    QVERIFY(!facts.countries.contains(QStringLiteral("00")));
    // The country code of the United Kingdom is GB, which the loop above looks for; UK is not an
    // entry of its own.
    QVERIFY(!facts.countries.contains(QStringLiteral("UK")));
}

void TestPreflightHost::storedSettings_data()
{
    QTest::addColumn<QString>("iface");
    QTest::addColumn<QString>("uplink");
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<QString>("rangeStart");
    QTest::addColumn<QStringList>("expected");
    // The end shared by the findings about a single setting. It begins with a blank because it is
    // appended to a full sentence, and each row fills in its key, for example AP/SSID.
    const QString fix = QStringLiteral(" Correct the setting %1 in the options and save it, then activate again.");
    // The uplink is named as the access point's own, and not again as one
    // without a default route.
    QTest::newRow("uplink is the access point")
        << "wlan0"
        << "wlan0"
        << "MyWiFI_AP"
        << "192.168.112.2"
        << QStringList{QStringLiteral("b The interface to access the Internet, wlan0, is the access point's own "
                                      "interface (WiFi device for AP). Choose the interface that leads to the "
                                      "Internet.")
                       + fix.arg(QStringLiteral("DHCP/Internet_iface"))};
    // A missing interface is named once, as before.
    QTest::newRow("missing interface") << "wlan7"
                                       << "eth0"
                                       << "MyWiFI_AP"
                                       << "192.168.112.2"
                                       << QStringList{QStringLiteral("b The interface wlan7 does not exist. Choose an "
                                                                     "existing wireless interface in the options, then "
                                                                     "activate again.")};
    // The name of 33 one-byte letters is just over the limit of 32. The range starts at .240 while
    // its end, which is not stored, is .225. Both mistakes have to be reported in one run, the
    // name first.
    QTest::newRow("two at once")
        << "wlan0"
        << "eth0" << QString(33, QLatin1Char('x')) << "192.168.112.240"
        << QStringList{QStringLiteral("b The network name (SSID) takes 33 bytes: it must take 1 to 32. A Latin letter, "
                                      "a digit or a sign takes one byte, other characters take 2 to 4 (a Cyrillic "
                                      "letter 2, a Chinese character 3, an emoji 4).")
                           + fix.arg(QStringLiteral("AP/SSID")),
                       QStringLiteral("b The IP range for clients runs backwards: its first address 192.168.112.240 "
                                      "comes after its last address 192.168.112.225.")
                           + fix.arg(QStringLiteral("DHCP/IP_CLIENT1"))};
}

// Stores neither the access point's own address nor the end of the range, so these rows also
// depend on the values the program uses when nothing is stored.
void TestPreflightHost::storedSettings()
{
    QFETCH(QString, iface);
    QFETCH(QString, uplink);
    QFETCH(QString, ssid);
    QFETCH(QString, rangeStart);
    QFETCH(QStringList, expected);
    const QString path = m_folder.filePath(QStringLiteral("Aeriso.conf"));
    QFile::remove(path);
    SettingsStore settings(path);
    settings.setValue(Settings::Key::Iface, iface);
    settings.setValue(Settings::Key::Drive, QStringLiteral("none"));
    settings.setValue(Settings::Key::InternetIface, uplink);
    settings.setValue(Settings::Key::SSID, ssid);
    // The range's end as the daemons' files get it when none is stored.
    settings.setValue(Settings::Key::IpClient1, rangeStart);
    settings.sync();
    QCOMPARE(describe(Preflight::run(settings)), expected);
}

// The guiless variant creates a QCoreApplication, so the test runs without a display. The moc file
// has to be included below because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestPreflightHost)
#include "tst_preflight_host.moc"
