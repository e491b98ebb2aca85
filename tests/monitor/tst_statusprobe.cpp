/*
 * Checks the answers of StatusProbe against daemons, network interfaces and IP forwarding that are
 * set up for real in the sandbox. A test builds a state with shell commands or a pid file written
 * by hand, runs a probe on it and compares the answer and, for processes, the id the probe leaves
 * in `pid`. The tests share one long-running `sleep`, the pid files under /var/run and the
 * interface wlan0. Qt Test runs them one after the other in declaration order, so a test that
 * changes this state has to put it back for those that follow.
 */
#include "support/HostFixture.h"
#include "support/HostilePaths.h"
#include "support/SandboxRecord.h"
#include "support/Watchdog.h"

#include "monitor/StatusProbe.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace HostFixture;

// The probe against real processes, pid files and kernel state.
class TestStatusProbe : public QObject
{
    Q_OBJECT

private:
    // Starts with pid -1, the value for an id not yet known, so that check() has to find the id
    // through the pid file. A test that already knows the id sets `pid` afterwards.
    static StatusProbe daemonProbe(const QString &name)
    {
        StatusProbe probe;
        probe.kind = StatusProbe::ProbeProcess;
        probe.pid = -1;
        probe.name = name;
        return probe;
    }
    // Builds a new probe for each question, so no answer can carry over from an earlier state of
    // the interface.
    static bool interfaceUp(const QString &name)
    {
        StatusProbe probe;
        probe.kind = StatusProbe::ProbeInterface;
        probe.name = name;
        return probe.check();
    }

    // A live process that is neither daemon. It runs from initTestCase to cleanupTestCase, and
    // pidFiles() writes its id into the pid file.
    QProcess m_sleeper;

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        m_sleeper.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        QVERIFY(m_sleeper.waitForStarted());
    }
    void cleanupTestCase()
    {
        stopDnsmasq();
        stopHostapd();
        m_sleeper.kill();
        // Waiting after the kill reaps the child, so the QProcess is not destroyed while its
        // process still runs.
        m_sleeper.waitForFinished();
    }

    // The id comes from the pid file the daemon wrote; it is checked against
    // the process list the kernel keeps.
    void dnsmasqFromItsServiceScript()
    {
        QVERIFY(bringUpWireless());
        QVERIFY(startDnsmasq());
        StatusProbe probe = daemonProbe(QStringLiteral("dnsmasq"));
        QVERIFY(probe.check());
        QVERIFY(probe.pid > 1);
        // pidof prints the ids of all processes of that name, so this also fails if a second
        // dnsmasq is running.
        QCOMPARE(QString::number(probe.pid), output(QStringLiteral("pidof dnsmasq")));
        QCOMPARE(QString::number(probe.pid), output(QStringLiteral("cat /var/run/dnsmasq/dnsmasq.pid")));

        // A caller that knows the id goes straight to /proc.
        StatusProbe known = daemonProbe(QStringLiteral("dnsmasq"));
        known.pid = probe.pid;
        QVERIFY(known.check());

        QVERIFY(stopDnsmasq());
        StatusProbe after = daemonProbe(QStringLiteral("dnsmasq"));
        QVERIFY(!after.check());
        QCOMPARE(after.pid, -1); // no pid file left
    }

    // Relies on dnsmasq being stopped with its pid file gone: the check for "hostapd2" below would
    // otherwise read the id of a live process.
    void hostapdFromItsServiceScript()
    {
        QVERIFY(bringUpWireless());
        QVERIFY(startHostapd());
        StatusProbe probe = daemonProbe(QStringLiteral("hostapd"));
        QVERIFY(probe.check());
        QVERIFY(probe.pid > 1);
        QCOMPARE(QString::number(probe.pid), output(QStringLiteral("pidof hostapd")));
        QCOMPARE(QString::number(probe.pid), output(QStringLiteral("cat /var/run/hostapd.pid")));
        // Any other name reads dnsmasq's pid file, which names nothing now.
        QVERIFY(!daemonProbe(QStringLiteral("hostapd2")).check());
        QVERIFY(stopHostapd());
        QVERIFY(!daemonProbe(QStringLiteral("hostapd")).check());
    }

    void pidFiles_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<sleeper>" stands for a live `sleep`
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("pid"); // -2: the sleeper's id
        // The id read from the file is expected in `pid` even when the answer is no: here the
        // process lives, but its name is sleep and not dnsmasq.
        QTest::newRow("stale file naming another program") << QByteArray("<sleeper>\n") << "dnsmasq" << false << -2;
        QTest::newRow("that program's own name") << QByteArray("<sleeper>\n") << "sleep" << true << -2;
        QTest::newRow("zero") << QByteArray("0\n") << "dnsmasq" << false << 0;
        QTest::newRow("no number") << QByteArray("none\n") << "dnsmasq" << false << 0;
        QTest::newRow("a process that is gone") << QByteArray("4000000\n") << "dnsmasq" << false << 4000000;
    }
    void pidFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(bool, running);
        QFETCH(int, pid);
        const QByteArray sleeper = QByteArray::number(m_sleeper.processId());
        QVERIFY(QDir().mkpath(QStringLiteral("/var/run/dnsmasq")));
        QVERIFY(writeFile(QStringLiteral("/var/run/dnsmasq/dnsmasq.pid"), content.replace("<sleeper>", sleeper)));
        StatusProbe probe = daemonProbe(name);
        QCOMPARE(probe.check(), running);
        // -2 is only a marker in the table, replaced here by the sleeper's real id; other values,
        // such as 0 or 4000000, are compared as they stand.
        QCOMPARE(probe.pid, pid == -2 ? int(m_sleeper.processId()) : pid);
        QFile::remove(QStringLiteral("/var/run/dnsmasq/dnsmasq.pid"));
    }

    // A process counts as the daemon only under the daemon's own name. The
    // processes are copies of `sleep` under other names.
    void processNames_data()
    {
        // The names differ from the daemon's by extra characters on both sides, extra ones at the
        // end, or a missing one, so a match on part of the name fails in either direction. They
        // must stay within the 15 bytes the kernel keeps in comm; hostapd_cli, the longest, has
        // 11.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("daemon");
        QTest::addColumn<bool>("running");
        QTest::newRow("dnsmasq") << "dnsmasq"
                                 << "dnsmasq" << true;
        QTest::newRow("hostapd") << "hostapd"
                                 << "hostapd" << true;
        QTest::newRow("xdnsmasqx as dnsmasq") << "xdnsmasqx"
                                              << "dnsmasq" << false;
        QTest::newRow("dnsmasq2 as dnsmasq") << "dnsmasq2"
                                             << "dnsmasq" << false;
        QTest::newRow("hostapd_cli as hostapd") << "hostapd_cli"
                                                << "hostapd" << false;
        QTest::newRow("hostap as hostapd") << "hostap"
                                           << "hostapd" << false;
        QTest::newRow("hostapd in dnsmasq's file") << "hostapd"
                                                   << "dnsmasq" << false;
    }
    void processNames()
    {
        QFETCH(QString, program);
        QFETCH(QString, daemon);
        QFETCH(bool, running);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(program);
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
        QProcess process;
        process.start(path, {QStringLiteral("600")});
        QVERIFY(process.waitForStarted());
        const QString pid = QString::number(process.processId());
        // The kernel knows the process by the file's name.
        QCOMPARE(output(QStringLiteral("cat /proc/%1/comm").arg(pid)), program);

        const QString pidFile = daemon == QLatin1String("hostapd") ? QStringLiteral("/var/run/hostapd.pid")
                                                                   : QStringLiteral("/var/run/dnsmasq/dnsmasq.pid");
        QVERIFY(QDir().mkpath(QStringLiteral("/var/run/dnsmasq")));
        QVERIFY(writeFile(pidFile, pid.toLatin1() + '\n'));
        StatusProbe probe = daemonProbe(daemon);
        const bool found = probe.check();
        // A caller that knows the id gets the same answer.
        StatusProbe known = daemonProbe(daemon);
        known.pid = qint32(process.processId());
        // checkPid() is called directly, without the pid file lookup, and leaves its result in
        // `status`, which is compared below.
        known.checkPid();
        // Both answers are in hand by now. The process and the pid file go before the comparisons,
        // because a failing QCOMPARE returns at once and would leave them for the next row.
        process.kill();
        process.waitForFinished();
        QFile::remove(pidFile);
        QCOMPARE(found, running);
        QCOMPARE(known.status, running);
    }

    // A pid file that is a FIFO, a link to /dev/zero or a folder is not read:
    // the probe answers at once, as for a missing file.
    void pidFilesThatAreNoFiles_data()
    {
        QTest::addColumn<QString>("daemon");
        QTest::addColumn<QString>("kind");
        for (const char *daemon : {"hostapd", "dnsmasq"}) {
            for (const char *kind : {"fifo", "link to /dev/zero", "link to /dev/urandom", "folder"})
                QTest::addRow("%s, %s", daemon, kind) << daemon << kind;
        }
    }
    void pidFilesThatAreNoFiles()
    {
        QFETCH(QString, daemon);
        QFETCH(QString, kind);
        const QString pidFile = daemon == QLatin1String("hostapd") ? QStringLiteral("/var/run/hostapd.pid")
                                                                   : QStringLiteral("/var/run/dnsmasq/dnsmasq.pid");
        QVERIFY(QDir().mkpath(QStringLiteral("/var/run/dnsmasq")));
        QFile::remove(pidFile);
        // For the link rows, mid(8) cuts off the eight characters of "link to ", so "link to
        // /dev/zero" leaves "/dev/zero" as the target.
        if (kind == QLatin1String("fifo"))
            QVERIFY(HostilePaths::fifo(pidFile, 0644));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(pidFile));
        else
            QVERIFY(QFile::link(kind.mid(8), pidFile));
        // exists() follows links, so for the link rows this also proves that the device behind the
        // link is there.
        QVERIFY(QFileInfo(pidFile).exists());

        StatusProbe probe = daemonProbe(daemon);
        bool running = true;
        {
            // Opening a FIFO for reading can block until a writer comes, and reading /dev/zero
            // never reaches an end. The inner block limits the watchdog to the probe call alone.
            const Watchdog watchdog("probe of a pid file that is no regular file");
            running = probe.check();
        }
        // A folder needs rmdir, while removing a link takes away the link and not the device. This
        // comes before the checks so that a failure leaves nothing at the pid file's path.
        if (kind == QLatin1String("folder"))
            QDir().rmdir(pidFile);
        else
            QFile::remove(pidFile);
        QVERIFY(!running);
        QCOMPARE(probe.pid, -1); // refused unread, not read as "no number"
    }

    void missingPidFile()
    {
        QFile::remove(QStringLiteral("/var/run/hostapd.pid"));
        StatusProbe probe = daemonProbe(QStringLiteral("hostapd"));
        // Replaces the -1 set by daemonProbe(), so the -1 expected below can only come from
        // check() itself.
        probe.pid = 0;
        QVERIFY(!probe.check());
        QCOMPARE(probe.pid, -1);
    }

    void interfacesInTheMulticastTable()
    {
        QVERIFY(sh(QStringLiteral("ip link set wlan0 up")));
        // The peer wlan01p is never set up, so wlan01 has no carrier; the probe is still expected
        // to call it up.
        QVERIFY(sh(QStringLiteral("ip link add wlan01 type veth peer name wlan01p && ip link set wlan01 up")));
        QVERIFY(interfaceUp(QStringLiteral("wlan01")));
        QVERIFY(interfaceUp(QStringLiteral("wlan0")));
        // Gone from the table, wlan0 is down even though wlan01 contains its name.
        QVERIFY(sh(QStringLiteral("ip link set wlan0 netns \"$AERISO_SANDBOX_UPLINK_NS\"")));
        QVERIFY(!interfaceUp(QStringLiteral("wlan0")));
        QVERIFY(interfaceUp(QStringLiteral("wlan01")));
        // "netns 1" means the namespace of process 1, so wlan0 returns here only if that process
        // shares the test's namespace. Deleting wlan01 removes its veth peer too.
        QVERIFY(sh(QStringLiteral("ip -n \"$AERISO_SANDBOX_UPLINK_NS\" link set wlan0 netns 1 && ip link del wlan01")));
        // Moving an interface to another namespace takes it down, so it has to be set up again.
        QVERIFY(sh(QStringLiteral("ip link set wlan0 up")));
        QVERIFY(interfaceUp(QStringLiteral("wlan0")));
        QVERIFY(!interfaceUp(QStringLiteral("wlan01")));
    }

    // The multicast table lists an interface from its creation on, down or
    // up, and whenever it holds a multicast address: the up flag decides.
    void downInterfaceIsDown()
    {
        // With -w grep matches whole words only, so the peer wlan9p in the table cannot pass for
        // wlan9.
        const auto listed = [](const char *name) {
            return sh(QStringLiteral("grep -qw %1 /proc/net/dev_mcast").arg(QLatin1String(name)));
        };
        // A new interface, never up yet.
        QVERIFY(sh(QStringLiteral("ip link add wlan9 type veth peer name wlan9p")));
        QVERIFY(listed("wlan9"));
        QVERIFY(!interfaceUp(QStringLiteral("wlan9")));
        QVERIFY(sh(QStringLiteral("ip link set wlan9 up")));
        QVERIFY(interfaceUp(QStringLiteral("wlan9")));
        QVERIFY(sh(QStringLiteral("ip link del wlan9")));
        QVERIFY(!interfaceUp(QStringLiteral("wlan9")));

        // wlan0 taken down while it keeps a multicast address.
        QVERIFY(sh(QStringLiteral("ip link set wlan0 down && ip maddr add 33:33:00:00:00:99 dev wlan0")));
        QVERIFY(listed("wlan0"));
        QCOMPARE(output(QStringLiteral("cat /sys/class/net/wlan0/operstate")), QStringLiteral("down"));
        QVERIFY(!interfaceUp(QStringLiteral("wlan0")));
        QVERIFY(sh(QStringLiteral("ip link set wlan0 up")));
        QVERIFY(interfaceUp(QStringLiteral("wlan0")));
        QVERIFY(sh(QStringLiteral("ip link set wlan0 down")));
        QVERIFY(!interfaceUp(QStringLiteral("wlan0")));
        // Gives wlan0 back up and without the extra address, as it was before this part.
        QVERIFY(sh(QStringLiteral("ip maddr del 33:33:00:00:00:99 dev wlan0 && ip link set wlan0 up")));

        // No interface has an empty name, so none with an empty name is up.
        QVERIFY(!interfaceUp(QString()));
    }

    void forwardingAsTheKernelSays()
    {
        // One probe serves both checks, so the second passes only if check() asks the kernel again
        // instead of keeping its first answer.
        StatusProbe probe;
        probe.kind = StatusProbe::ProbeForwarding;
        QVERIFY(setForwarding(true));
        QVERIFY(probe.check());
        QVERIFY(setForwarding(false));
        QVERIFY(!probe.check());
    }
};

// Runs without a GUI, so no display is needed. The .moc include has to follow because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStatusProbe)
#include "tst_statusprobe.moc"
