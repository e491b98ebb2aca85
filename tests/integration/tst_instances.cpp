// One instance of the program at a time, and an unmasked unit that outlives
// a reboot. The real program on a private X display in the sandbox, its
// Activate button pressed through the X server as a user would, with the real
// network tools, daemons and a DHCP client in the client namespace; on a
// plain host and on one run by systemd.

#include "XProbe.h"
#include "support/BootId.h"
#include "support/HostFixture.h"
#include "support/SandboxRecord.h"
#include "support/SequenceFixture.h"
#include "support/TestLog.h"

#include "settings/Settings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

using namespace SequenceFixture;

namespace {

const QString displayName = QStringLiteral(":42");
const QString clientNs = QString::fromLocal8Bit(qgetenv("AERISO_SANDBOX_CLIENT_NS"));
const QString work = QStringLiteral("/tmp/aeriso-instances");
// Stand-ins first on the second start's PATH: each writes down its call, then
// runs the real tool.
const QString wrappers = work + QStringLiteral("/bin");
const QString wrapperCalls = work + QStringLiteral("/calls.log");
const QString lockFile = QStringLiteral("/run/aeriso/instance.lock");
const QString socketFile = QStringLiteral("/run/aeriso/instance");
const QString persistentRecord = QStringLiteral("/var/lib/aeriso/undo");

const QString raisedLine = QStringLiteral("Aeriso|The program was started again while it runs; this window was "
                                          "brought to the front instead.|0");
const QString alreadyRunning = QStringLiteral("Aeriso is already running, and its window could not be brought to the "
                                              "front. Only one instance of the program can run at a time.");

QProcessEnvironment displayEnvironment()
{
    return XProbe::programEnvironment(displayName);
}

// The real program on the private display, killed should a test end before it.
struct ProgramRun : XProbe::ProgramRun {
    explicit ProgramRun(const QProcessEnvironment &environment = displayEnvironment(), bool readErrors = false)
        : XProbe::ProgramRun(environment, readErrors)
    {
    }
};

QStringList logWithoutTimes()
{
    QStringList lines;
    for (const QString &line : TestLog::todaysLines())
        lines.append(TestLog::withoutTime(line));
    return lines;
}

int countLine(const QString &line)
{
    return int(logWithoutTimes().count(line));
}

// The network state a second start must leave alone: firewall, forwarding,
// addresses, routes, the daemons' processes.
QString hostState()
{
    return HostFixture::output(QStringLiteral("iptables-save | grep -v '^#'; sysctl net.ipv4.ip_forward; "
                                              "ip -4 -o addr show | sed 's/ valid_lft.*//'; ip route; "
                                              "pgrep -a -x 'dnsmasq|hostapd'; ls -l /etc/systemd/system"));
}

QList<XProbe::Window> windowsOnScreen()
{
    return XProbe::Display(displayName).viewableTopLevels();
}

// Whether the window `upper` is on screen above `lower`, as the X server
// stacks them.
bool stackedAbove(unsigned long upper, unsigned long lower)
{
    qsizetype upperAt = -1;
    qsizetype lowerAt = -1;
    const QList<XProbe::Window> windows = windowsOnScreen();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        if (windows.at(i).id == upper)
            upperAt = i;
        else if (windows.at(i).id == lower)
            lowerAt = i;
    }
    return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}

// The program's main window on the display, 0 while there is none.
unsigned long mainWindow()
{
    return XProbe::windowOfSize(displayName, 410, 330);
}

unsigned long dialogWindow()
{
    return XProbe::dialogWindow(displayName);
}

// A line a DHCP client's script writes down once it has its lease.
bool writeLeaseScript()
{
    return HostFixture::writeFile(work + QStringLiteral("/lease.sh"), "#!/bin/sh\n"
                                                                      "[ \"$1\" = bound ] || exit 0\n"
                                                                      "ip addr add \"$ip/$mask\" dev \"$interface\"\n"
                                                                      "echo \"$ip\" > \"$(dirname \"$0\")/ip\"\n")
        && QFile::setPermissions(work + QStringLiteral("/lease.sh"),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The recording stand-ins for the tools a start could change the host with.
bool writeWrappers(const QByteArray &path)
{
    if (!QDir().mkpath(wrappers))
        return false;
    for (const char *tool : {"ip", "iptables", "iptables-save", "ip6tables", "nmcli", "sysctl", "ifconfig",
                             "firewall-cmd", "ufw", "hostapd", "dnsmasq", "journalctl"}) {
        const QString name = QString::fromLatin1(tool);
        const QByteArray script = "#!/bin/sh\necho \"" + name.toUtf8() + " $*\" >> " + wrapperCalls.toUtf8()
                                + "\nPATH='" + path + "' exec " + name.toUtf8() + " \"$@\"\n";
        if (!HostFixture::writeFile(wrappers + QLatin1Char('/') + name, script)
            || !QFile::setPermissions(wrappers + QLatin1Char('/') + name,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
    }
    return true;
}

} // namespace

class TestInstances : public QObject
{
    Q_OBJECT

private:
    QProcess m_xserver;
    QByteArray m_path = qgetenv("PATH");

    // Waits for a start's main window: its log line and the window on screen.
    static bool waitUntilReady(ProgramRun &run, int readyLines = 1)
    {
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            if (countLine(QStringLiteral("Aeriso|Programm loaded and ready|0")) >= readyLines && mainWindow() != 0)
                return true;
            if (run.process.waitForFinished(50))
                return false;
        }
        return false;
    }

    // Presses Activate in the main window through the X server (the pointer
    // moved there and clicked, as a user does), waits for a successful end
    // and closes the progress dialog.
    static void clickActivate()
    {
        const unsigned long window = mainWindow();
        QVERIFY(window != 0);
        // The Activate button: 10, 43 below the menu bar, half the row wide.
        QProcess xdotool;
        xdotool.setProcessEnvironment(displayEnvironment());
        xdotool.setProcessChannelMode(QProcess::ForwardedChannels);
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window),
                       QStringLiteral("60"), QStringLiteral("80"), QStringLiteral("click"), QStringLiteral("1")});
        QVERIFY(xdotool.waitForFinished(10000));
        QCOMPARE(xdotool.exitCode(), 0);
    }

    static void activateThroughTheDisplay(ProgramRun &run)
    {
        clickActivate();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(countLine(QStringLiteral("Activate system|Activation sequence is completed|0")) == 1,
                                 60000);
        QTRY_VERIFY_WITH_TIMEOUT(countLine(QStringLiteral("Programm|AP online|0")) == 1, 10000);
        const unsigned long dialog = dialogWindow();
        QVERIFY(dialog != 0);
        QVERIFY(XProbe::Display(displayName).close(dialog));
        QTRY_VERIFY_WITH_TIMEOUT(dialogWindow() == 0, 10000);
        QCOMPARE(run.process.state(), QProcess::Running);
    }

    static void expectLease()
    {
        QVERIFY(HostFixture::sh(QStringLiteral("rm -f %1/ip; ip -n %2 addr flush dev wlan0c; "
                                               "ip netns exec %2 busybox udhcpc -i wlan0c -n -q -t 10 -s %1/lease.sh")
                                    .arg(work, clientNs)));
        const QString ip = HostFixture::output(QStringLiteral("cat %1/ip").arg(work));
        QVERIFY2(ip.startsWith(QStringLiteral("192.168.112.")), qPrintable(ip));
    }

    static void endProgram(ProgramRun &run)
    {
        ::kill(run.pid(), SIGTERM);
        QVERIFY(run.process.waitForFinished(30000));
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process.exitCode(), 0);
        // Let go of with the end: the next start is a first one again.
        QVERIFY(!QFile::exists(lockFile));
        QVERIFY(!QFile::exists(socketFile));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QVERIFY(!clientNs.isEmpty());
        QVERIFY2(XProbe::startServer(m_xserver, displayName), "Xvfb cannot be started");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool is not installed");
        QVERIFY(saveRealScripts());
        // The client's side: no IPv6 chatter, its link up.
        QVERIFY(HostFixture::sh(QStringLiteral("sysctl -qw net.ipv6.conf.wlan0.disable_ipv6=1 && "
                                               "ip netns exec %1 sysctl -qw net.ipv6.conf.wlan0c.disable_ipv6=1 && "
                                               "ip -n %1 link set wlan0c up")
                                    .arg(clientNs)));
    }

    void cleanupTestCase()
    {
        BootId::restore();
        reset();
        m_xserver.terminate();
        m_xserver.waitForFinished(10000);
    }

    void init()
    {
        QVERIFY(BootId::restore());
        QVERIFY(reset());
        QVERIFY(HostFixture::sh(QStringLiteral("rm -rf %1 && mkdir -p %1 && rm -f /var/lib/misc/dnsmasq.leases "
                                               "/etc/hostapd/hostapd.conf /etc/dnsmasq.conf")
                                    .arg(work)));
        QVERIFY(writeLeaseScript());
        QVERIFY(writeWrappers(m_path));
        QDir(Settings::programFolder).removeRecursively();
        // No radio on the veth: hostapd's "none" driver runs on the
        // generated file as it stands.
        SettingsStore().setValue(Settings::Key::Drive, QStringLiteral("none"));
        SandboxRecord::reset();
    }

    // The close steps and another instance's sequence exclude each other:
    // ended while another process holds the sequences' lock (as the command
    // line's activation does while it runs), the program waits for it and
    // changes nothing meanwhile; once the lock is free it puts the host back
    // and ends.
    void closeWaitsForAnotherSequence()
    {
        ProgramRun run;
        QVERIFY(waitUntilReady(run));
        activateThroughTheDisplay(run);
        if (QTest::currentTestFailed())
            return;
        const QString record = undoRecord();
        const QString daemons = daemonProcesses();
        const QStringList nat = natRules();
        QVERIFY(record != QLatin1String("missing"));
        QVERIFY(!nat.isEmpty());
        QProcess holder;
        QVERIFY(holdSequenceLock(holder));

        QCOMPARE(::kill(run.pid(), SIGTERM), 0);
        const QString waiting = QStringLiteral("Aeriso|Another instance of the program is activating or deactivating "
                                               "the access point; the close steps wait for it to end...|0");
        QTRY_VERIFY_WITH_TIMEOUT(countLine(waiting) == 1 || run.process.state() != QProcess::Running, 30000);
        QCOMPARE(run.process.state(), QProcess::Running);
        QCOMPARE(daemonProcesses(), daemons);
        QCOMPARE(natRules(), nat);
        QCOMPARE(undoRecord(), record);

        QVERIFY(releaseSequenceLock(holder));
        QVERIFY(run.process.waitForFinished(60000));
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process.exitCode(), 0);
        QCOMPARE(daemonProcesses(), QString());
        QCOMPARE(natRules(), QStringList());
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
        QCOMPARE(logWithoutTimes().constLast(), QStringLiteral("Aeriso|Programm closed|0"));
    }

    // A request to end while the progress dialog is up: the sequence runs
    // to its end, then the close steps, then the program ends by itself.
    // The sequence is held at its start by another holder of the lock, so
    // that the signal comes while it runs.
    void endSignalDuringASequence_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void endSignalDuringASequence()
    {
        QFETCH(int, signal);
        ProgramRun run;
        QVERIFY(waitUntilReady(run));
        QProcess holder;
        QVERIFY(holdSequenceLock(holder));
        clickActivate();
        if (QTest::currentTestFailed())
            return;
        const QString waiting = QStringLiteral("Activate system|Another instance of the program is activating or "
                                               "deactivating the access point; waiting for it to end...|0");
        QTRY_VERIFY_WITH_TIMEOUT(countLine(waiting) == 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(dialogWindow() != 0, 10000);

        QCOMPARE(::kill(run.pid(), signal), 0);
        QVERIFY(releaseSequenceLock(holder));
        QVERIFY(run.process.waitForFinished(60000));
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process.exitCode(), 0);

        const QStringList log = logWithoutTimes();
        const qsizetype launched = log.indexOf(QStringLiteral("Activate system|Hostapd successfully launched|1"));
        const qsizetype completed = log.indexOf(QStringLiteral("Activate system|Activation sequence is completed|0"));
        QVERIFY2(launched >= 0 && completed > launched, qPrintable(log.join(QLatin1Char('\n'))));
        QCOMPARE(log.constLast(), QStringLiteral("Aeriso|Programm closed|0"));
        QCOMPARE(daemonProcesses(), QString());
        QCOMPARE(natRules(), QStringList());
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    // A second start while the first one has the access point up: nothing
    // on the host is called or changed, no second window comes, the first
    // one's window comes up from under another program's window (the X
    // server's stacking order says so) and its log says why, and its access
    // point goes on serving a client.
    void secondStartWhileUp()
    {
        ProgramRun first;
        QVERIFY(waitUntilReady(first));
        activateThroughTheDisplay(first);
        if (QTest::currentTestFailed())
            return;
        expectLease();
        const unsigned long window = mainWindow();
        const QString before = hostState();
        const QStringList recordsBefore = {
            HostFixture::output(QStringLiteral("cat /run/aeriso/undo")),
            HostFixture::output(QStringLiteral("cat %1 2>/dev/null || echo missing").arg(persistentRecord))};
        // Another program's window over it.
        XProbe::Display probe(displayName);
        const unsigned long cover = probe.mapCover(600, 500);
        QVERIFY(cover != 0);
        QVERIFY(stackedAbove(cover, window));
        const int windowsBefore = int(windowsOnScreen().size());
        SandboxRecord::reset();

        QProcessEnvironment environment = displayEnvironment();
        environment.insert(QStringLiteral("PATH"), wrappers + QLatin1Char(':') + QString::fromLocal8Bit(m_path));
        QProcess second;
        second.setProcessEnvironment(environment);
        second.setStandardOutputFile(QProcess::nullDevice());
        second.start(QStringLiteral(AERISO_BINARY), {});
        QVERIFY(second.waitForFinished(30000));
        const QByteArray said = second.readAllStandardError();
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(!said.contains(alreadyRunning.toUtf8()), said.constData());

        // Nothing called: neither systemctl nor any tool on the wrappers.
        QCOMPARE(SandboxRecord::lines(), QStringList());
        QVERIFY(!QFile::exists(wrapperCalls));
        QCOMPARE(hostState(), before);
        QCOMPARE(HostFixture::output(QStringLiteral("cat /run/aeriso/undo")), recordsBefore.at(0));
        QCOMPARE(HostFixture::output(QStringLiteral("cat %1 2>/dev/null || echo missing").arg(persistentRecord)),
                 recordsBefore.at(1));
        // The first window, in front, and no other.
        QTRY_VERIFY_WITH_TIMEOUT(stackedAbove(window, cover), 10000);
        QCOMPARE(int(windowsOnScreen().size()), windowsBefore);
        QCOMPARE(mainWindow(), window);
        QTRY_COMPARE_WITH_TIMEOUT(countLine(raisedLine), 1, 10000);
        QCOMPARE(countLine(QStringLiteral("Aeriso|Programm loaded and ready|0")), 1);
        QCOMPARE(first.process.state(), QProcess::Running);

        // Still serving: a new client gets its lease.
        expectLease();
        endProgram(first);
    }

    // A second start that cannot reach the first one (stopped, so it never
    // answers) says that the program runs already, on standard error and in
    // a message box, changes nothing, and ends when the box is closed.
    void secondStartCannotReachTheFirst()
    {
        ProgramRun first;
        QVERIFY(waitUntilReady(first));
        const QString before = hostState();
        const unsigned long window = mainWindow();
        QCOMPARE(::kill(first.pid(), SIGSTOP), 0);
        SandboxRecord::reset();

        QProcessEnvironment environment = displayEnvironment();
        environment.insert(QStringLiteral("PATH"), wrappers + QLatin1Char(':') + QString::fromLocal8Bit(m_path));
        ProgramRun second(environment, true);
        QVERIFY(second.process.waitForStarted(10000));
        second.process.setReadChannel(QProcess::StandardError);
        QByteArray said;
        QDeadlineTimer deadline(30000);
        while (!said.contains(alreadyRunning.toUtf8()) && !deadline.hasExpired()
               && second.process.state() == QProcess::Running) {
            second.process.waitForReadyRead(200);
            said += second.process.readAllStandardError();
        }
        QVERIFY2(said.contains(alreadyRunning.toUtf8()), said.constData());
        unsigned long box = 0;
        QTRY_VERIFY_WITH_TIMEOUT((box = dialogWindow()) != 0, 20000);
        QVERIFY(XProbe::Display(displayName).pressEscape(box));
        QVERIFY(second.process.waitForFinished(20000));
        QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process.exitCode(), 1);

        QCOMPARE(SandboxRecord::lines(), QStringList());
        QVERIFY(!QFile::exists(wrapperCalls));
        QCOMPARE(hostState(), before);
        QCOMPARE(mainWindow(), window);
        QCOMPARE(::kill(first.pid(), SIGCONT), 0);
        QCOMPARE(countLine(QStringLiteral("Aeriso|Programm loaded and ready|0")), 1);
        endProgram(first);
    }

    // A lock its holder can no longer hold (killed, or a file that names no
    // holder) does not keep the next start out: it comes up as a first one,
    // host steps included.
    void staleLockTakenOver_data()
    {
        QTest::addColumn<bool>("killHolder");
        QTest::newRow("holder killed") << true;
        QTest::newRow("empty file from long ago") << false;
    }
    void staleLockTakenOver()
    {
        QFETCH(bool, killHolder);
        if (killHolder) {
            ProgramRun killed;
            QVERIFY(waitUntilReady(killed));
            QCOMPARE(::kill(killed.pid(), SIGKILL), 0);
            QVERIFY(killed.process.waitForFinished(10000));
            QTRY_VERIFY_WITH_TIMEOUT(mainWindow() == 0, 10000);
        } else {
            QVERIFY(HostFixture::sh(
                QStringLiteral("mkdir -m 700 /run/aeriso && : > %1 && touch -d '-1 hour' %1").arg(lockFile)));
        }
        QVERIFY(QFile::exists(lockFile));
        SandboxRecord::reset();

        ProgramRun next;
        QVERIFY(waitUntilReady(next, killHolder ? 2 : 1));
        QVERIFY(SandboxRecord::lines().contains(QStringLiteral("systemctl stop hostapd.service")));
        QCOMPARE(HostFixture::output(QStringLiteral("head -1 %1").arg(lockFile)), QString::number(next.pid()));
        endProgram(next);
        if (QTest::currentTestFailed())
            return;

        // And one after the other, as always.
        ProgramRun again;
        QVERIFY(waitUntilReady(again, killHolder ? 3 : 2));
        endProgram(again);
    }

    // Killed while the access point was up with hostapd.service unmasked,
    // then a reboot: /run is emptied, the daemons and the network are as at
    // boot, a new boot id; the unit files under /etc stay as the kill left
    // them, so the unmasked hostapd.service starts at boot. The next start
    // stops it (as every start does), masks it again and says so, and the
    // record under /var/lib lets go of it.
    void rebootAfterKillMasksAgain()
    {
        if (!systemdMode())
            QSKIP("needs the sandbox's systemd mode");
        QVERIFY(unitMasked(QStringLiteral("hostapd.service")));
        {
            ProgramRun killed;
            QVERIFY(waitUntilReady(killed));
            activateThroughTheDisplay(killed);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(!unitMasked(QStringLiteral("hostapd.service")));
            QCOMPARE(HostFixture::output(QStringLiteral("cat %1").arg(persistentRecord)),
                     QStringLiteral("boot %1\nunmasked hostapd.service").arg(QString::fromLatin1(BootId::current())));
            QCOMPARE(::kill(killed.pid(), SIGKILL), 0);
            QVERIFY(killed.process.waitForFinished(10000));
        }
        QVERIFY(daemonRuns(QStringLiteral("hostapd")));

        // The reboot.
        QVERIFY(HostFixture::sh(QStringLiteral("systemctl stop hostapd.service >/dev/null && "
                                               "systemctl stop dnsmasq.service >/dev/null && "
                                               "sysctl -qw net.ipv4.ip_forward=0 && ip addr flush dev wlan0 && "
                                               "ip link set wlan0 down && rm -rf /run/aeriso")));
        QVERIFY(removeAllTables());
        QVERIFY(BootId::pretendReboot());
        QVERIFY(!unitMasked(QStringLiteral("hostapd.service")));
        // Unmasked, it starts at boot on the program's file.
        QVERIFY(HostFixture::sh(QStringLiteral("systemctl start hostapd.service")));
        QVERIFY(daemonRuns(QStringLiteral("hostapd")));
        SandboxRecord::reset();

        ProgramRun next;
        QVERIFY(waitUntilReady(next, 2));
        QVERIFY(unitMasked(QStringLiteral("hostapd.service")));
        QVERIFY(!daemonRuns(QStringLiteral("hostapd")));
        QCOMPARE(HostFixture::output(QStringLiteral("cat %1 2>/dev/null || echo missing").arg(persistentRecord)),
                 QStringLiteral("missing"));
        // Stopped first, then masked.
        const QStringList calls = SandboxRecord::lines();
        const qsizetype stopped = calls.indexOf(QStringLiteral("systemctl stop hostapd.service"));
        const qsizetype masked = calls.indexOf(QStringLiteral("systemctl mask hostapd.service"));
        QVERIFY2(stopped == 0 && masked > stopped, qPrintable(calls.join(QLatin1Char('\n'))));
        const QStringList log = logWithoutTimes();
        // Part of the start's preparation, which the window's ready line
        // follows.
        const qsizetype ready = log.lastIndexOf(QStringLiteral("Aeriso|Programm loaded and ready|0"));
        const qsizetype closed = log.lastIndexOf(QStringLiteral("Aeriso|Programm closed|0"), ready);
        QCOMPARE(log.value(ready - 1),
                 QStringLiteral("Aeriso|hostapd.service was left unmasked by a run before the machine was restarted; "
                                "it has been masked again, as it was before that run.|0"));
        // Nothing else was left to put back: /run was emptied.
        QVERIFY2(!log.mid(closed + 1).join(QLatin1Char('\n')).contains(QStringLiteral("An earlier run left")),
                 qPrintable(log.mid(closed + 1).join(QLatin1Char('\n'))));

        endProgram(next);
        QVERIFY(unitMasked(QStringLiteral("hostapd.service")));
    }
};

QTEST_GUILESS_MAIN(TestInstances)
#include "tst_instances.moc"
