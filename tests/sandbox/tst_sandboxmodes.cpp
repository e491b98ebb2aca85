// One executable registered in both sandbox modes (aeriso_add_test ...
// BOTH_MODES): the same calls of the init scripts give what a host without
// systemd gives in the plain mode, and what a systemd host after installation
// gives in the systemd mode (hostapd.service masked, dnsmasq.service running).

#include "support/HostFixture.h"
#include "support/SandboxRecord.h"

#include <QFileInfo>
#include <QTest>

namespace {

bool systemdMode()
{
    return qgetenv("AERISO_SANDBOX_SYSTEMD") == "1";
}

const QString hostapdPid = QStringLiteral("/run/hostapd.pid");
const QString dnsmasqPid = QStringLiteral("/run/dnsmasq/dnsmasq.pid");

} // namespace

class TestSandboxModes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(SandboxRecord::available()); }

    void init() { SandboxRecord::reset(); }

    void startingPoint()
    {
        QCOMPARE(QFileInfo(QStringLiteral("/run/systemd/system")).isDir(), systemdMode());
        // The record starts empty in both modes: the systemd mode's own
        // start of dnsmasq is not in it.
        QCOMPARE(SandboxRecord::lines(), QStringList());
        QCOMPARE(HostFixture::processAlive(dnsmasqPid), systemdMode());
        QCOMPARE(QFileInfo(QStringLiteral("/etc/systemd/system/hostapd.service")).symLinkTarget(),
                 systemdMode() ? QStringLiteral("/dev/null") : QString());
    }

    // With a valid file, the init script starts hostapd itself on a host
    // without systemd; on a systemd host it asks systemctl, which finds the
    // unit masked, and nothing starts.
    void hostapdInitScript()
    {
        QVERIFY(HostFixture::sh(QStringLiteral("mkdir -p /etc/hostapd")));
        QVERIFY(HostFixture::writeFile(QStringLiteral("/etc/hostapd/hostapd.conf"), "interface=wlan0\ndriver=wired\n"));
        QVERIFY(HostFixture::sh(QStringLiteral("/etc/init.d/hostapd start")));
        if (systemdMode()) {
            QVERIFY(!QFile::exists(hostapdPid));
            QCOMPARE(SandboxRecord::lines(),
                     QStringList{QStringLiteral("systemctl -p LoadState --value show hostapd.service")});
            return;
        }
        QVERIFY(HostFixture::waitFor([] { return HostFixture::processAlive(hostapdPid); }));
        QCOMPARE(SandboxRecord::lines(), QStringList());
        QVERIFY(HostFixture::sh(QStringLiteral("/etc/init.d/hostapd stop")));
        QVERIFY(HostFixture::waitFor([] { return !QFile::exists(hostapdPid); }));
    }

    // Unmasked through systemctl, the same script starts the daemon through
    // the unit file in the systemd mode, and stops it again.
    void hostapdUnmasked()
    {
        if (!systemdMode())
            QSKIP("masking is a systemd host's matter");
        QVERIFY(HostFixture::writeFile(QStringLiteral("/etc/hostapd/hostapd.conf"), "interface=wlan0\ndriver=wired\n"));
        QVERIFY(HostFixture::sh(QStringLiteral("systemctl unmask hostapd.service && /etc/init.d/hostapd start")));
        QVERIFY(HostFixture::processAlive(hostapdPid));
        QCOMPARE(HostFixture::output(QStringLiteral("systemctl is-active hostapd.service")), QStringLiteral("active"));
        QVERIFY(HostFixture::sh(QStringLiteral("/etc/init.d/hostapd stop")));
        QVERIFY(!QFile::exists(hostapdPid));
        QCOMPARE(HostFixture::output(QStringLiteral("systemctl is-active hostapd.service")),
                 QStringLiteral("inactive"));
        QVERIFY(SandboxRecord::lines().contains(QStringLiteral("systemctl --no-pager start hostapd.service")));
        QVERIFY(SandboxRecord::lines().contains(QStringLiteral("systemctl --no-pager stop hostapd.service")));
    }
};

QTEST_GUILESS_MAIN(TestSandboxModes)
#include "tst_sandboxmodes.moc"
