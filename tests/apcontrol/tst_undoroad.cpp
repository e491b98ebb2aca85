// The road back with the sandbox's real firewall, tools and daemons: only
// the program's own marked rules are ever removed, iptables failures are
// never taken for success, every address an activation set goes, another
// program's rules in a table the program created keep the table, and the
// program's close on a host without systemd stops the daemons before it puts
// the host back. Sandboxed: it changes /etc, /run, the firewall, the
// forwarding switch and the interfaces.

#include "support/HostFixture.h"
#include "support/SandboxRecord.h"
#include "support/SequenceFixture.h"
#include "support/SequenceRun.h"
#include "support/TestLog.h"

#include "apcontrol/ActivateAP.h"
#include "apcontrol/DisActiveAP.h"
#include "gui/MainWindow.h"
#include "settings/Settings.h"
#include "support/ProgramWindow.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTest>

#include <memory>

using namespace SequenceFixture;
using SequenceExpect::logOnly;

namespace {

const QString activate = QStringLiteral("Activate system");
const QString deactivate = QStringLiteral("Disactivate system");
const QString work = QStringLiteral("/tmp/aeriso-undoroad");

const QString ourNatRule = QStringLiteral("-A POSTROUTING -o eth0 -m comment --comment aeriso -j MASQUERADE");
const QString userNatRule = QStringLiteral("-A POSTROUTING -o eth0 -j MASQUERADE");

QStringList lines(const QString &text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList natTable()
{
    return lines(HostFixture::output(QStringLiteral("iptables -t nat -S")));
}

// An iptables first on PATH that refuses the calls whose arguments hold
// `trigger` and `verb`, with status `status` and the words iptables would
// say, and hands every other call to the real one.
bool installRefusingIptables(const QString &verb, int status, const QString &words)
{
    const QString folder = work + QStringLiteral("/bin");
    return QDir().mkpath(folder)
        && HostFixture::writeFile(folder + QStringLiteral("/iptables"),
                                  QStringLiteral("#!/bin/sh\n"
                                                 "case \" $* \" in *' %1 '*MASQUERADE*)\n"
                                                 "  cat >&2 <<'WORDS'\n"
                                                 "%2\n"
                                                 "WORDS\n"
                                                 "  exit %3 ;;\n"
                                                 "esac\n"
                                                 "exec /usr/sbin/iptables \"$@\"\n")
                                      .arg(verb, words)
                                      .arg(status)
                                      .toUtf8())
        && QFile::setPermissions(folder + QStringLiteral("/iptables"),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList logsSince(int mark)
{
    QStringList result;
    for (const QString &line : TestLog::todaysLines().mid(mark))
        result.append(TestLog::withoutTime(line));
    return result;
}

} // namespace

class TestUndoRoad : public QObject
{
    Q_OBJECT

    QByteArray m_path = qgetenv("PATH");

    static void setSetting(const QString &key, const QString &value) { SettingsStore().setValue(key, value); }

    void usePath(bool withStandIns)
    {
        qputenv("PATH", withStandIns ? (work + QStringLiteral("/bin:")).toUtf8() + m_path : m_path);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QIcon::setThemeSearchPaths({});
        QIcon::setThemeName(QStringLiteral("no-such-theme"));
        QVERIFY(saveRealScripts());
        QVERIFY(prepareWirelessPair());
    }
    void init()
    {
        usePath(false);
        QVERIFY(reset());
        QVERIFY(HostFixture::sh(QStringLiteral("rm -rf %1 && mkdir -p %1").arg(work)));
        QDir(Settings::programFolder).removeRecursively();
        setSetting(Settings::Key::Drive, QStringLiteral("wired"));
        // A window made here must not write the daemons' files anew.
        SettingsStore().setValue(Settings::Key::FirstLoad, false);
        SandboxRecord::reset();
    }
    void cleanupTestCase()
    {
        usePath(false);
        reset();
    }

    // The user adds a masquerading rule of their own, alike to the
    // program's but for the mark, while the access point is up:
    // deactivation removes the program's marked rule and leaves the user's.
    void usersIdenticalRuleSurvives()
    {
        QVERIFY(endedWith(activateOnce(), QStringLiteral("AP successfully activated")));
        QCOMPARE(natTable().filter(QStringLiteral("-A POSTROUTING")), QStringList{ourNatRule});
        QVERIFY(HostFixture::sh(QStringLiteral("iptables -t nat -A POSTROUTING -o eth0 -j MASQUERADE")));

        QVERIFY(endedWith(deactivateOnce(), QStringLiteral("AP successfully deactivated")));
        QCOMPARE(natTable().filter(QStringLiteral("-A POSTROUTING")), QStringList{userNatRule});
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    // A firewall never used: the program's first rule brings the nat table
    // into being, and it is on the record. Another program adds a redirect
    // to that table while the access point is up: deactivation removes the
    // program's rule and leaves the table with the redirect.
    void anotherProgramsRuleKeepsTheTable()
    {
        QVERIFY(endedWith(activateOnce(), QStringLiteral("AP successfully activated")));
        QVERIFY(undoRecord().split(QLatin1Char('\n')).contains(QStringLiteral("table nat")));
        QVERIFY(HostFixture::sh(
            QStringLiteral("iptables -t nat -A PREROUTING -p tcp --dport 8080 -j REDIRECT --to-ports 80")));

        QVERIFY(endedWith(deactivateOnce(), QStringLiteral("AP successfully deactivated")));
        QCOMPARE(natTable(),
                 (QStringList{"-P PREROUTING ACCEPT", "-P INPUT ACCEPT", "-P OUTPUT ACCEPT", "-P POSTROUTING ACCEPT",
                              "-A PREROUTING -p tcp -m tcp --dport 8080 -j REDIRECT --to-ports 80"}));
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    // iptables cannot add the masquerading rule: the NAT step fails with
    // iptables' own words, and the activation leaves the host as it was.
    void ruleThatCannotBeAddedFailsTheStep()
    {
        const QString before = hostStateWithoutCounters();
        QVERIFY(installRefusingIptables(QStringLiteral("-A"), 2,
                                        QStringLiteral("iptables v1.8.9 (nf_tables): Couldn't load target "
                                                       "`MASQUERADE':No such file or directory")));
        usePath(true);
        QTest::ignoreMessage(QtDebugMsg, "Set rules to IPTABLES ... FAIL");
        const SequenceRun run = activateOnce();
        usePath(false);
        QVERIFY2(run.events.contains(logOnly(
                     activate, 2,
                     QStringLiteral("iptables could not add the firewall rule \"POSTROUTING -o eth0 -m comment "
                                    "--comment aeriso -j MASQUERADE\": iptables v1.8.9 (nf_tables): Couldn't load "
                                    "target `MASQUERADE':No such file or directory"))),
                 qPrintable(run.events.join('\n')));
        QVERIFY(run.events.contains(
            QStringLiteral("step Failed to activate NAT! The firewall's own words are in the log.")));
        QVERIFY(!run.events.contains(QStringLiteral("step NAT is successfully activated")));
        QVERIFY(!run.events.contains(QStringLiteral("step AP successfully activated")));
        QCOMPARE(hostStateWithoutCounters(), before);
        QCOMPARE(daemonProcesses(), QString());
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    // iptables fails on the masquerading rule while deactivation takes it
    // off (a status that means neither "present" nor "absent"): nothing
    // claims the removal, the entry stays on the record, and the program's
    // close removes the rule once iptables works again.
    void iptablesFailureKeepsTheEntryForTheClose()
    {
        QVERIFY(endedWith(activateOnce(), QStringLiteral("AP successfully activated")));
        QVERIFY(installRefusingIptables(QStringLiteral("-C"), 2,
                                        QStringLiteral("iptables v1.8.9 (nf_tables): Another app is currently "
                                                       "holding the xtables lock.")));
        usePath(true);
        const SequenceRun down = deactivateOnce();
        usePath(false);
        QVERIFY2(down.events.contains(logOnly(
                     deactivate, 2,
                     QStringLiteral("The firewall rule \"POSTROUTING -o eth0 -m comment --comment aeriso -j "
                                    "MASQUERADE\" could not be looked for, so it stays until the next try: iptables "
                                    "v1.8.9 (nf_tables): Another app is currently holding the xtables lock."))),
                 qPrintable(down.events.join('\n')));
        QVERIFY(
            down.events.filter(QStringLiteral("MASQUERADE\" added for the access point has been removed")).isEmpty());
        QCOMPARE(natTable().filter(QStringLiteral("-A POSTROUTING")), QStringList{ourNatRule});
        QVERIFY(
            undoRecord()
                .split(QLatin1Char('\n'))
                .contains(QStringLiteral("rule nat POSTROUTING -o eth0 -m comment --comment aeriso -j MASQUERADE")));

        // iptables works again: the close steps take the rule off.
        const int mark = int(TestLog::todaysLines().size());
        auto window = std::make_unique<ProgramWindow>();
        window.reset();
        QVERIFY2(logsSince(mark).contains(QStringLiteral("Aeriso|The firewall rule \"POSTROUTING -o eth0 -m comment "
                                                         "--comment aeriso -j MASQUERADE\" added for the access "
                                                         "point has been removed.|0")),
                 qPrintable(logsSince(mark).join('\n')));
        QCOMPARE(natTable().filter(QStringLiteral("-A POSTROUTING")), QStringList());
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    // The access point's address changed in the options between two
    // activations: both addresses are on the record, and deactivation takes
    // both off.
    void everyAddressSetGoes()
    {
        QVERIFY(endedWith(activateOnce(), QStringLiteral("AP successfully activated")));
        // With the range in the new network, as the options take it.
        setSetting(Settings::Key::IpServer, QStringLiteral("10.77.0.1"));
        setSetting(Settings::Key::IpClient1, QStringLiteral("10.77.0.2"));
        setSetting(Settings::Key::IpClient2, QStringLiteral("10.77.0.225"));
        QVERIFY(endedWith(activateOnce(), QStringLiteral("AP successfully activated")));
        const QStringList record = undoRecord().split(QLatin1Char('\n'));
        QVERIFY2(record.contains(QStringLiteral("address wlan0 192.168.112.1/24"))
                     && record.contains(QStringLiteral("address wlan0 10.77.0.1/24")),
                 qPrintable(record.join('\n')));

        const SequenceRun down = deactivateOnce();
        QVERIFY(endedWith(down, QStringLiteral("AP successfully deactivated")));
        QCOMPARE(wlan0Addresses(), QString());
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    // The program's close on a host without systemd, the access point up:
    // systemctl does nothing there, so the close steps stop the daemons
    // through their service scripts and see them gone before they put the
    // host back; afterwards no daemon runs and the host is as before.
    void closeOnAHostWithoutSystemd()
    {
        if (systemdMode())
            QSKIP("a host without systemd is this test's point");
        const QString before = hostStateWithoutCounters();
        QVERIFY(endedWith(activateOnce(), QStringLiteral("AP successfully activated")));
        QVERIFY(daemonRuns(QStringLiteral("dnsmasq")));
        QVERIFY(daemonRuns(QStringLiteral("hostapd")));

        auto window = std::make_unique<ProgramWindow>();
        window.reset();
        QCOMPARE(daemonProcesses(), QString());
        // Deactivation would have taken wlan0 down; the close leaves it up.
        QVERIFY(HostFixture::sh(QStringLiteral("ip link set wlan0 down")));
        QCOMPARE(hostStateWithoutCounters(), before);
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }
};

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    TestUndoRoad test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_undoroad.moc"
