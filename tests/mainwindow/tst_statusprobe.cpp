/*
 * Asks StatusProbe about the real state of the host sandbox: daemons started from their service
 * scripts, hand-written pid files, network links and the forwarding setting. A test fills in a
 * probe, calls check(), and looks at the answer and, for daemons, at the id that check() leaves in
 * pid. The tests share the sandbox's state and one long-lived `sleep` process, which
 * initTestCase() has to start before the pid file rows run.
 */
#include "../HostFixture.h"
#include "../SandboxRecord.h"

#include "mainwindow/StatusProbe.h"

#include <QDir>
#include <QTest>

using namespace HostFixture;

// The probe against real processes, pid files and kernel state.
class TestStatusProbe : public QObject
{
    Q_OBJECT

private:
    // A pid of -1 means the id is not known yet: check() then takes it from a pid file and leaves
    // what it found in pid.
    static StatusProbe daemonProbe(const QString &name)
    {
        StatusProbe probe;
        probe.kind = StatusProbe::ProbeProcess;
        probe.pid = -1;
        probe.name = name;
        return probe;
    }
    static bool interfaceUp(const QString &name)
    {
        StatusProbe probe;
        probe.kind = StatusProbe::ProbeInterface;
        probe.name = name;
        return probe.check();
    }

    // A live process that is no daemon. pidFiles() writes its id into a pid file to get one that
    // names a running but different program.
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
        // Stopped here too, because a failed QVERIFY returns from a test before that test's own
        // stop call.
        stopDnsmasq();
        stopHostapd();
        m_sleeper.kill();
        m_sleeper.waitForFinished();
    }

    void dnsmasqFromItsServiceScript()
    {
        QVERIFY(bringUpWireless());
        QVERIFY(startDnsmasq());
        StatusProbe probe = daemonProbe(QStringLiteral("dnsmasq"));
        QVERIFY(probe.check());
        QCOMPARE(QString::number(probe.pid), output(QStringLiteral("cat /var/run/dnsmasq/dnsmasq.pid")));

        // A caller that knows the id goes straight to /proc.
        StatusProbe known = daemonProbe(QStringLiteral("dnsmasq"));
        known.pid = probe.pid;
        QVERIFY(known.check());

        QVERIFY(stopDnsmasq());
        // This takes a new probe: the first one still holds the old id and would not start from
        // the pid file.
        StatusProbe after = daemonProbe(QStringLiteral("dnsmasq"));
        QVERIFY(!after.check());
        QCOMPARE(after.pid, -1); // no pid file left
    }

    void hostapdFromItsServiceScript()
    {
        QVERIFY(bringUpWireless());
        QVERIFY(startHostapd());
        StatusProbe probe = daemonProbe(QStringLiteral("hostapd"));
        QVERIFY(probe.check());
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
        // The process exists, but its name is "sleep", so the answer is false; the id read from
        // the file is left in pid all the same.
        QTest::newRow("stale file naming another program") << QByteArray("<sleeper>\n") << "dnsmasq" << false << -2;
        QTest::newRow("that program's own name") << QByteArray("<sleeper>\n") << "sleep" << true << -2;
        // An id of 0 and text that is no number both end as 0, which keeps them apart from the -1
        // of a missing file.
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
        QCOMPARE(probe.pid, pid == -2 ? int(m_sleeper.processId()) : pid);
        QFile::remove(QStringLiteral("/var/run/dnsmasq/dnsmasq.pid"));
    }

    void missingPidFile()
    {
        QFile::remove(QStringLiteral("/var/run/hostapd.pid"));
        StatusProbe probe = daemonProbe(QStringLiteral("hostapd"));
        // Starting from 0 proves that the -1 compared below is written by check() and not left
        // over from the setup.
        probe.pid = 0;
        QVERIFY(!probe.check());
        QCOMPARE(probe.pid, -1);
    }

    void interfacesInTheMulticastTable()
    {
        QVERIFY(sh(QStringLiteral("ip link add wlan01 type veth peer name wlan01p && ip link set wlan01 up")));
        QVERIFY(interfaceUp(QStringLiteral("wlan01")));
        QVERIFY(interfaceUp(QStringLiteral("wlan0")));
        // Gone from the table, wlan0 is down even though wlan01 contains its name.
        QVERIFY(sh(QStringLiteral("ip link set wlan0 netns \"$AERISO_SANDBOX_UPLINK_NS\"")));
        QVERIFY(!interfaceUp(QStringLiteral("wlan0")));
        QVERIFY(interfaceUp(QStringLiteral("wlan01")));
        // "netns 1" names the network namespace of process 1, which brings wlan0 back. Deleting
        // wlan01 removes its veth peer as well.
        QVERIFY(sh(QStringLiteral("ip -n \"$AERISO_SANDBOX_UPLINK_NS\" link set wlan0 netns 1 && ip link del wlan01")));
        QVERIFY(interfaceUp(QStringLiteral("wlan0")));
        QVERIFY(!interfaceUp(QStringLiteral("wlan01")));
    }

    void forwardingAsTheKernelSays()
    {
        StatusProbe probe;
        probe.kind = StatusProbe::ProbeForwarding;
        QVERIFY(setForwarding(true));
        QVERIFY(probe.check());
        // The same probe is asked again, so check() has to read the setting anew and not keep its
        // first answer.
        QVERIFY(setForwarding(false));
        QVERIFY(!probe.check());
    }
};

QTEST_GUILESS_MAIN(TestStatusProbe)
#include "tst_statusprobe.moc"
