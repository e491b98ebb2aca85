#include "support/HostFixture.h"
#include "support/SandboxRecord.h"
#include "support/SequenceFixture.h"
#include "support/SequenceRun.h"

#include "apcontrol/AccessPoint.h"
#include "apcontrol/ActivateAP.h"
#include "apcontrol/DisActiveAP.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTranslator>

using namespace SequenceFixture;
using SequenceExpect::logOnly;
using SequenceExpect::step;

namespace {

const QString activate = QStringLiteral("Activate system");
const QString deactivate = QStringLiteral("Disactivate system");

// The activation's reports up to and including a given step, all successful.
QStringList activationUpTo(int lastStep)
{
    const QList<QStringList> steps = {
        step(activate, 1, QStringLiteral("Preparation of the device has successfully completed"), 10),
        step(activate, 1, QStringLiteral("Address setting is completed"), 20),
        step(activate, 1, QStringLiteral("The device is ready for use"), 30),
        step(activate, 1, QStringLiteral("IP Forward is successfully activated"), 45),
        step(activate, 1, QStringLiteral("NAT is successfully activated"), 65),
        step(activate, 1, QStringLiteral("DNSMASQ successfully launched"), 80),
        step(activate, 1, QStringLiteral("Hostapd successfully launched"), 95),
    };
    QStringList events;
    for (int i = 0; i < lastStep; ++i)
        events += steps.at(i);
    return events;
}

const QString activationClosed = logOnly(activate, 0, QStringLiteral("Activation sequence is completed"));
const QString deactivationClosed = logOnly(deactivate, 0, QStringLiteral("Shutdown sequence is completed"));

// The end of every activation: the end signal, then the closing log line.
const QStringList activationEnd = {QStringLiteral("end"), activationClosed};

// What an activation that failed after it changed the host logs as it puts
// back what it changed (`lines`, latest change first), then its report of
// that, ahead of its end.
QStringList rolledBack(const QStringList &lines)
{
    QStringList events;
    for (const QString &line : lines)
        events.append(logOnly(activate, 0, line));
    events.append(logOnly(activate, 0,
                          QStringLiteral("The activation failed: what it had changed on the host has been put back.")));
    return events;
}

QString ruleRemoved(const QString &uplink)
{
    return QStringLiteral(
               "The firewall rule \"POSTROUTING -o %1 -m comment --comment aeriso -j MASQUERADE\" added for the access point has been "
               "removed.")
        .arg(uplink);
}

QString addressRemoved(const QString &address)
{
    return QStringLiteral("The address %1 set on wlan0 for the access point has been removed.").arg(address);
}

const QString forwardingOffAgain =
    QStringLiteral("IP forwarding has been switched off again, as it was before the access point was activated.");
const QString hostapdMaskedAgainText =
    QStringLiteral("hostapd.service has been masked again, as it was before the access point was activated.");

const QStringList activationSucceeded =
    activationUpTo(7)
    + QStringList{QStringLiteral("percent 100"), QStringLiteral("step AP successfully activated"),
                  QStringLiteral("end"), activationClosed};

// The information lines a daemon's start step adds before its report.
const QString dnsmasqRestarted =
    logOnly(activate, 0, QStringLiteral("DNSMASQ was already running and is restarted to read the new configuration"));
const QString hostapdRestarted =
    logOnly(activate, 0, QStringLiteral("Hostapd was already running and is restarted to read the new configuration"));
const QString hostapdUnmasked =
    logOnly(activate, 0,
            QStringLiteral("hostapd.service was masked and has been unmasked for the access point; it is "
                           "masked again when the access point is deactivated or the program is closed."));
const QString hostapdMaskedAgain =
    logOnly(deactivate, 0,
            QStringLiteral("hostapd.service has been masked again, as it was before the access point was "
                           "activated."));

// A successful activation with `beforeDnsmasq` and `beforeHostapd` logged
// ahead of the two daemons' reports.
QStringList activationWith(const QStringList &beforeDnsmasq, const QStringList &beforeHostapd)
{
    return activationUpTo(5) + beforeDnsmasq + step(activate, 1, QStringLiteral("DNSMASQ successfully launched"), 80)
         + beforeHostapd + step(activate, 1, QStringLiteral("Hostapd successfully launched"), 95)
         + QStringList{QStringLiteral("percent 100"), QStringLiteral("step AP successfully activated"),
                       QStringLiteral("end"), activationClosed};
}

// The lines a failed daemon start logs after its failure step, in `events`
// from index `from` on: error lines of the activation up to the step text
// that points to them, which must follow, then what putting the host back
// logged (`rollBack`), then the run's end. Each line is given without its
// "log" prefix, sender and type. Fails the current test (and returns
// nothing) when the events are not so.
QStringList daemonWords(const QStringList &events, int from, const QString &pointer, const QStringList &rollBack)
{
    const QString prefix = QStringLiteral("log ") + activate + QLatin1Char('|');
    QStringList words;
    int i = from;
    for (; i < events.size() && events.at(i).startsWith(prefix) && events.at(i).endsWith(QLatin1String("|2")); ++i)
        words.append(events.at(i).mid(prefix.size()).chopped(2));
    if (events.mid(i) != QStringList{QStringLiteral("step ") + pointer} + rollBack + activationEnd) {
        qWarning() << "after the daemon's lines:" << events.mid(i);
        return {};
    }
    return words;
}

// What a first activation logs besides the steps where hostapd's unit comes
// masked, as systemd hosts have it after installation.
QStringList unmaskedInThisMode()
{
    return systemdMode() ? QStringList{hostapdUnmasked} : QStringList();
}

// A successful deactivation with `afterHostapd` logged after hostapd's step.
QStringList deactivationWith(const QStringList &afterHostapd)
{
    return step(deactivate, 1, QStringLiteral("The device is successfully disabled"), 25)
         + step(deactivate, 1, QStringLiteral("DNSMASQ is disabled successfully"), 50)
         + step(deactivate, 1, QStringLiteral("Hostapd is disabled successfully"), 75) + afterHostapd
         + step(deactivate, 1, QStringLiteral("IP Forward successfully disabled"), 95)
         + QStringList{QStringLiteral("percent 100"), QStringLiteral("step AP successfully deactivated"),
                       QStringLiteral("end"), deactivationClosed};
}

// A deactivation with nothing on the undo record.
const QStringList deactivationSucceeded = deactivationWith({});

// What deactivation logs when it takes off what an activation with the
// default settings put on the record: the NAT rule, then wlan0's address
// (the latest change first).
const QStringList undoneDefaults = {
    logOnly(
        deactivate, 0,
        QStringLiteral(
            "The firewall rule \"POSTROUTING -o eth0 -m comment --comment aeriso -j MASQUERADE\" added for the access point has "
            "been removed.")),
    logOnly(deactivate, 0,
            QStringLiteral("The address 192.168.112.1/24 set on wlan0 for the access point has been removed.")),
};

// The undo record after an activation with the default settings on a host
// where wlan0 had no address, forwarding was off and no rule had ever gone
// into the nat table (so the table itself came with the rule).
const QString recordedDefaults =
    QStringLiteral("address wlan0 192.168.112.1/24\n"
                   "forwarding 0\n"
                   "table nat\n"
                   "rule nat POSTROUTING -o eth0 -m comment --comment aeriso -j MASQUERADE");

// A run the pre-flight check stopped with `finding`: its error line and
// step text, then the run's closing; nothing else.
QStringList stoppedBeforeAnyChange(const QString &finding)
{
    return QStringList{QStringLiteral("log ") + activate + QLatin1Char('|') + finding + QStringLiteral("|2"),
                       QStringLiteral("step ") + finding, QStringLiteral("end"), activationClosed};
}

const QString wlan7Missing = QStringLiteral("The interface wlan7 does not exist. Choose an existing wireless interface "
                                            "in the options, then activate again.");

// What deactivation logs after hostapd's step when activation unmasked it.
QStringList maskedAgainInThisMode()
{
    return systemdMode() ? QStringList{hostapdMaskedAgain} : QStringList();
}

// A stand-in for a network tool, first on PATH: writes each call's
// arguments, one per line, and a closing "--" line; exits with the status
// given for a call that has the argument `failing` (for iptables' -C).
bool installToolStandIn(const QString &tool, const QString &failing = QString(), int status = 0)
{
    const QString folder = records + QStringLiteral("/bin");
    return QDir().mkpath(folder)
        && HostFixture::writeFile(folder + QLatin1Char('/') + tool,
                                  QStringLiteral(
                                      "#!/bin/sh\n"
                                      "printf '%s\\n' \"$@\" -- >> %1/%2.calls\n"
                                      "for a in \"$@\"; do [ -n '%3' ] && [ \"$a\" = '%3' ] && exit %4; done\n"
                                      "exit 0\n")
                                      .arg(records, tool, failing)
                                      .arg(status)
                                      .toUtf8())
        && QFile::setPermissions(folder + QLatin1Char('/') + tool,
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QList<QStringList> toolCalls(const QString &tool)
{
    QFile file(records + QLatin1Char('/') + tool + QStringLiteral(".calls"));
    QList<QStringList> calls;
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    QStringList call;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line == QLatin1String("--")) {
            calls.append(call);
            call.clear();
        } else if (!line.isEmpty()) {
            call.append(line);
        }
    }
    return calls;
}

} // namespace

// The activation and deactivation sequences against the real ifconfig,
// sysctl and iptables, the host's service scripts and the real daemons.
class TestSequences : public QObject
{
    Q_OBJECT

private:
    QByteArray m_path = qgetenv("PATH");

    static void setSetting(const QString &key, const QString &value) { SettingsStore().setValue(key, value); }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QVERIFY(saveRealScripts());
    }
    void init()
    {
        qputenv("PATH", m_path);
        QVERIFY(reset());
        QDir(Settings::programFolder).removeRecursively();
        // wlan0 is a veth: no radio for the pre-flight check to look at.
        setSetting(Settings::Key::Drive, QStringLiteral("wired"));
    }
    void cleanupTestCase()
    {
        qputenv("PATH", m_path);
        reset();
    }

    // A worker never has a parent, so that it can be moved; the access
    // point runs it on its sequences' thread, not on the GUI thread.
    void workerRunsOnTheSequencesThread()
    {
        QObject parent;
        ActivateAP activation(&parent);
        QCOMPARE(activation.parent(), nullptr);
        DisActiveAP deactivation(&parent);
        QCOMPARE(deactivation.parent(), nullptr);

        SettingsStore().setValue(Settings::Key::Iface, QStringLiteral("wlan7"));
        AccessPoint accessPoint(testTiming());
        QSignalSpy finished(&accessPoint, &AccessPoint::finished);
        QThread *stepThread = nullptr;
        connect(
            &accessPoint, &AccessPoint::step, this, [&stepThread] { stepThread = QThread::currentThread(); },
            Qt::DirectConnection);
        QVERIFY(accessPoint.activate());
        QPointer<QObject> worker = accessPoint.worker();
        QVERIFY(worker);
        QVERIFY(finished.wait(20000));
        // Relayed to this thread; the worker ran elsewhere and is gone.
        QCOMPARE(stepThread, QThread::currentThread());
        QTRY_VERIFY(worker.isNull());
        QVERIFY(!accessPoint.busy());
    }

    // With the default settings: wlan0, 192.168.112.1/24, NAT towards eth0.
    // A second activation leaves one NAT rule and records nothing more;
    // deactivation takes off the rule and the address it recorded.
    void activateTwiceThenDeactivate()
    {
        QTest::ignoreMessage(QtDebugMsg, "Preparation device ... OK");
        QTest::ignoreMessage(QtDebugMsg, "Check device ... OK");
        QTest::ignoreMessage(QtDebugMsg, "Starting device ... OK");
        QTest::ignoreMessage(QtDebugMsg, "Enable IP Forwardng ... OK");
        QTest::ignoreMessage(QtDebugMsg, "Set rules to IPTABLES ... OK");
        QTest::ignoreMessage(QtDebugMsg, "Starting DNSMASQ ... OK");
        QTest::ignoreMessage(QtDebugMsg, "Starting Hostapd ... OK");
        QTest::ignoreMessage(QtDebugMsg, "\"AP is running!\\n\"");
        SequenceRun first;
        runSequence(new ActivateAP(nullptr, testTiming()), &ActivateAP::reset_status_active, &first);
        QCOMPARE(first.events, activationWith({}, unmaskedInThisMode()));
        QCOMPARE(wlan0Addresses(), QStringLiteral("192.168.112.1/24"));
        QVERIFY(wlan0Up());
        QCOMPARE(forwarding(), QStringLiteral("1"));
        QCOMPARE(natRules(),
                 QStringList{QStringLiteral("-A POSTROUTING -o eth0 -m comment --comment aeriso -j MASQUERADE")});
        QVERIFY(daemonRuns(QStringLiteral("dnsmasq")));
        QVERIFY(daemonRuns(QStringLiteral("hostapd")));
        const QString record =
            recordedDefaults + (systemdMode() ? QStringLiteral("\nunmasked hostapd.service") : QString());
        QCOMPARE(undoRecord(), record);

        // Both daemons run already: each is restarted to read its file anew.
        const QString dnsmasqPid = HostFixture::output(QStringLiteral("cat /run/dnsmasq/dnsmasq.pid"));
        const QString hostapdPid = HostFixture::output(QStringLiteral("cat /run/hostapd.pid"));
        SequenceRun second;
        runSequence(new ActivateAP(nullptr, testTiming()), &ActivateAP::reset_status_active, &second);
        QCOMPARE(second.events, activationWith({dnsmasqRestarted}, {hostapdRestarted}));
        QVERIFY(HostFixture::output(QStringLiteral("cat /run/dnsmasq/dnsmasq.pid")) != dnsmasqPid);
        QVERIFY(HostFixture::output(QStringLiteral("cat /run/hostapd.pid")) != hostapdPid);
        QCOMPARE(natRules(),
                 QStringList{QStringLiteral("-A POSTROUTING -o eth0 -m comment --comment aeriso -j MASQUERADE")});
        QVERIFY(daemonRuns(QStringLiteral("dnsmasq")));
        QVERIFY(daemonRuns(QStringLiteral("hostapd")));
        QCOMPARE(undoRecord(), record);

        QTest::ignoreMessage(QtDebugMsg, "\"AP is stoped!\\n\"");
        SequenceRun off;
        runSequence(new DisActiveAP(nullptr, testTiming()), &DisActiveAP::reset_status_disactive, &off);
        QCOMPARE(off.events, deactivationWith(maskedAgainInThisMode() + undoneDefaults));
        QVERIFY(!daemonRuns(QStringLiteral("dnsmasq")));
        QVERIFY(!daemonRuns(QStringLiteral("hostapd")));
        QCOMPARE(forwarding(), QStringLiteral("0"));
        QVERIFY(!wlan0Up());
        QCOMPARE(natRules(), QStringList());
        QCOMPARE(wlan0Addresses(), QString());
        QCOMPARE(undoRecord(), QStringLiteral("missing"));

        // Where systemd runs, the service scripts went through systemctl;
        // hostapd's unit was unmasked for the run and is masked again.
        if (systemdMode()) {
            QVERIFY(unitMasked(QStringLiteral("hostapd.service")));
            const QStringList expected = {
                QStringLiteral("systemctl show -p LoadState --value dnsmasq.service"),
                QStringLiteral("systemctl --no-pager start dnsmasq.service"),
                QStringLiteral("systemctl show -p LoadState --value hostapd.service"),
                QStringLiteral("systemctl unmask hostapd.service"),
                QStringLiteral("systemctl --no-pager start hostapd.service"),
                QStringLiteral("systemctl show -p LoadState --value dnsmasq.service"),
                QStringLiteral("systemctl --no-pager restart dnsmasq.service"),
                QStringLiteral("systemctl show -p LoadState --value hostapd.service"),
                QStringLiteral("systemctl --no-pager restart hostapd.service"),
                QStringLiteral("systemctl --no-pager stop dnsmasq.service"),
                QStringLiteral("systemctl --no-pager stop hostapd.service"),
                QStringLiteral("systemctl mask hostapd.service"),
            };
            QCOMPARE(unitCalls(), expected);
        } else {
            QCOMPARE(SandboxRecord::lines(), QStringList());
        }

        // Figures for the record, not a limit.
        qInfo("activation: %lld ms and %lld ms; deactivation: %lld ms", first.elapsedMs, second.elapsedMs,
              off.elapsedMs);
    }

    // A desktop run by systemd right after installation: hostapd.service
    // masked, dnsmasq.service running from boot on the package's own file.
    // Activation unmasks hostapd's unit (on the undo record) and restarts
    // dnsmasq on the program's file, whose range a real DHCP client is then
    // served from; deactivation stops both through systemctl and masks
    // hostapd's unit again.
    void activateFromTheInstalledState()
    {
        if (!systemdMode())
            QSKIP("needs the sandbox's systemd mode");
        const QString clientNs = QString::fromLocal8Bit(qgetenv("AERISO_SANDBOX_CLIENT_NS"));
        QVERIFY(!clientNs.isEmpty());
        QVERIFY(HostFixture::sh(QStringLiteral("sysctl -qw net.ipv6.conf.wlan0.disable_ipv6=1 && "
                                               "ip netns exec %1 sysctl -qw net.ipv6.conf.wlan0c.disable_ipv6=1 && "
                                               "ip -n %1 addr flush dev wlan0c && ip -n %1 link set wlan0c up")
                                    .arg(clientNs)));
        const qint64 bootPid = bootDnsmasq();
        QVERIFY(bootPid > 0);
        QVERIFY(daemonRuns(QStringLiteral("dnsmasq")));
        QVERIFY(unitMasked(QStringLiteral("hostapd.service")));
        // The program's files, as the options window writes them.
        QVERIFY(writeWorkingConfigs());

        SequenceRun on;
        runSequence(new ActivateAP(nullptr, testTiming()), &ActivateAP::reset_status_active, &on);
        QCOMPARE(on.events, activationWith({dnsmasqRestarted}, {hostapdUnmasked}));
        QVERIFY(daemonRuns(QStringLiteral("dnsmasq")));
        QVERIFY(daemonRuns(QStringLiteral("hostapd")));
        const qint64 newPid = HostFixture::output(QStringLiteral("cat /run/dnsmasq/dnsmasq.pid")).toLongLong();
        QVERIFY(newPid > 0);
        QVERIFY(newPid != bootPid);
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(bootPid)));
        QVERIFY(!unitMasked(QStringLiteral("hostapd.service")));
        QCOMPARE(undoRecord(), recordedDefaults + QStringLiteral("\nunmasked hostapd.service"));
        QCOMPARE(unitCalls(), (QStringList{
                                  QStringLiteral("systemctl show -p LoadState --value dnsmasq.service"),
                                  QStringLiteral("systemctl --no-pager restart dnsmasq.service"),
                                  QStringLiteral("systemctl show -p LoadState --value hostapd.service"),
                                  QStringLiteral("systemctl unmask hostapd.service"),
                                  QStringLiteral("systemctl --no-pager start hostapd.service"),
                              }));

        // The client is served from the program's range, 192.168.112.2 to
        // 192.168.112.225; the package's file serves no DHCP at all.
        const QString ip = clientLease();
        const QStringList octets = ip.split(QLatin1Char('.'));
        QVERIFY2(octets.size() == 4 && ip.startsWith(QStringLiteral("192.168.112.")), qPrintable(ip));
        QVERIFY2(octets.at(3).toInt() >= 2 && octets.at(3).toInt() <= 225, qPrintable(ip));

        SandboxRecord::reset();
        SequenceRun off;
        runSequence(new DisActiveAP(nullptr, testTiming()), &DisActiveAP::reset_status_disactive, &off);
        QCOMPARE(off.events, deactivationWith(QStringList{hostapdMaskedAgain} + undoneDefaults));
        QVERIFY(!daemonRuns(QStringLiteral("dnsmasq")));
        QVERIFY(!daemonRuns(QStringLiteral("hostapd")));
        QCOMPARE(HostFixture::output(QStringLiteral("pgrep '^(dnsmasq|hostapd)$' || true")), QString());
        QVERIFY(unitMasked(QStringLiteral("hostapd.service")));
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
        QCOMPARE(HostFixture::output(QStringLiteral("systemctl is-active dnsmasq.service hostapd.service; true")),
                 QStringLiteral("inactive\ninactive"));
        QCOMPARE(unitCalls(), (QStringList{
                                  QStringLiteral("systemctl --no-pager stop dnsmasq.service"),
                                  QStringLiteral("systemctl --no-pager stop hostapd.service"),
                                  QStringLiteral("systemctl mask hostapd.service"),
                              }));
    }

    // Values from the settings reach the tools unchanged.
    void settingsReachTheTools()
    {
        setSetting(Settings::Key::IpServer, QStringLiteral("10.20.30.1"));
        setSetting(Settings::Key::Mask, QStringLiteral("255.255.0.0"));
        setSetting(Settings::Key::IpClient1, QStringLiteral("10.20.0.2"));
        setSetting(Settings::Key::IpClient2, QStringLiteral("10.20.0.225"));
        // An existing interface without a default route (the access point's
        // own is refused as the uplink).
        setSetting(Settings::Key::InternetIface, QStringLiteral("lo"));
        QVERIFY(installRecordingScript(QStringLiteral("dnsmasq")));
        QVERIFY(installRecordingScript(QStringLiteral("hostapd")));
        SequenceRun run;
        runSequence(new ActivateAP(nullptr, testTiming()), &ActivateAP::reset_status_active, &run);
        // A warning only: the access point works, without Internet.
        const QStringList noRoute = step(activate, 0,
                                         QStringLiteral("The Internet interface lo has no default route: the access "
                                                        "point will work, but its clients may have no Internet access. "
                                                        "Connect lo to the Internet first."));
        // The values show in what was put back after dnsmasq failed: the
        // rule toward the uplink and the address with its prefix.
        QCOMPARE(run.events, noRoute + activationUpTo(5) + step(activate, 2, QStringLiteral("Failed to start DNSMASQ!"))
                                 + rolledBack({ruleRemoved(QStringLiteral("lo")),
                                               QStringLiteral("The address 10.20.30.1/16 set on wlan0 for the access "
                                                              "point has been removed."),
                                               forwardingOffAgain})
                                 + activationEnd);
        QCOMPARE(wlan0Addresses(), QString());
        QCOMPARE(natRules(), QStringList());
        QCOMPARE(recordedScriptCalls(QStringLiteral("dnsmasq")), QStringList{QStringLiteral("start 1")});
        QCOMPARE(recordedScriptCalls(QStringLiteral("hostapd")), QStringList());
    }

    // Blanks and shell characters in an interface name: one argument, no
    // shell anywhere.
    void interfaceNameIsOneArgument()
    {
        const QString name = QStringLiteral("wl an0;touch /tmp/owned $(touch /tmp/owned2) `id` | \"x\" 'y' *");
        setSetting(Settings::Key::Iface, name);
        QVERIFY(installToolStandIn(QStringLiteral("ifconfig")));
        qputenv("PATH", (records + QStringLiteral("/bin:")).toUtf8() + m_path);
        SequenceRun run;
        runSequence(new ActivateAP(nullptr, testTiming()), &ActivateAP::reset_status_active, &run);
        // No interface has such a name (the kernel allows no blanks in one):
        // the run stops before any tool is called.
        // (The log line's fields are split at "|", which the name holds: the
        // step text shows the finding whole.)
        QCOMPARE(run.events.mid(1),
                 stoppedBeforeAnyChange(QStringLiteral("The interface %1 does not exist. Choose an existing wireless "
                                                       "interface in the options, then activate again.")
                                            .arg(name))
                     .mid(1));
        QCOMPARE(toolCalls(QStringLiteral("ifconfig")), QList<QStringList>());
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/owned")));
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/owned2")));

        SequenceRun off;
        runSequence(new DisActiveAP(nullptr, testTiming()), &DisActiveAP::reset_status_disactive, &off);
        QCOMPARE(off.events, deactivationSucceeded);
        QCOMPARE(toolCalls(QStringLiteral("ifconfig")), (QList<QStringList>{{name, QStringLiteral("down")}}));
    }

    // The program's marked masquerading rule is looked for with the same
    // arguments first and added only when iptables says it is not there;
    // every call waits for the xtables lock. A look that iptables cannot
    // answer (neither "present" nor "absent") fails the NAT step with
    // iptables' words, and the activation puts back what it changed.
    void natRuleAddedOnlyWhenMissing_data()
    {
        QTest::addColumn<int>("checkStatus");
        QTest::addColumn<bool>("added");
        QTest::addColumn<bool>("natStep");
        QTest::newRow("rule missing") << 1 << true << true;
        QTest::newRow("rule present") << 0 << false << true;
        QTest::newRow("check refused") << 2 << false << false;
    }
    void natRuleAddedOnlyWhenMissing()
    {
        QFETCH(int, checkStatus);
        QFETCH(bool, added);
        QFETCH(bool, natStep);
        const QString uplink = QStringLiteral("up link;$(reboot)");
        setSetting(Settings::Key::InternetIface, uplink);
        QVERIFY(installToolStandIn(QStringLiteral("iptables"), QStringLiteral("-C"), checkStatus));
        QVERIFY(installRecordingScript(QStringLiteral("dnsmasq")));
        QVERIFY(installRecordingScript(QStringLiteral("hostapd")));
        qputenv("PATH", (records + QStringLiteral("/bin:")).toUtf8() + m_path);
        SequenceRun run;
        runSequence(new ActivateAP(nullptr, testTiming()), &ActivateAP::reset_status_active, &run);
        const QStringList noUplink =
            step(activate, 0,
                 QStringLiteral("The Internet interface %1 does not exist: the access point will work, but its clients "
                                "will have no Internet access. Choose the interface that leads to the Internet in the "
                                "options.")
                     .arg(uplink));
        const QString marked =
            QStringLiteral("POSTROUTING -o %1 -m comment --comment aeriso -j MASQUERADE").arg(uplink);
        QStringList putBack = {addressRemoved(QStringLiteral("192.168.112.1/24")), forwardingOffAgain};
        // The stand-in answers "absent" to the look before the removal too:
        // the rule is not claimed as removed.
        if (added)
            putBack.prepend(
                QStringLiteral("The firewall rule \"%1\" added for the access point was gone already.").arg(marked));
        const QStringList failure =
            natStep ? step(activate, 2, QStringLiteral("Failed to start DNSMASQ!"))
                    : QStringList{logOnly(activate, 2,
                                          QStringLiteral("iptables could not look for the firewall rule \"%1\": "
                                                         "iptables ended with status 2")
                                              .arg(marked))}
                          + step(activate, 2,
                                 QStringLiteral("Failed to activate NAT! The firewall's own words are in the log."));
        QCOMPARE(run.events,
                 noUplink + activationUpTo(natStep ? 5 : 4) + failure + rolledBack(putBack) + activationEnd);
        const QStringList rule = {
            QStringLiteral("POSTROUTING"), QStringLiteral("-o"),      uplink,
            QStringLiteral("-m"),          QStringLiteral("comment"), QStringLiteral("--comment"),
            QStringLiteral("aeriso"),      QStringLiteral("-j"),      QStringLiteral("MASQUERADE")};
        // The FORWARD and INPUT chains are asked by the pre-flight check and
        // again before the accept rules and openings (the stand-in prints
        // none).
        const QString wait = QStringLiteral("-w");
        const QStringList policy = {wait, QStringLiteral("-S"), QStringLiteral("FORWARD")};
        const QStringList input = {wait, QStringLiteral("-S"), QStringLiteral("INPUT")};
        const QStringList check =
            QStringList{wait, QStringLiteral("-t"), QStringLiteral("nat"), QStringLiteral("-C")} + rule;
        QList<QStringList> expected = {policy, input, check};
        // Before adding, iptables' variant is asked: the nf_tables one leaves
        // an empty table behind, this stand-in names none.
        if (added)
            expected +=
                QList<QStringList>{{wait, QStringLiteral("-V")},
                                   QStringList{wait, QStringLiteral("-t"), QStringLiteral("nat"), QStringLiteral("-A")}
                                       + rule};
        if (natStep)
            expected += QList<QStringList>{policy, input};
        // Putting back after the failure looks for the added rule first.
        if (added)
            expected.append(check);
        QCOMPARE(toolCalls(QStringLiteral("iptables")), expected);
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    void missingInterface()
    {
        setSetting(Settings::Key::Iface, QStringLiteral("wlan7"));
        QVERIFY(installRecordingScript(QStringLiteral("dnsmasq")));
        QVERIFY(installRecordingScript(QStringLiteral("hostapd")));
        QTest::ignoreMessage(QtDebugMsg, "\"AP is NOT running!\\n\"");
        const QString before = hostNetworkState();
        SequenceRun run;
        runSequence(new ActivateAP(nullptr, testTiming()), &ActivateAP::reset_status_active, &run);
        QCOMPARE(run.events, stoppedBeforeAnyChange(wlan7Missing));
        // Nothing was touched: no tool ran, nothing is on the record.
        QCOMPARE(hostNetworkState(), before);
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
        QCOMPARE(recordedScriptCalls(QStringLiteral("dnsmasq")), QStringList());
        QCOMPARE(recordedScriptCalls(QStringLiteral("hostapd")), QStringList());
    }

    // A stored value the daemons would refuse, or an Internet interface that
    // is the access point's own, stops the run before anything on the host
    // changes, with the setting and its rule named.
    void refusedSettingStopsBeforeAnyChange_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("otherKey");
        QTest::addColumn<QString>("otherValue");
        QTest::addColumn<QStringList>("findings");
        const QString fix = QStringLiteral(" Correct the setting %1 in the options and save it, then activate again.");
        const QString ssidBytes = QStringLiteral(
            "The network name (SSID) takes 33 bytes: it must take 1 to 32. A Latin letter, a digit or a sign takes "
            "one byte, other characters take 2 to 4 (a Cyrillic letter 2, a Chinese character 3, an emoji 4).");
        QTest::newRow("empty SSID") << Settings::Key::SSID << QString() << QString() << QString()
                                    << QStringList{QStringLiteral("The network name (SSID) is empty: it must take 1 "
                                                                  "to 32 bytes.")
                                                   + fix.arg(QStringLiteral("AP/SSID"))};
        QTest::newRow("33-byte SSID") << Settings::Key::SSID << QString(33, QLatin1Char('n')) << QString() << QString()
                                      << QStringList{ssidBytes + fix.arg(QStringLiteral("AP/SSID"))};
        QTest::newRow("country R") << Settings::Key::CountryCode << QStringLiteral("R") << QString() << QString()
                                   << QStringList{QStringLiteral("The country code \"R\" is not one the wireless "
                                                                 "regulatory database knows. Choose a country from "
                                                                 "the list.")
                                                  + fix.arg(QStringLiteral("AP/CountryCode"))};
        QTest::newRow("no country") << Settings::Key::CountryCode << QString() << QString() << QString()
                                    << QStringList{QStringLiteral("No country is chosen: the country decides which "
                                                                  "channels and transmit powers the access point may "
                                                                  "use. Choose one from the list.")
                                                   + fix.arg(QStringLiteral("AP/CountryCode"))};
        QTest::newRow("range") << Settings::Key::IpClient1 << QStringLiteral("192.168.112.300")
                               << Settings::Key::IpClient2 << QStringLiteral("10.0.0.1")
                               << QStringList{QStringLiteral("\"192.168.112.300\" in the IP range for clients is not "
                                                             "an IPv4 address (four numbers from 0 to 255, such as "
                                                             "192.168.112.2).")
                                              + fix.arg(QStringLiteral("DHCP/IP_CLIENT1"))};
        QTest::newRow("range's end outside")
            << Settings::Key::IpClient2 << QStringLiteral("10.0.0.1") << QString() << QString()
            << QStringList{QStringLiteral("The address 10.0.0.1 of the IP range for clients is "
                                          "outside the access point's network 192.168.112.0/24 "
                                          "(its address 192.168.112.1 with the netmask "
                                          "255.255.255.0). Both ends of the range must lie in "
                                          "that network.")
                           + fix.arg(QStringLiteral("DHCP/IP_CLIENT2"))};
        // The only word used to be the missing route's: connect wlan0 to the Internet.
        QTest::newRow("uplink is the access point")
            << Settings::Key::InternetIface << QStringLiteral("wlan0") << QString() << QString()
            << QStringList{QStringLiteral("The interface to access the Internet, wlan0, is the access point's own "
                                          "interface (WiFi device for AP). Choose the interface that leads to the "
                                          "Internet.")
                           + fix.arg(QStringLiteral("DHCP/Internet_iface"))};
    }
    void refusedSettingStopsBeforeAnyChange()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, otherKey);
        QFETCH(QString, otherValue);
        QFETCH(QStringList, findings);
        setSetting(key, value);
        if (!otherKey.isEmpty())
            setSetting(otherKey, otherValue);
        QVERIFY(installRecordingScript(QStringLiteral("dnsmasq")));
        QVERIFY(installRecordingScript(QStringLiteral("hostapd")));
        QTest::ignoreMessage(QtDebugMsg, "\"AP is NOT running!\\n\"");
        const QString before = hostNetworkState();
        const QString daemonsBefore = daemonProcesses();
        SequenceRun run;
        runSequence(new ActivateAP(nullptr, testTiming()), &ActivateAP::reset_status_active, &run);
        QStringList expected;
        for (const QString &finding : findings)
            expected += stoppedBeforeAnyChange(finding).mid(0, 2);
        expected += QStringList{QStringLiteral("end"), activationClosed};
        QCOMPARE(run.events, expected);
        // No address, no rule, no forwarding, no daemon, nothing recorded.
        QCOMPARE(hostNetworkState(), before);
        QCOMPARE(daemonProcesses(), daemonsBefore);
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
        QCOMPARE(recordedScriptCalls(QStringLiteral("dnsmasq")), QStringList());
        QCOMPARE(recordedScriptCalls(QStringLiteral("hostapd")), QStringList());
        QCOMPARE(unitCalls(), QStringList());
    }

    // The forwarding switch is read-only: the log says so, the dialog keeps
    // showing the device step at 30 %.
    void forwardingCannotBeSwitchedOn()
    {
        QVERIFY(HostFixture::bindReadOnly(QStringLiteral("/proc/sys/net/ipv4/ip_forward")));
        QVERIFY(installRecordingScript(QStringLiteral("dnsmasq")));
        QVERIFY(installRecordingScript(QStringLiteral("hostapd")));
        QTest::ignoreMessage(QtDebugMsg, "Enable IP Forwardng ... FAIL");
        SequenceRun run;
        runSequence(new ActivateAP(nullptr, testTiming()), &ActivateAP::reset_status_active, &run);
        QCOMPARE(run.events, activationUpTo(3)
                                 + QStringList(logOnly(activate, 2, QStringLiteral("Failed to activate IP Forvard!")))
                                 + rolledBack({addressRemoved(QStringLiteral("192.168.112.1/24")), forwardingOffAgain})
                                 + activationEnd);
        QCOMPARE(forwarding(), QStringLiteral("0"));
        QCOMPARE(natRules(), QStringList());
        QCOMPARE(recordedScriptCalls(QStringLiteral("dnsmasq")), QStringList());
        QCOMPARE(recordedScriptCalls(QStringLiteral("hostapd")), QStringList());
        // What was done so far is undone: wlan0 down, without the address.
        QCOMPARE(wlan0Addresses(), QString());
        QVERIFY(!wlan0Up());
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    // The real dnsmasq refuses its file; hostapd's script is never called.
    void dnsmasqDoesNotComeUp()
    {
        QVERIFY(HostFixture::writeFile(QStringLiteral("/etc/dnsmasq.conf"), "interface=wlan0\nno-such-option=1\n"));
        QVERIFY(installRecordingScript(QStringLiteral("hostapd")));
        QTest::ignoreMessage(QtDebugMsg, "Starting DNSMASQ ... FAIL");
        SequenceRun run;
        runSequence(new ActivateAP(nullptr, testTiming()), &ActivateAP::reset_status_active, &run);
        const QStringList failed = activationUpTo(5) + step(activate, 2, QStringLiteral("Failed to start DNSMASQ!"));
        QCOMPARE(run.events.mid(0, failed.size()), failed);
        // dnsmasq's own complaint, through its service script, and the step
        // text pointing to it.
        const QStringList words =
            daemonWords(run.events, failed.size(),
                        QStringLiteral("Failed to start DNSMASQ! Its own messages are in the log."),
                        rolledBack({ruleRemoved(QStringLiteral("eth0")),
                                    addressRemoved(QStringLiteral("192.168.112.1/24")), forwardingOffAgain}));
        QVERIFY2(words.contains(systemdMode() ? QStringLiteral("See \"systemctl status dnsmasq.service\" and "
                                                               "\"journalctl -xeu dnsmasq.service\" for details.")
                                              : QStringLiteral("dnsmasq: bad option at line 2 of /etc/dnsmasq.conf")),
                 qPrintable(words.join(QLatin1Char('\n'))));
        QVERIFY(!daemonRuns(QStringLiteral("dnsmasq")));
        QCOMPARE(recordedScriptCalls(QStringLiteral("hostapd")), QStringList());
        // Put back: forwarding off as before, no rule, no address.
        QCOMPARE(forwarding(), QStringLiteral("0"));
        QCOMPARE(natRules(), QStringList());
        QCOMPARE(wlan0Addresses(), QString());
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    // dnsmasq's own complaint reaches the log as error lines, after the
    // failed step and before the step text that points to them; the
    // passphrase never does. Under systemd the complaint goes to the journal
    // and the service script says where to look.
    void daemonsOwnWords_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("holdPort53");
        QTest::addColumn<QString>("plainLine");
        QTest::addColumn<QString>("passphrase");
        // Port 53 held on the access point's address by another process:
        // dnsmasq cannot listen there for DNS, neither on all addresses nor
        // bound to its interface's.
        QTest::newRow("port 53 taken")
            << QByteArray("interface=wlan0\ndhcp-range=192.168.112.2,192.168.112.225,1h\n") << true
            << QStringLiteral("dnsmasq: failed to create listening socket for port 53: Address already in use")
            << QStringLiteral("12345678");
        QTest::newRow("port 53 taken, interfaces bound")
            << QByteArray("interface=wlan0\nbind-interfaces\ndhcp-range=192.168.112.2,192.168.112.225,1h\n") << true
            << QStringLiteral("dnsmasq: failed to create listening socket for 192.168.112.1: Address already in use")
            << QStringLiteral("12345678");
        // The passphrase as an interface name that dnsmasq names in its
        // complaint.
        QTest::newRow("passphrase masked")
            << QByteArray("interface=apsecret77\nbind-interfaces\nport=0\n") << false
            << QStringLiteral("dnsmasq: unknown interface ********") << QStringLiteral("apsecret77");
    }
    void daemonsOwnWords()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, holdPort53);
        QFETCH(QString, plainLine);
        QFETCH(QString, passphrase);
        setSetting(Settings::Key::Password, passphrase);
        QVERIFY(HostFixture::writeFile(QStringLiteral("/etc/dnsmasq.conf"), config));
        QVERIFY(installRecordingScript(QStringLiteral("hostapd")));
        const QString holderPid = QStringLiteral("/tmp/aeriso-port53-holder.pid");
        if (holdPort53) {
            // The port is taken after the pre-flight check, which would name
            // the holder and stop the run: the holder binds the access point's
            // address as soon as activation has set it, as a program that
            // starts at the wrong moment would.
            QVERIFY(HostFixture::sh(
                QStringLiteral("setsid perl -MIO::Socket::INET -MTime::HiRes=sleep -e 'my $s; until ($s = "
                               "IO::Socket::INET->new(LocalAddr => \"192.168.112.1\", LocalPort => 53, Proto => "
                               "\"udp\")) { sleep 0.002 } sleep 120' </dev/null >/dev/null 2>&1 & echo $! > %1")
                    .arg(holderPid)));
        }
        QTest::ignoreMessage(QtDebugMsg, "Starting DNSMASQ ... FAIL");
        SequenceRun run;
        runSequence(new ActivateAP(nullptr, testTiming()), &ActivateAP::reset_status_active, &run);
        if (holdPort53) {
            // 0x0170A8C0:0035 is 192.168.112.1:53 as the kernel lists it: the
            // holder had the port.
            QVERIFY(HostFixture::sh(QStringLiteral("grep -q ' 0170A8C0:0035 ' /proc/net/udp")));
            QVERIFY(HostFixture::sh(QStringLiteral("kill $(cat %1) && rm -f %1").arg(holderPid)));
        }
        const QStringList failed = activationUpTo(5) + step(activate, 2, QStringLiteral("Failed to start DNSMASQ!"));
        QCOMPARE(run.events.mid(0, failed.size()), failed);
        const QStringList words =
            daemonWords(run.events, failed.size(),
                        QStringLiteral("Failed to start DNSMASQ! Its own messages are in the log."),
                        rolledBack({ruleRemoved(QStringLiteral("eth0")),
                                    addressRemoved(QStringLiteral("192.168.112.1/24")), forwardingOffAgain}));
        // Under systemd, systemctl says the job failed, and the journal
        // holds what dnsmasq itself wrote.
        if (systemdMode())
            QVERIFY2(!words
                          .filter(QStringLiteral("Job for dnsmasq.service failed because the control process "
                                                 "exited with error code."))
                          .isEmpty(),
                     qPrintable(words.join(QLatin1Char('\n'))));
        QVERIFY2(!words.filter(plainLine).isEmpty(), qPrintable(words.join(QLatin1Char('\n'))));
        QVERIFY(words.filter(passphrase).isEmpty());
        QVERIFY(run.events.filter(passphrase).isEmpty());
        QVERIFY(!daemonRuns(QStringLiteral("dnsmasq")));
        QCOMPARE(recordedScriptCalls(QStringLiteral("hostapd")), QStringList());
    }

    // The real hostapd cannot drive a veth interface with a radio driver.
    void hostapdFails()
    {
        QVERIFY(
            HostFixture::writeFile(QStringLiteral("/etc/hostapd/hostapd.conf"), "interface=wlan0\ndriver=nl80211\n"));
        QTest::ignoreMessage(QtDebugMsg, "Starting Hostapd ... FAIL");
        SequenceRun run;
        runSequence(new ActivateAP(nullptr, testTiming()), &ActivateAP::reset_status_active, &run);
        const QStringList failed =
            activationUpTo(6) + unmaskedInThisMode() + step(activate, 2, QStringLiteral("Failed to start Hostapd!"));
        QCOMPARE(run.events.mid(0, failed.size()), failed);
        // Put back: dnsmasq stopped, hostapd's unit masked again where it
        // was, the rule, the address and forwarding.
        QStringList putBack = {ruleRemoved(QStringLiteral("eth0")), addressRemoved(QStringLiteral("192.168.112.1/24")),
                               forwardingOffAgain};
        if (systemdMode())
            putBack.prepend(hostapdMaskedAgainText);
        const QStringList words =
            daemonWords(run.events, failed.size(),
                        QStringLiteral("Failed to start Hostapd! Its own messages are in the log."),
                        rolledBack(putBack));
        // hostapd's script only says that the start failed (on its own line
        // or after its announcement); under systemd, systemctl tells where
        // to look.
        QVERIFY2(!words.filter(QRegularExpression(QStringLiteral("^(Starting .*hostapd.* )?failed!$"))).isEmpty(),
                 qPrintable(words.join(QLatin1Char('\n'))));
        QVERIFY(!daemonRuns(QStringLiteral("hostapd")));
        QVERIFY(!daemonRuns(QStringLiteral("dnsmasq")));
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
        QCOMPARE(unitMasked(QStringLiteral("hostapd.service")), systemdMode());
        QCOMPARE(forwarding(), QStringLiteral("0"));
        QCOMPARE(natRules(), QStringList());
        QCOMPARE(wlan0Addresses(), QString());
        // A deactivation afterwards finds nothing left to put back.
        QTest::ignoreMessage(QtDebugMsg, "\"AP is stoped!\\n\"");
        SequenceRun off;
        runSequence(new DisActiveAP(nullptr, testTiming()), &DisActiveAP::reset_status_disactive, &off);
        QCOMPARE(off.events, deactivationSucceeded);
    }

    // Step texts and log lines in the language installed, the closing trace
    // too; the log's type field stays a number.
    void reportsInTheChosenLanguage_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QStringList>("activation");
        QTest::addColumn<QByteArray>("trace");
        QTest::addColumn<QStringList>("deactivation");
        const QString ru = QStringLiteral("Система запуска");
        const QString ruOff = QStringLiteral("Система отключения");
        QTest::newRow("Russian")
            << "app_ru"
            << step(ru, 2,
                    QStringLiteral("Интерфейс wlan7 не существует. Выберите существующий беспроводной интерфейс в "
                                   "настройках и активируйте снова."))
                   + QStringList{QStringLiteral("end"),
                                 logOnly(ru, 0, QStringLiteral("Последовательность активации завершена"))}
            << QByteArray("\"Точка доступа не запущена!\"")
            << step(ruOff, 1, QStringLiteral("Устройство успешно отключено"), 25)
                   + step(ruOff, 1, QStringLiteral("DNSMASQ успешно отключен"), 50)
                   + step(ruOff, 1, QStringLiteral("Hostapd успешно отключен"), 75)
                   + step(ruOff, 1, QStringLiteral("IP Forward успешно отключен"), 95)
                   + QStringList{QStringLiteral("percent 100"), QStringLiteral("step Точка доступа успешно отключена"),
                                 QStringLiteral("end"),
                                 logOnly(ruOff, 0, QStringLiteral("Последовательность отключения завершена"))};
        const QString zh = QStringLiteral("启动系统");
        const QString zhOff = QStringLiteral("停用系统");
        QTest::newRow("Chinese")
            << "app_zh"
            << step(zh, 2, QStringLiteral("接口 wlan7 不存在。请在选项中选择一个存在的无线接口，然后重新激活。"))
                   + QStringList{QStringLiteral("end"), logOnly(zh, 0, QStringLiteral("激活序列已完成"))}
            << QByteArray("\"接入点未运行！\"")
            << step(zhOff, 1, QStringLiteral("设备已成功停用"), 25)
                   + step(zhOff, 1, QStringLiteral("DNSMASQ 已成功停止"), 50)
                   + step(zhOff, 1, QStringLiteral("Hostapd 已成功停止"), 75)
                   + step(zhOff, 1, QStringLiteral("IP 转发已成功关闭"), 95)
                   + QStringList{QStringLiteral("percent 100"), QStringLiteral("step 接入点已成功停用"),
                                 QStringLiteral("end"), logOnly(zhOff, 0, QStringLiteral("停用序列已完成"))};
        QTest::newRow("English") << "app_en" << stoppedBeforeAnyChange(wlan7Missing)
                                 << QByteArray("\"AP is not running!\"") << deactivationSucceeded;
    }
    void reportsInTheChosenLanguage()
    {
        QFETCH(QString, catalogue);
        QFETCH(QStringList, activation);
        QFETCH(QByteArray, trace);
        QFETCH(QStringList, deactivation);
        SettingsStore().setValue(Settings::Key::Iface, QStringLiteral("wlan7"));
        QTranslator translator;
        QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
        QCoreApplication::installTranslator(&translator);
        QTest::ignoreMessage(QtDebugMsg, trace.constData());
        SequenceRun on;
        runSequence(new ActivateAP(nullptr, testTiming()), &ActivateAP::reset_status_active, &on);
        SequenceRun off;
        runSequence(new DisActiveAP(nullptr, testTiming()), &DisActiveAP::reset_status_disactive, &off);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(on.events, activation);
        QCOMPARE(off.events, deactivation);
    }

    // Nothing runs: no stop command at all, and the run ends at 100 %.
    // Forwarding that some other program switched on (no activation put it
    // on the record) stays on, as the program's close leaves it.
    void deactivateWhatIsNotRunning()
    {
        QVERIFY(installRecordingScript(QStringLiteral("dnsmasq")));
        QVERIFY(installRecordingScript(QStringLiteral("hostapd")));
        QVERIFY(HostFixture::setForwarding(true));
        SequenceRun run;
        runSequence(new DisActiveAP(nullptr, testTiming()), &DisActiveAP::reset_status_disactive, &run);
        QCOMPARE(run.events,
                 deactivationSucceeded.mid(0, 9)
                     + step(deactivate, 1,
                            QStringLiteral("IP forwarding stays on: no activation of the access point switched it on"),
                            95)
                     + deactivationSucceeded.mid(12));
        QCOMPARE(recordedScriptCalls(QStringLiteral("dnsmasq")), QStringList());
        QCOMPARE(recordedScriptCalls(QStringLiteral("hostapd")), QStringList());
        QCOMPARE(forwarding(), QStringLiteral("1"));
    }

    // Daemons whose stop command does nothing: 4 stops for dnsmasq, 6 for
    // hostapd, each sent with wlan0 already down; the steps after the failure
    // are skipped and forwarding stays on.
    void daemonSurvivesItsStops_data()
    {
        QTest::addColumn<QString>("stubborn");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("stops");
        QTest::addColumn<bool>("dnsmasqLeft");
        const QStringList deviceDown = step(deactivate, 1, QStringLiteral("The device is successfully disabled"), 25);
        const QStringList closing = {QStringLiteral("end"), deactivationClosed};
        QTest::newRow("dnsmasq") << QStringLiteral("dnsmasq")
                                 << deviceDown + step(deactivate, 2, QStringLiteral("Failed to disable the DNSMASQ!"))
                                        + closing
                                 << 4 << true;
        QTest::newRow("hostapd") << QStringLiteral("hostapd")
                                 << deviceDown
                                        + step(deactivate, 1, QStringLiteral("DNSMASQ is disabled successfully"), 50)
                                        + step(deactivate, 2, QStringLiteral("Failed to disable the Hostapd!"))
                                        + closing
                                 << 6 << false;
    }
    void daemonSurvivesItsStops()
    {
        QFETCH(QString, stubborn);
        QFETCH(QStringList, events);
        QFETCH(int, stops);
        QFETCH(bool, dnsmasqLeft);
        QVERIFY(HostFixture::bringUpWireless());
        // A host where hostapd's unit is not masked (or no systemd runs).
        if (systemdMode())
            QVERIFY(HostFixture::sh(QStringLiteral("systemctl unmask hostapd.service >/dev/null")));
        QVERIFY(HostFixture::startDnsmasq());
        QVERIFY(HostFixture::startHostapd());
        QVERIFY(HostFixture::setForwarding(true));
        QVERIFY(installRecordingScript(stubborn));
        SequenceRun run;
        runSequence(new DisActiveAP(nullptr, testTiming()), &DisActiveAP::reset_status_disactive, &run);
        QCOMPARE(run.events, events);
        QCOMPARE(recordedScriptCalls(stubborn), QStringList(stops, QStringLiteral("stop 0")));
        QVERIFY(daemonRuns(stubborn));
        QCOMPARE(daemonRuns(QStringLiteral("dnsmasq")), dnsmasqLeft);
        QVERIFY(daemonRuns(QStringLiteral("hostapd")));
        QCOMPARE(forwarding(), QStringLiteral("1"));
        QVERIFY(!wlan0Up());
    }
};

QTEST_MAIN(TestSequences)
#include "tst_sequences.moc"
